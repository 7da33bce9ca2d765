// The data source's older logged-data reads and its real-time poll.

#include "datasrc/CBaseDataSrc.h"

#include "datasrc/CAcquisitionServices.h"
#include "datasrc/CDataStorage.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ScheduledReadArg.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// A failed real-time poll is tried once more after this wait, which lets a
// device that was busy answering the previous poll settle.
constexpr DWORD kRTRetryWaitMs = 970;
// A real-time poll later than this many sample periods restarts the grid
// at the current time.
constexpr long long kRTLatePeriods = 2;

CString BaseDataSrcLogDataFormatLong(CTime time)
{
    return time.Format(GetAppProfile().m_strDateTimeFmtLong);
}

} // namespace

BOOL CBaseDataSrc::BeginLogDataRead(LPCTSTR notInitializedText, BOOL bShowBox)
{
    m_nLastResult = 0;
    m_nStatus = kStatusOK;
    CDebugObj& debug = GetDebugObj();
    if (!m_bInitialized) {
        m_nStatus = kStatusNotInitialized;
        if (bShowBox)
            ShowWarningBox(notInitializedText);
        debug.StatusText(notInitializedText);
        debug.DiagPrintf("%s\r\n", notInitializedText);
        return FALSE;
    }
    if (m_pParmSrc == nullptr || GetAcquisitionServices() == nullptr) {
        m_nStatus = kStatusFailed;
        const CString text("CBaseDataSrc: Can't read logged data.  No parameter source or application services.");
        debug.DiagLine(text);
        GetLogFile().Log(text);
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseDataSrc::DequeueQueuedSamples()
{
    CTimeStampData scratch(0, CTime(static_cast<__time64_t>(1)), 0.0);
    if (!m_pParmSrc->dequeueAllParmSamples(scratch))
        return FALSE;
    GetDebugObj().StatusText("OK");
    ++m_nSuccessCount;
    SetParmStatuses(TRUE);
    m_nLastResult = 1;
    return TRUE;
}

void CBaseDataSrc::RecordLogDataOutcome(BOOL bResult)
{
    m_nLastResult = bResult;
    ReportInterrogationOutcome(bResult, GetAcquisitionServices()->GetAcqStatusCode());
    SetParmStatuses(bResult);
}

void CBaseDataSrc::SetParmStatuses(BOOL bGood)
{
    AfxNoteStateChange();
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i)
        m_ParmObjs.GetAt(i)->SetStatus(bGood ? 1 : 0);
}

BOOL CBaseDataSrc::acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage)
{
    return ReadOnInterrogationSchedule("Can't acquire data.  Data source not intialized.\r\n", TRUE, pFrom,
                                       nLogInterval, bForce, nArg3, pStorage);
}

BOOL CBaseDataSrc::ReadOnInterrogationSchedule(LPCTSTR notInitializedText, BOOL bAcquirePriority, CTime* pFrom,
                                               int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage)
{
    if (!BeginLogDataRead(notInitializedText, FALSE))
        return FALSE;
    if (DequeueQueuedSamples())
        return TRUE;
    CAcquisitionServices* pServices = GetAcquisitionServices();
    const CTime now = pServices->GetCurrentTime();
    const BOOL bDue = m_pInterrogateSch && m_pInterrogateSch->IsDue(now);
    if (!bDue && !bForce) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
    if (bAcquirePriority)
        pServices->SetAcquirePriority();
    const CTime next = m_pInterrogateSch ? m_pInterrogateSch->GetNextTime() : now;
    GetDebugObj().DiagPrintf("Sche Interrogation: %s, cur time: %s\r\n", BaseDataSrcLogDataFormatLong(next), BaseDataSrcLogDataFormatLong(now));
    pServices->SetAcqStatusCode(0);

    const ScheduledReadArg arg{pStorage, nullptr};
    RecordLogDataOutcome(m_pParmSrc->rdDeviceParmLogData(pFrom, nLogInterval, nArg3, &arg));
    if (m_pInterrogateSch)
        m_pInterrogateSch->UpdateNextTime();
    if (bAcquirePriority)
        pServices->SetIdlePriority();
    return m_nLastResult;
}

BOOL CBaseDataSrc::importLogData(void* p1, void* p2, int /*nUnused*/, void* p3, void* p4)
{
    if (!BeginLogDataRead("Can't import data.  Data source not intialized.\r\n", TRUE))
        return FALSE;
    if (DequeueQueuedSamples())
        return TRUE;
    CAcquisitionServices* pServices = GetAcquisitionServices();
    GetDebugObj().DiagPrintf("Import data:  cur time: %s\r\n", BaseDataSrcLogDataFormatLong(pServices->GetCurrentTime()));
    pServices->SetAcqStatusCode(0);

    RecordLogDataOutcome(m_pParmSrc->ImportDeviceParmLogData(p1, p2, p3, p4));
    return m_nLastResult;
}

BOOL CBaseDataSrc::acquireRTData(int nArg, BOOL bForce)
{
    if (!m_bInitialized) {
        m_nStatus = kStatusNotInitialized;
        GetDebugObj().StatusText("Can't aquire data.  Data source not intialized.\r\n");
        GetDebugObj().DiagPrintf("Can't aquire data.  Data source not intialized.\r\n");
        return FALSE;
    }
    CAcquisitionServices* pServices = GetAcquisitionServices();
    if (m_pParmSrc == nullptr || pServices == nullptr || !m_pSampleSch) {
        const CString text("CBaseDataSrc::acquireRTData(): No parameter source, sample schedule or application "
                           "services.");
        GetDebugObj().DiagLine(text);
        GetLogFile().Log(text);
        return FALSE;
    }
    const CTime now = pServices->GetCurrentTime();
    if (!m_pSampleSch->IsDue(now) && !bForce)
        return FALSE;

    pServices->SetAcquirePriority();
    CTime t = m_pSampleSch->GetNextTime();
    if (now.GetTime() - t.GetTime() > kRTLatePeriods * m_pSampleSch->GetPeriod())
        t = now;
    BOOL bResult = m_pParmSrc->AcquireRTData(t, nArg);
    if (!bResult && SleepWithMessages(kRTRetryWaitMs))
        bResult = m_pParmSrc->AcquireRTData(t, nArg);

    m_pSampleSch->SetStartTime(now);
    m_pSampleSch->CalcNextTime(0);
    pServices->SetIdlePriority();
    return bResult;
}
