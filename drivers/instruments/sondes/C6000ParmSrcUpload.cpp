// The 6000-series sonde's interrogation: the new part of its unattended
// file uploaded by Kermit through the command-line link into the temporary
// PC6000 file and imported into the log queues (CSondeLogImport), as the
// menu sonde's unattended read does. Unlike that one it neither deletes an
// old temporary file first nor looks for the file after the upload: the
// link's answer decides.
#include "drivers/instruments/sondes/C6000ParmSrc.h"

#include "drivers/instruments/sondes/CSondeLogImport.h"
#include "drivers/instruments/sondes/SondeUploadSupport.h"
#include "drivers/base/CAcqStatusServices.h"
#include "drivers/base/ParmSrcErrors.h"

#include "comm/OrraSettings.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/SleepWithMessages.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

using namespace sondeupload;

CString C6000ParmSrc::GetTempDataFilePath() const
{
    return TempDataFilePath(GetDeviceID());
}

void C6000ParmSrc::CloseSondeChannel()
{
    CComm6000* pLink = GetLink();
    if (!pLink->IsOpen())
        return;
    if (!pLink->ExitToCmdLine()) {
        SleepWithMessages(kMenuClosePauseMs);
        if (IsLegacyCellFirstHop(GetCommOption()))
            SleepWithMessages(kMenuClosePauseMs);
        pLink->ExitToCmdLine();
    }
    doCloseCommChannel(pLink);
}

BOOL C6000ParmSrc::UploadForQueues(const CTime& start, const CTime& end)
{
    CComm6000* pLink = GetLink();
    const CString tempPath = GetTempDataFilePath();
    BOOL bUploaded = FALSE;
    for (int nAttempt = 0; !bUploaded && nAttempt < GetAppProfile().m_nCellNumRedial; ++nAttempt) {
        if (nAttempt > 0)
            SleepWithMessages(RedialPauseMs(GetCommOption()));
        if (!openCommChannel()) {
            GetLogFile().Log("Fail to open communication channel.");
            return FALSE;
        }
        SleepWithMessages(kQueueUploadPauseMs);
        CTime from = start;
        CTime to = end;
        bUploaded = pLink->UploadUnattendedFile(tempPath, from, to);
        if (!bUploaded) {
            CloseSondeChannel();
            if (IsNothingToUpload(GetOrraSettings().GetAcquireResult()) || pLink->IsUserCancelled())
                break;
        }
    }
    m_nNextImportRecord = 0;
    CloseSondeChannel();
    return bUploaded;
}

BOOL C6000ParmSrc::rdDeviceParmLogData(CTime* pFrom, int /*nLogInterval*/, int nArg3,
                                       const ScheduledReadArg* /*pArg*/)
{
    if (GetParmDataCount() == 0)
        return TRUE;
    const CTime lastSample = pFrom != nullptr ? *pFrom : CTime(static_cast<__time64_t>(0));
    const CTime start = lastSample + CTimeSpan(kQueueGapSec);
    const CTime now = CTime::GetCurrentTime();
    if (!CheckWindowStart(start, now, "C6000ParmSrc", "rdDeviceParmLogData")) {
        SetAppAcqStatusCode(CAcqStatusServices::kUnsyncClocks);
        return FALSE;
    }
    if (nArg3 != 0 && !m_bImportPending) {
        SetAppAcqStatusCode(CAcqStatusServices::kNoMoreData);
        return FALSE;
    }
    if (!m_bImportPending && !UploadForQueues(start, now))
        return FALSE;

    // A parameter without queue stops the import as a full queue would.
    CSondeLogImport import(*this, m_CalcChannelNIDs, PARMSRC_QUEUE_FULL);
    CTime last = lastSample;
    BOOL bResult = import.ImportToLogQueues(GetTempDataFilePath(), last, m_nNextImportRecord);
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
    return m_nLastError == PARMSRC_OK;
}
