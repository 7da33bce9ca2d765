// The Sentex interrogation: fetch the three result files, file them in the
// month folder and queue them for the web post.
#include "drivers/instruments/lab/CSentexParmSrc.h"

#include "drivers/base/CStatusWndScope.h"

#include "core/CDebugObj.h"
#include "core/CWebpostFile.h"
#include "core/FileOperations.h"
#include "core/MonthlyDataFolder.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "protocols/CCommSentex.h"

namespace {

constexpr LPCTSTR kWebpostCmd = "ftp";

} // namespace

BOOL CSentexParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    BOOL bResult = FALSE;
    if (!CheckInterrogationParms(bResult))
        return bResult;
    FilePaths temps;
    BOOL bAllRemoved = TRUE;
    for (int i = 0; i < kResultFileCount; ++i) {
        temps[i] = MakeFetchPath(kResultFiles[i].tempFormat, GetDeviceID());
        bAllRemoved = RemoveStaleFile(temps[i]) && bAllRemoved;
    }
    if (!bAllRemoved)
        GetDebugObj().DiagPrintf("Fail removing temp data file: %s/%s/%s\r\n", temps[0].GetString(),
                                 temps[1].GetString(), temps[2].GetString());

    CStatusWndScope statusWnd(*this, pContext != nullptr ? pContext->m_pStatusWnd : nullptr);
    const CTime time = CTime::GetCurrentTime();
    FileFlags fetched{};
    RunFetchRounds([&]() { return FetchMissing(temps, fetched); });
    const BOOL bAnyFetched = fetched[0] || fetched[1] || fetched[2];
    if (!bAnyFetched || IsUserCancelled())
        return FALSE;

    FileFlags stored{};
    FilePaths storedPaths;
    StoreFetched(temps, fetched, pContext != nullptr ? pContext->m_pszProject : nullptr, time, stored, storedPaths);
    if (GetConfig().m_bWebPosting && (stored[0] || stored[1] || stored[2]))
        QueueStored(stored, storedPaths, time);
    return stored[0] && stored[1] && stored[2];
}

BOOL CSentexParmSrc::FetchMissing(const FilePaths& temps, FileFlags& fetched)
{
    for (int i = 0; i < kResultFileCount; ++i) {
        if (fetched[i])
            continue;
        // The peer needs a moment between two transfers.
        if (i > 0)
            SleepWithMessages(kRequestPauseMs);
        const ResultFile& file = kResultFiles[i];
        if (IsRunLocal())
            CopyRunLocalFile(file.runLocalPath, temps[i]);
        else
            (GetLink()->*file.upload)(temps[i]);
    }
    BOOL bAll = TRUE;
    for (int i = 0; i < kResultFileCount; ++i) {
        fetched[i] = ::FileExists(temps[i]);
        if (!fetched[i]) {
            GetDebugObj().DiagLine(kResultFiles[i].missingText);
            bAll = FALSE;
        }
    }
    return bAll;
}

void CSentexParmSrc::StoreFetched(const FilePaths& temps, const FileFlags& fetched, LPCTSTR projectPath, CTime time,
                                  FileFlags& stored, FilePaths& storedPaths) const
{
    if (projectPath == nullptr || *projectPath == '\0')
        return;
    const CString folder = MakeMonthlyDataFolder(projectPath, time, FALSE);
    if (folder.IsEmpty())
        return;
    for (int i = 0; i < kResultFileCount; ++i) {
        if (!fetched[i])
            continue;
        storedPaths[i] = folder + kResultFiles[i].storedName;
        stored[i] = CopyFileBlocks(storedPaths[i], temps[i], FALSE, FALSE);
    }
}

// The entries carry the FTP password for the uploader; it goes nowhere else.
void CSentexParmSrc::QueueStored(const FileFlags& stored, const FilePaths& storedPaths, CTime time) const
{
    CWebpostFile queue;
    if (!queue.Open(TRUE))
        return;
    const CLabResultConfig& config = GetConfig();
    CWebpostEntry entry;
    entry.m_strCmd = kWebpostCmd;
    entry.m_strDstURL = config.m_strURL;
    entry.m_strDstDir.Format("%04d/%02d", time.GetYear(), time.GetMonth());
    entry.m_strDstUser = config.m_strLoginName;
    entry.m_strDstPwd = config.m_strPassword;
    for (int i = 0; i < kResultFileCount; ++i) {
        if (!stored[i])
            continue;
        entry.m_strSrcFile = storedPaths[i];
        if (!queue.WriteEntry(entry))
            GetDebugObj().DiagPrintf("Fail queuing '%s' for web posting.\r\n", storedPaths[i].GetString());
    }
    queue.Close();
}
