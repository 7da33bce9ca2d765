// The sonde's logged data into the project: the unattended file's new
// records uploaded by Kermit through the menu link into the temporary
// PC6000 file, then imported into the log queues or stored into the data
// files, the replication file and the database (CSondeLogImport); and the
// import of a PC6000 file the user or an import names.
#include "drivers/instruments/sondes/CSondeParmSrc.h"

#include "drivers/instruments/sondes/CSondeLogImport.h"
#include "drivers/instruments/sondes/SondeImportFilePrompt.h"
#include "drivers/instruments/sondes/SondeUploadSupport.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/CImportDevContext.h"
#include "drivers/base/CStatusWndScope.h"
#include "drivers/base/ParmSrcErrors.h"
#include "drivers/base/sampledb/CSampleLogStorage.h"

#include "comm/OrraSettings.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/SleepWithMessages.h"
#include "model/CCreateDevContext.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

using namespace sondeupload;

namespace {

// An interrogation reads up to this far past the computer's clock, for a
// sonde whose clock runs ahead.
constexpr int kAheadOfClockSec = 4500;
constexpr DWORD kInterrogatePauseMs = 1500;

void DiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

} // namespace

CString CSondeParmSrc::GetTempDataFilePath() const
{
    return TempDataFilePath(GetDeviceID());
}

BOOL CSondeParmSrc::CheckReadyForData(BOOL& bResult)
{
    if (GetParmDataCount() == 0) {
        GetDebugObj().DiagLine("numparm=0");
        bResult = TRUE;
        return FALSE;
    }
    if (!m_Map.IsPairingComplete()) {
        DiagAndLog("Parm list not initialized.");
        bResult = FALSE;
        return FALSE;
    }
    return TRUE;
}

void CSondeParmSrc::CloseSondeChannel(BOOL bToCmdLine)
{
    CCommSonde* pLink = GetLink();
    if (bToCmdLine && GetConfig().GetMode() == CYSISondeConfig::kModeUnattended) {
        if (pLink->IsOpen()) {
            GetDebugObj().DiagLine("Closing sonde menu...");
            if (!pLink->ExitToCmdLine()) {
                SleepWithMessages(kMenuClosePauseMs);
                if (IsLegacyCellFirstHop(GetCommOption()))
                    SleepWithMessages(kMenuClosePauseMs);
                GetDebugObj().DiagLine("Retry closing sonde menu...");
                pLink->ExitToCmdLine();
            }
        } else {
            GetDebugObj().DiagLine("Unopened port, skip closing sonde menu...");
        }
    }
    if (pLink->IsOpen())
        doCloseCommChannel(pLink);
}

// ---- the unattended upload into the log queues

BOOL CSondeParmSrc::UploadForQueues(const CTime& start, const CTime& end)
{
    CCommSonde* pLink = GetLink();
    const CString tempPath = GetTempDataFilePath();
    BOOL bUploaded = FALSE;
    for (int nAttempt = 0; !bUploaded && nAttempt < GetAppProfile().m_nCellNumRedial; ++nAttempt) {
        if (nAttempt > 0)
            SleepWithMessages(RedialPauseMs(GetCommOption()));
        if (!openCommChannel()) {
            GetLogFile().Log("Fail to open communication channel.");
            return FALSE;
        }
        if (!RemoveFile(tempPath))
            GetDebugObj().DiagLine(CString("Unable to remove file: ") + tempPath);
        SleepWithMessages(kQueueUploadPauseMs);
        CTime from = start;
        CTime to = end;
        bUploaded = pLink->UploadUnattendedFile(tempPath, from, to);
        if (bUploaded && !FileExists(tempPath)) {
            GetDebugObj().DiagLine("Timeout");
            bUploaded = FALSE;
        }
        if (!bUploaded) {
            CloseSondeChannel(TRUE);
            if (IsNothingToUpload(GetOrraSettings().GetAcquireResult()) || pLink->IsUserCancelled())
                break;
        }
    }
    m_nNextImportRecord = 0;
    CloseSondeChannel(TRUE);
    return bUploaded;
}

BOOL CSondeParmSrc::ImportPendingFile(LPCTSTR path, CTime lastSample)
{
    CSondeLogImport import(*this, m_CalcChannelNIDs, PARMSRC_NO_QUEUE);
    BOOL bResult = import.ImportToLogQueues(path, lastSample, m_nNextImportRecord);
    if (m_nLastError == PARMSRC_QUEUE_FULL) {
        m_bImportPending = 1;
        bResult = TRUE;
    } else {
        m_bImportPending = 0;
        m_nNextImportRecord = 0;
    }
    if (bResult) {
        CTimeStampData sample;
        return dequeueAllParmSamples(sample);
    }
    // Nothing newer in the file is no failure.
    return m_nLastError == PARMSRC_OK;
}

BOOL CSondeParmSrc::rdUnattendedLogData(CTime lastSample, BOOL bContinue)
{
    BOOL bReady = FALSE;
    if (!CheckReadyForData(bReady))
        return bReady;
    const CTime start = lastSample + CTimeSpan(kQueueGapSec);
    const CTime now = CTime::GetCurrentTime();
    if (!CheckWindowStart(start, now, "CSondeParmSrc", "rdDeviceParmLogData")) {
        SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
        return FALSE;
    }
    const CString tempPath = GetTempDataFilePath();
    if (bContinue && !m_bImportPending) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    if (!m_bImportPending && !UploadForQueues(start, now))
        return FALSE;
    return ImportPendingFile(tempPath, lastSample);
}

