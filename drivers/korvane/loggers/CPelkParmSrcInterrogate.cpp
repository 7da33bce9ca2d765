// Interrogating a Pelk logger: the checks and preparation, the upload of
// its log memory on its own link or on a group's shared link, the recovery
// sequence of a logger that asks for it, and the processing of the upload.

#include "drivers/korvane/loggers/CPelkParmSrc.h"

#include "drivers/base/CStatusWndScope.h"

#include "drivers/base/ParmSrcErrors.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CLoggerLogLayout.h"
#include "comm/CProgressDisplay.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "platform/win/WinFiles.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <sys/stat.h>

namespace {

// An empty storage uploads from the start of 2000; anything stored before
// 1971 is taken as empty.
constexpr LONG kPelkParmSrcInterrogateEarliestStoredTime = 31536000;
// Pauses between attempts, pumping messages.
constexpr DWORD kPelkParmSrcInterrogateRetryOpenMs = 1500;
constexpr DWORD kRecoveryPauseMs = 2000;
constexpr DWORD kGroupSettleMs = 750;
constexpr int kRecoveryAttempts = 3;
// The hardware revisions that log nothing this program can read.
constexpr WORD kPelkParmSrcInterrogateLastRevisionWithoutLogging = 2;
// The answer of the upload of a logger that needs the recovery sequence.
constexpr int kUploadNeedsRecovery = -2;

void PelkParmSrcInterrogateDiag(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
}

void PelkParmSrcInterrogateDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

BOOL MakeFolder(const CString& folder)
{
    struct stat info {};
    if (::stat(folder, &info) == 0)
        return S_ISDIR(info.st_mode) ? TRUE : FALSE;
    return ::mkdir(folder, 0777) == 0 ? TRUE : FALSE;
}

} // namespace

struct CPelkParmSrc::CInterrogation {
    CString rawPath;
    CString wavePath;
    CTime startTime;
    BOOL bIridium = FALSE;
};

BOOL CPelkParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    if (GetParmDataCount() == 0) {
        PelkParmSrcInterrogateDiag("CPelkParmSrc::interrogateDevData() - numparm=0");
        return TRUE;
    }
    if (!CheckParmLists("interrogateDevData"))
        return FALSE;
    if (pContext == nullptr || GetKorvaneConfig() == nullptr || !m_pComm) {
        PelkParmSrcInterrogateDiag("CPelkParmSrc::interrogateDevData() - NULL interogate context.");
        return FALSE;
    }
    CInterrogation run;
    if (!PrepareInterrogation(*pContext, run))
        return FALSE;
    return pContext->m_nGroup != 0 ? interrogateGroup(*pContext, run) : interrogateSingle(*pContext, run);
}

BOOL CPelkParmSrc::PrepareInterrogation(CInterogateDevContext& context, CInterrogation& run)
{
    CKorvaneConfig& config = *GetKorvaneConfig();
    config.m_strSpare = context.m_pszProject != nullptr ? context.m_pszProject : "";

    run.startTime = context.m_From.GetTime() != 0 ? context.m_From
                                                  : ResumeTime(context.m_pDataStorage) + CTimeSpan(0, 0, 0, 1);

    run.rawPath = GetRawFilePath();
    run.wavePath = GetWaveBasePath();
    if (config.HasParmNID43F0000()) {
        const CString project = config.m_strSpare;
        const CString folder = ReplaceFileExt(project, ".RDIWH");
        run.wavePath.Format("%s/%s_%d.pd0", static_cast<LPCTSTR>(folder), static_cast<LPCTSTR>(ExtractFileTitle(project)),
                            static_cast<int>(GetDeviceID()));
        if (!MakeFolder(folder))
            GetDebugObj().DiagPrintf("Unable to create raw wave data folder '%s'.\r\n", static_cast<LPCTSTR>(folder));
    }
    if (FileExists(run.rawPath) && !DeleteFile(run.rawPath))
        GetDebugObj().DiagPrintf("Fail removing temp data file: %s\r\n", static_cast<LPCTSTR>(run.rawPath));

    if (config.m_wHardwareRev <= kPelkParmSrcInterrogateLastRevisionWithoutLogging) {
        PelkParmSrcInterrogateDiag("CPelkarmSrc::interrogateDevData() - No logging support for this hardware revision.");
        return FALSE;
    }
    run.bIridium = GetCommOption().HasIridiumHop();
    return TRUE;
}

