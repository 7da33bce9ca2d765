// The laboratory result-file sources: the fetch rounds that an
// interrogation of either kind runs, and the files they fetch into.
#include "drivers/instruments/lab/CLabResultParmSrc.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "platform/win/WinFiles.h"

namespace {

constexpr LPCTSTR kOpenFailure = "Fail to open communication channel.";
constexpr LPCTSTR kUserCancelled = "User cancelled.";
constexpr LPCTSTR kNoParms = "::interrogateDevData() - numparm=0";
constexpr LPCTSTR kParmsNotInitialized = "::interrogateDevData() - Parm list not initialized.";

} // namespace

BOOL CLabResultParmSrc::CheckInterrogationParms(BOOL& bResult) const
{
    bResult = TRUE;
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine(kNoParms);
        return FALSE;
    }
    if (m_Map.IsPairingComplete())
        return TRUE;
    GetDebugObj().DiagLine(kParmsNotInitialized);
    GetLogFile().Log(kParmsNotInitialized);
    bResult = FALSE;
    return FALSE;
}

BOOL CLabResultParmSrc::RunFetchRounds(const std::function<BOOL()>& fetchMissing)
{
    BOOL bFetched = FALSE;
    int nTriesLeft = kFetchRounds;
    while (!bFetched && nTriesLeft > 0 && !IsUserCancelled()) {
        if (!openCommChannel()) {
            GetLogFile().Log(kOpenFailure);
            GetDebugObj().DiagLine(kOpenFailure);
            --nTriesLeft;
            continue;
        }
        SleepWithMessages(kRequestPauseMs);
        if (IsUserCancelled()) {
            closeCommChannel();
            GetDebugObj().DiagLine(kUserCancelled);
            continue;
        }
        bFetched = fetchMissing();
        --nTriesLeft;
        if (bFetched && !IsUserCancelled())
            break;
        closeCommChannel();
        if (nTriesLeft > 0 && !IsUserCancelled())
            SleepWithMessages(kRoundPauseMs);
    }
    if (isCommChannelOpen())
        closeCommChannel();
    return bFetched && !IsUserCancelled();
}

CString CLabResultParmSrc::MakeFetchPath(LPCTSTR format, WORD wDeviceID)
{
    ::CreateDirectoryTree(GetTempFolder());
    CString name;
    name.Format(format, static_cast<int>(wDeviceID));
    return MakeTempFilePath(name);
}

BOOL CLabResultParmSrc::RemoveStaleFile(const CString& path)
{
    if (!::FileExists(path))
        return TRUE;
    return ::DeleteFile(path) || !::FileExists(path);
}

CString CLabResultParmSrc::RunLocalPath(LPCTSTR relativePath)
{
    return MakeProgramFilePath(relativePath);
}

BOOL CLabResultParmSrc::CopyRunLocalFile(LPCTSTR relativePath, const CString& tempPath)
{
    return CopyFileBlocks(tempPath, RunLocalPath(relativePath), FALSE, FALSE);
}
