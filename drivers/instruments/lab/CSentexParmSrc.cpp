#include "drivers/instruments/lab/CSentexParmSrc.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/FileOperations.h"
#include "core/ProgramPaths.h"
#include "protocols/CCommSentex.h"

IMPLEMENT_SERIAL(CSentexParmSrc, CBaseParmSrc, 1)

namespace {

constexpr LabResultTexts kSentexTexts = {
    "CSentexParmSrc::detectDeviceParmList(): NULL argument.",
    "CSentexParmSrc::detectDeviceParmList() - NULL PORT.",
    "CSentexParmSrc::DetectDevice() - Fail to open communication channel.",
    "CSentexParmSrc::initializeIODevice() - NULL PORT.",
};

constexpr LPCTSTR kScheduledTempFormat = "~Sentex%d.raw";

} // namespace

const std::array<CSentexParmSrc::ResultFile, CSentexParmSrc::kResultFileCount> CSentexParmSrc::kResultFiles = {{
    {"index.asc", "sentex/index.asc", "~Sentex%d.asc", "Upload Asc file timeout", &CCommSentex::UploadAscFile},
    {"sentex.idx", "sentex/sentex.idx", "~Sentex%d.idx", "Upload Idx file timeout", &CCommSentex::UploadIdxFile},
    {"sentex.log", "sentex/sentex.log", "~Sentex%d.log", "Upload Log file timeout", &CCommSentex::UploadLogFile},
}};

CSentexParmSrc::CSentexParmSrc()
    : CLabResultParmSrc(std::make_unique<CCommSentex>(), std::make_unique<CSentexConfig>(), kSentexTexts)
{
    // The Scentograph reports the compounds of its method when asked.
    m_bCanDetect = 1;
}

CCommSentex* CSentexParmSrc::GetLink() const
{
    return static_cast<CCommSentex*>(GetKeywordLink());
}

// The scheduled read knows no run-local copy: it always asks the link.
BOOL CSentexParmSrc::rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                                         const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    if (!m_Map.IsPairingComplete()) {
        GetDebugObj().DebugMsgBoxText("CSentexParmSrc::RdDeviceParmData() -  Parm list not initialized.");
        return FALSE;
    }
    if (!OpenChannelWithRetry()) {
        constexpr LPCTSTR kOpenFailure = "CSentexParmSrc::rdDeviceParmLogData() - Fail to open communication channel.";
        GetDebugObj().DiagLine(kOpenFailure);
        GetLogFile().Log(kOpenFailure);
        return FALSE;
    }
    const CString tempPath = MakeFetchPath(kScheduledTempFormat, GetDeviceID());
    BOOL bResult = FALSE;
    if (GetLink()->UploadAscFile(tempPath)) {
        // A running file that cannot take the new results is a failed
        // read, so that the data source reports it.
        bResult = AppendFileData(MakeProgramFilePath(kRunningFile), tempPath, FALSE);
    } else {
        GetDebugObj().DebugMsgBoxText("CSentexParmSrc::RdDeviceParmData() -  Error uploading data.");
    }
    closeCommChannel();
    return bResult;
}