CTime CPelkParmSrc::ResumeTime(const CSampleLogStorage* pStorage)
{
    LONG nResume = pStorage != nullptr ? pStorage->GetMaxLastTime() : 0;
    for (int i = 0; pStorage != nullptr && i < m_ParmRefs.GetSize(); ++i) {
        const LONG nLast = pStorage->GetLastTime(i);
        if (IsParmInUse(i) && nLast >= kPelkParmSrcInterrogateEarliestStoredTime && nLast < nResume)
            nResume = nLast;
    }
    if (nResume < kPelkParmSrcInterrogateEarliestStoredTime)
        return CTime(2000, 1, 1, 0, 0, 0, -1);
    return CTime(static_cast<__time64_t>(nResume));
}

BOOL CPelkParmSrc::ReadDeviceID(CCommOrra& comm, CProgressDisplay* pWnd)
{
    CKorvaneConfig& config = *GetKorvaneConfig();
    auto read = [&] {
        WORD wDeviceID = 0;
        WORD wModel = 0;
        WORD wBuild = 0;
        WORD wHardware = 0;
        int nAddress = DeviceAddress();
        if (!comm.RdDeviceID(wDeviceID, wModel, wBuild, wHardware, nAddress))
            return FALSE;
        config.TakeLoggerIdentity(wModel, wBuild, wHardware);
        return TRUE;
    };
    if (read())
        return TRUE;
    if (pWnd != nullptr && pWnd->CheckCancel())
        return FALSE;
    if (!SleepWithMessages(kPelkParmSrcInterrogateRetryOpenMs))
        return FALSE;
    return read();
}

int CPelkParmSrc::UploadLog(CCommOrra& comm, const CInterrogation& run, BOOL bRecovery, CProgressDisplay* pWnd)
{
    CLoggerLogLayout layout;
    BuildLogLayout(layout);
    if (run.bIridium)
        return comm.PollPelkLogDataPOP3(run.rawPath, DeviceAddress(), run.startTime, layout);
    int nResult = comm.pollPelkLogData(run.rawPath, run.wavePath, DeviceAddress(), run.startTime, layout);
    if (!bRecovery || nResult != kUploadNeedsRecovery)
        return nResult;
    for (int nAttempt = 1; nAttempt <= kRecoveryAttempts; ++nAttempt) {
        if (pWnd != nullptr && pWnd->CheckCancel())
            break;
        if (runRecoverySequence()) {
            if (pWnd != nullptr && pWnd->CheckCancel())
                break;
            PelkParmSrcInterrogateDiag("OK.  Now repoll Pelk log data..");
            return comm.pollPelkLogData(run.rawPath, run.wavePath, DeviceAddress(), run.startTime, layout);
        }
        if (nAttempt < kRecoveryAttempts && !SleepWithMessages(kRecoveryPauseMs))
            break;
    }
    return nResult;
}

BOOL CPelkParmSrc::runRecoverySequence()
{
    CCommOrra& comm = *m_pComm;
    CProgressDisplay* pWnd = GetStatusWnd();
    auto cancelled = [pWnd] { return pWnd != nullptr && pWnd->CheckCancel(); };
    PelkParmSrcInterrogateDiag("Exe Orra230 cmd seq...");
    PelkParmSrcInterrogateDiag("Poll Dev ID...");
    WORD wDeviceID = 0;
    WORD wModel = 0;
    WORD wBuild = 0;
    WORD wHardware = 0;
    int nAddress = DeviceAddress();
    if (comm.RdDeviceID(wDeviceID, wModel, wBuild, wHardware, nAddress))
        return TRUE;
    if (cancelled())
        return FALSE;
    PelkParmSrcInterrogateDiag("Read RTC...");
    CTime clock;
    if (comm.ReadClock(clock, DeviceAddress()))
        return TRUE;
    if (cancelled())
        return FALSE;
    PelkParmSrcInterrogateDiag("Poll Temp..");
    CDWordArray values;
    return comm.RdTempC(values, DeviceAddress()) && values.GetSize() == 1 ? TRUE : FALSE;
}