BOOL CSondeParmSrc::ImportDeviceParmLogData(void* p1, void* p2, void* /*p3*/, void* /*p4*/)
{
    BOOL bReady = FALSE;
    if (!CheckReadyForData(bReady))
        return bReady;
    const CTime lastSample = p1 != nullptr ? *static_cast<CTime*>(p1) : CTime(static_cast<__time64_t>(0));
    const BOOL bContinue = p2 != nullptr && *static_cast<int*>(p2) != 0;
    const CTime start = lastSample + CTimeSpan(kQueueGapSec);
    if (!CheckWindowStart(start, CTime::GetCurrentTime(), "CSondeParmSrc", "rdDeviceParmLogData")) {
        SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
        return FALSE;
    }
    if (bContinue && !m_bImportPending) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    if (!m_bImportPending || !FileExists(m_strImportFile)) {
        const CString path = PromptSondeImportFile();
        if (path.IsEmpty())
            return TRUE;
        if (!FileExists(path)) {
            GetLogFile().Log("Import file does not exist.");
            return FALSE;
        }
        m_strImportFile = path;
        m_nNextImportRecord = 0;
    }
    return ImportPendingFile(m_strImportFile, lastSample);
}

// ---- the interrogation into the data store

BOOL CSondeParmSrc::UploadForInterrogation(const CTime& start, const CTime& end)
{
    CCommSonde* pLink = GetLink();
    const CString tempPath = GetTempDataFilePath();
    BOOL bUploaded = FALSE;
    for (int nAttempt = 0; !bUploaded && nAttempt < GetAppProfile().m_nCellNumRedial && !pLink->IsUserCancelled();
         ++nAttempt) {
        if (nAttempt > 0)
            SleepWithMessages(RedialPauseMs(GetCommOption()));
        if (!openCommChannel()) {
            DiagAndLog("Fail to open communication channel.");
            continue;
        }
        SleepWithMessages(kInterrogatePauseMs);
        if (pLink->IsUserCancelled()) {
            CloseSondeChannel(TRUE);
            GetDebugObj().DiagLine("User cancelled.");
            return FALSE;
        }
        CTime from = start;
        CTime to = end;
        bUploaded = pLink->UploadUnattendedFile(tempPath, from, to);
        if (!bUploaded || pLink->IsUserCancelled()) {
            bUploaded = FALSE;
            CloseSondeChannel(TRUE);
            if (IsNothingToUpload(GetOrraSettings().GetAcquireResult()))
                break;
        }
        if (bUploaded && !FileExists(tempPath)) {
            GetDebugObj().DiagLine("Upload data timeout");
            bUploaded = FALSE;
            CloseSondeChannel(TRUE);
        }
    }
    CloseSondeChannel(TRUE);
    return bUploaded;
}

BOOL CSondeParmSrc::StoreDataFile(LPCTSTR path, CInterogateDevContext& context)
{
    CSondeLogImport import(*this, m_CalcChannelNIDs, PARMSRC_NO_QUEUE);
    if (import.StoreFile(path, context))
        return TRUE;
    // A file with nothing newer than the storage is no failure.
    return m_nLastError == PARMSRC_OK;
}

BOOL CSondeParmSrc::interrogateDevData(CInterogateDevContext* pContext)
{
    BOOL bReady = FALSE;
    if (!CheckReadyForData(bReady))
        return bReady;
    if (pContext == nullptr || pContext->m_pDataStorage == nullptr)
        return FALSE;
    CTime start = CTime(static_cast<__time64_t>(pContext->m_pDataStorage->GetLastTime(0))) + CTimeSpan(1);
    if (pContext->m_From.GetTime() != 0)
        start = pContext->m_From;
    const CTime end = CTime::GetCurrentTime() + CTimeSpan(kAheadOfClockSec);
    SetAppAcqStatusCode(0);
    if (pContext->m_nFlags == 0 && !CheckWindowStart(start, end, "CSondeParmSrc", "rdDeviceParmLogData") &&
        !GetAppProfile().m_bIgnoreClockSyncError) {
        SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
        return FALSE;
    }
    const CString tempPath = GetTempDataFilePath();
    if (!pContext->m_bUpload)
        return FileExists(tempPath) ? StoreDataFile(tempPath, *pContext) : TRUE;

    if (!RemoveFile(tempPath))
        GetDebugObj().DiagPrintf("Fail removing temp data file: %s\r\n", tempPath.GetString());
    CStatusWndScope statusScope(*this, pContext->m_pStatusWnd);
    if (!UploadForInterrogation(start, end))
        return FALSE;
    return StoreDataFile(tempPath, *pContext);
}

BOOL CSondeParmSrc::importDevData(CImportDevContext* pContext)
{
    BOOL bReady = FALSE;
    if (!CheckReadyForData(bReady))
        return bReady;
    if (pContext == nullptr)
        return FALSE;
    if (pContext->m_nFileType != kPC6000FileType)
        return CBaseParmSrc::importDevData(pContext) ? TRUE : FALSE;
    CInterogateDevContext context;
    context.m_pDataSrc = pContext->m_pDataSrc;
    context.m_pDataStorage = pContext->m_pDataStorage;
    context.m_pszProject = pContext->m_strProjectPath;
    context.m_pStatusWnd = GetStatusWnd();
    return StoreDataFile(pContext->m_strFilePath, context);
}
