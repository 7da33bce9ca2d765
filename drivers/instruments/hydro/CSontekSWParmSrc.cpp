// The SonTek SW: detection by the meter's options, and the log read as the
// first file of the meter's directory, uploaded whole and read with the
// ADCM reader.
#include "drivers/instruments/hydro/CSontekParmSrc.h"

#include "drivers/instruments/hydro/SontekRecordReader.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinUser.h"
#include "protocols/CSontekSample.h"

namespace {

constexpr LPCTSTR kSWSkipFormat = "CSontekParmSrc::parseNStoreDevLogData() Skip duplicate rec %ld at %s\r\n";

// The pause before another try of an upload.
constexpr DWORD kUploadRetryPauseMs = 1000;

constexpr DWORD MakeNID(DWORD dwGroup, DWORD dwUnit = 0)
{
    return (dwGroup << 16) | dwUnit;
}

// The SW's parameters in its order, each with the option that brings it.
enum class Needs { Always, ThreeBeams, Compass, FlowEquation, Temperature, CTD };

struct SWParameter {
    DWORD dwNID;
    Needs needs;
};

constexpr SWParameter kSWParameters[] = {
    {MakeNID(80), Needs::Always},       {MakeNID(81), Needs::Always},       {MakeNID(82), Needs::ThreeBeams},
    {MakeNID(96), Needs::Always},       {MakeNID(90), Needs::Compass},      {MakeNID(91), Needs::Compass},
    {MakeNID(92), Needs::Compass},      {MakeNID(16, 8), Needs::FlowEquation}, {MakeNID(179), Needs::FlowEquation},
    {MakeNID(3), Needs::Temperature},   {MakeNID(5), Needs::CTD},           {MakeNID(14, 4), Needs::CTD},
    {MakeNID(8), Needs::CTD},           {MakeNID(89), Needs::Always},       {MakeNID(35), Needs::Always},
};

bool HasOption(const CSontekConfig& config, Needs needs)
{
    switch (needs) {
    case Needs::Always:
        return true;
    case Needs::ThreeBeams:
        return config.m_nBeams > 2;
    case Needs::Compass:
        return config.m_bCompassInstalled != 0;
    case Needs::FlowEquation:
        return config.m_bFlowEquation != 0;
    case Needs::Temperature:
        // A CTD measures the temperature too.
        return config.m_bTempSensorInstalled != 0 || config.m_bCTDInstalled != 0;
    case Needs::CTD:
        return config.m_bCTDInstalled != 0;
    }
    return false;
}

} // namespace

void CSontekSWParmSrc::BuildOptionNIDs(const CSontekConfig& config, CDWordArray& nids)
{
    nids.RemoveAll();
    for (const SWParameter& parameter : kSWParameters) {
        if (HasOption(config, parameter.needs))
            nids.Add(parameter.dwNID);
    }
}

CString CSontekSWParmSrc::GetTempDataPath() const
{
    CString name;
    name.Format("~SontekSWfile%d.arg", static_cast<int>(GetDeviceID() & 0xFFFF));
    return MakeTempFilePath(name);
}

std::unique_ptr<CSontekRecordReader> CSontekSWParmSrc::OpenRecordReader(const CString& path)
{
    return OpenSontekAdcmFile(path);
}

const CTimeStampData* CSontekSWParmSrc::RecordValue(CSontekSample& record, int nEntry)
{
    return record.GetParmValue(m_Map.m_DevNIDs.GetAt(nEntry));
}

// ---- detection

BOOL CSontekSWParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    return DetectAs(nids, pContext, "CSontekSWParmSrc");
}

BOOL CSontekSWParmSrc::ReadOptions(CSontekConfig& config)
{
    CCommSontek& link = *GetLink();
    config.m_bCompassInstalled = link.RdCompassStatus();
    config.m_bCTDInstalled = link.RdCtdStatus();
    config.m_bFlowEquation = link.RdFlowEnabled();
    int nBeams = 0;
    int bTempSensor = 0;
    if (!link.RdConfig(nBeams, bTempSensor)) {
        GetShellServices().MessageBox("Fail reading config.", MB_OK);
        return FALSE;
    }
    config.m_nBeams = nBeams;
    config.m_bTempSensorInstalled = bTempSensor;
    return TRUE;
}