BOOL CPelkParmSrc::ProcessAfterUpload(CInterogateDevContext& context, const CInterrogation& run,
                                      LPCTSTR finishedLine, LPCTSTR finishedDiag)
{
    CProgressDisplay* pWnd = GetStatusWnd();
    if (pWnd != nullptr) {
        pWnd->ResetStop();
        pWnd->SetMsg(2, "Processing uploaded data...  Please wait.");
    }
    const BOOL bProcessed = processUploadFile(&context, run.rawPath);
    if (pWnd != nullptr)
        pWnd->SetMsg(2, finishedLine);
    PelkParmSrcInterrogateDiag(finishedDiag);
    if (!bProcessed && m_nLastError == PARMSRC_OK)
        return TRUE;
    return bProcessed;
}

BOOL CPelkParmSrc::interrogateSingle(CInterogateDevContext& context, CInterrogation& run)
{
    CStatusWndScope statusScope(*this, context.m_pStatusWnd);
    CProgressDisplay* pWnd = GetStatusWnd();
    copyPortInfoToComm(m_pComm.get());
    if (pWnd != nullptr) {
        pWnd->ResetCancel();
        pWnd->ResetStop();
        pWnd->HideStop(FALSE);
    }
    auto cancelled = [pWnd] { return pWnd != nullptr && pWnd->CheckCancel(); };

    BOOL bOpen = openCommChannel();
    if (!bOpen && !cancelled() && SleepWithMessages(kPelkParmSrcInterrogateRetryOpenMs))
        bOpen = openCommChannel();
    if (!bOpen)
        GetLogFile().Log("CPelkarmSrc::interrogateDevData() - Fail to open communication channel.");

    BOOL bResult = FALSE;
    if (bOpen && !cancelled()) {
        if (!run.bIridium && !ReadDeviceID(*m_pComm, pWnd)) {
            PelkParmSrcInterrogateDiag("Fail reading the Pelk firmware version.");
        } else {
            const int nUploaded = UploadLog(*m_pComm, run, TRUE, pWnd);
            if (nUploaded > 0 && !cancelled() && FileExists(run.rawPath))
                bResult = ProcessAfterUpload(context, run, "Finished uploading and processing data.",
                                             "Finished processing data.");
        }
    }
    if (bOpen)
        closeCommChannel();
    if (pWnd != nullptr)
        pWnd->HideStop(TRUE);
    return bResult;
}

BOOL CPelkParmSrc::interrogateGroup(CInterogateDevContext& context, CInterrogation& run)
{
    CCommOrra* pGroup = DYNAMIC_DOWNCAST(CCommOrra, context.m_pGroupComm);
    if (pGroup == nullptr) {
        PelkParmSrcInterrogateDiag("CPelkParmSrc::interrogateDevData() - NULL group communication object.");
        return FALSE;
    }
    CStatusWndScope statusScope(*this, context.m_pStatusWnd);
    int nTries = GetAppProfile().m_nCellNumRedial;
    const int nHop = GetCommOption().GetConnectionCount() - 1;
    BOOL bUploaded = FALSE;
    BOOL bResult = FALSE;
    BOOL bHopOpen = FALSE;
    // Every step of a group member goes over the group's link: the
    // source's own communication object is not open while another device
    // holds the shared hops.
    auto closeHop = [&] {
        if (bHopOpen)
            doCloseCommChannelTo(pGroup, nHop);
        bHopOpen = FALSE;
    };

    while (!bUploaded && nTries > 0 && !pGroup->IsUserCancelled() && !pGroup->IsUserStopped()) {
        if (nHop > 0) {
            if (!doOpenCommChannelTo(pGroup, nHop)) {
                PelkParmSrcInterrogateDiagAndLog("Fail to open communication channel.");
                --nTries;
                continue;
            }
            bHopOpen = TRUE;
        }
        SleepWithMessages(kGroupSettleMs);
        if (pGroup->IsUserCancelled()) {
            closeHop();
            PelkParmSrcInterrogateDiag("User cancelled.");
            continue;
        }
        if (!run.bIridium && !ReadDeviceID(*pGroup, GetStatusWnd())) {
            PelkParmSrcInterrogateDiag("Fail reading the Pelk firmware version.");
            closeHop();
            --nTries;
            continue;
        }
        const int nUploaded = UploadLog(*pGroup, run, FALSE, GetStatusWnd());
        if (nUploaded > 0 && !pGroup->IsUserCancelled() && FileExists(run.rawPath)) {
            bUploaded = TRUE;
            bResult = ProcessAfterUpload(context, run, "Finished processing pata.",
                                         "Finished uploading and processing data.");
        } else {
            closeHop();
        }
        --nTries;
    }
    closeHop();
    return bResult;
}