BOOL CSontekSWParmSrc::ConfigureMeter(int& nLogInterval, int& nAvgInterval)
{
    if (!EnterCmdMode())
        return FALSE;
    Diag("  OK");
    const BOOL bSet =
        WriteOrReadInterval(nLogInterval, TRUE, "   Fail to write log interval.", "   Fail to read log interval.") &&
        WriteOrReadInterval(nAvgInterval, FALSE, "   Fail write average interval.",
                            "   Fail to read average interval.") &&
        ReadOptions(GetConfig());
    // The meter goes back to logging whatever the questions gave.
    const BOOL bDeployed = RestartOrPowerOff(nLogInterval);
    return bSet && bDeployed;
}

void CSontekSWParmSrc::BuildOfferedNIDs(CDWordArray& nids) const
{
    BuildOptionNIDs(GetConfig(), nids);
}

// ---- the log file

BOOL CSontekSWParmSrc::UploadLogDataFile(LPCTSTR localPath, LPCTSTR remoteName)
{
    CCommSontek& link = *GetLink();
    for (int nTry = 0; nTry < kUploadTries; ++nTry) {
        if (link.UploadFile(localPath, remoteName, FALSE))
            return TRUE;
        GetDebugObj().DiagPrintf("CSontekSWParmSrc::UploadLogDataFile(): Retry %d.", nTry);
        SleepWithMessages(kUploadRetryPauseMs);
        EnterCmdMode();
    }
    return FALSE;
}

BOOL CSontekSWParmSrc::FetchFirstFile(const CString& path)
{
    if (!EnterCmdMode())
        return FALSE;
    CCommSontek& link = *GetLink();
    CStringArray files;
    BOOL bResult = WithRetry([&link, &files] { return link.RdDirectory(files); },
                             "CSontekSWParmSrc::InterrogateDevData() Retry RdDirectory().");
    if (!bResult) {
        Diag("CSontekSWParmSrc::InterrogateDevData() Fail RdDirectory().");
    } else {
        GetDebugObj().DiagPrintf("Num remote files: %d\r\n", files.GetSize());
        if (files.GetSize() == 0) {
            Diag("CSontekSWParmSrc::InterrogateDevData() Empty directory.");
            bResult = FALSE;
        }
    }
    if (bResult)
        bResult = UploadLogDataFile(path, files.GetAt(0));
    // The flash is formatted only when the file arrived and reads, so that
    // no record is lost with it.
    if (bResult && IsReadableDataFile(path))
        WithRetry([&link] { return link.FormatFlash(); }, "CSontekParmSrc::InterrogateDevData() Retry FormatFlash().");
    RestartDeployment(GetConfig().m_nLogInterval);
    return bResult;
}

BOOL CSontekSWParmSrc::FetchLog(const CString& path, time_t /*start*/, BOOL /*bStorage*/)
{
    const BOOL bFetched = FetchFirstFile(path);
    closeCommChannel();
    m_nLastRecord = 0;
    return bFetched;
}

BOOL CSontekSWParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        Diag("CSontekSWParmSrc::interrogateDevData() - numparm=0");
        return TRUE;
    }
    BOOL bResult = FALSE;
    if (!CheckParmList("CSontekSWParmSrc::interrogateDevData() - Parm list not initialized.", kToDiag | kToLogFile,
                       bResult))
        return bResult;
    if (pContext == nullptr || pContext->m_pDataStorage == nullptr)
        return FALSE;
    time_t start = 0;
    if (!CheckStorageStart("CSontekSWParmSrc::rdDeviceParmLogData()", *pContext, start))
        return FALSE;
    const CString path = GetTempDataPath();
    // The meter is read again once the file of its last upload is stored.
    if (IsFetchedFileUnstored(path))
        return StoreFetchedFile(path, *pContext, TRUE, kSWSkipFormat);
    if (!RemoveTempFile(path)) {
        Diag(CString("CSontekSWParmSrc::InterrogateDevData() Unable to remove file: ") + path);
        return FALSE;
    }
    CStatusWndScope scope(*this, pContext->m_pStatusWnd);
    if (!OpenChannelTwice()) {
        Diag("CSontekSWParmSrc::InterrogateDevData() Fail to open communication channel.");
        return FALSE;
    }
    SleepWithMessages(kSettleAfterOpenMs);
    if (!FetchLog(path, start, TRUE))
        return FALSE;
    return StoreFetchedFile(path, *pContext, TRUE, kSWSkipFormat);
}
