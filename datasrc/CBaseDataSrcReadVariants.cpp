// The variants of the older scheduled read (acquireLogData) that device
// kinds choose: a read or a poll on the sample scheduler, a read that first
// collects the samples the driver has queued parameter by parameter, and
// the weather station's read after its last stored time stamp.

#include "datasrc/CBaseDataSrc.h"

#include "datasrc/CAcquisitionServices.h"
#include "datasrc/CDataFile.h"
#include "datasrc/CDataStorage.h"
#include "datasrc/CParmObj.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/ScheduledReadArg.h"
#include "model/CParmNID.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CTimeStampData.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char kNotInitializedLine[] = "Can't aquire data.  Data source not intialized.\r\n";
constexpr char kNotInitialized[] = "Can't aquire data.  Data source not intialized.";
constexpr char kFailText[] = "Fail acquiring new data.";
constexpr char kNoMoreTimeStampText[] = "Timestamp: No more data.";
// The parameter group of a weather station's time stamp.
constexpr int kTimeStampGroup = 46;
constexpr DWORD kTimeStampPauseMs = 970;

CTimeStampData ScratchSample()
{
    return CTimeStampData(0, CTime(static_cast<__time64_t>(1)), 0.0);
}

ScheduledReadArg StorageArg(CDataStorage* pStorage)
{
    return ScheduledReadArg{pStorage, nullptr};
}

} // namespace

int CBaseDataSrc::GetOrraRetryCount()
{
    return GetAppProfile().m_nNumOrraRetry;
}

BOOL CBaseDataSrc::CheckInitializedForRead(LPCTSTR text, BOOL bDiag)
{
    m_nLastResult = 0;
    m_nStatus = kStatusOK;
    if (!m_bInitialized) {
        m_nStatus = kStatusNotInitialized;
        GetDebugObj().StatusText(text);
        if (bDiag)
            GetDebugObj().DiagPrintf("%s\r\n", text);
        return FALSE;
    }
    if (m_pParmSrc == nullptr || GetAcquisitionServices() == nullptr) {
        m_nStatus = kStatusFailed;
        const CString message("CBaseDataSrc: Can't read logged data.  No parameter source or application services.");
        GetDebugObj().DiagLine(message);
        GetLogFile().Log(message);
        return FALSE;
    }
    return TRUE;
}

BOOL CBaseDataSrc::ReadWithAttempts(CTime* pTimes, int nLogInterval, int nArg3, const ScheduledReadArg& arg,
                                    int nAttempts, DWORD nPauseMs, BOOL bPauseAfterLast)
{
    CAcquisitionServices* pServices = GetAcquisitionServices();
    pServices->SetAcqStatusCode(0);
    nAttempts = std::max(nAttempts, 1);
    for (int nAttempt = 1; nAttempt <= nAttempts; ++nAttempt) {
        if (m_pParmSrc->rdDeviceParmLogData(pTimes, nLogInterval, nArg3, &arg))
            return TRUE;
        if (nAttempt == nAttempts && !bPauseAfterLast)
            break;
        if (!pServices->PauseBetweenAttempts(nPauseMs))
            break;
    }
    return FALSE;
}

BOOL CBaseDataSrc::AcquireOnSampleSchedule(const SampleReadPlan& plan, int nLogInterval, BOOL bForce, int nArg3,
                                           CDataStorage* pStorage)
{
    if (!CheckInitializedForRead(kNotInitializedLine, TRUE))
        return FALSE;
    CAcquisitionServices* pServices = GetAcquisitionServices();
    const CTime now = pServices->GetCurrentTime();
    const BOOL bDue = m_pSampleSch && m_pSampleSch->IsDue(now);
    if (!bDue && !bForce) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
    if (plan.bAcquirePriority)
        pServices->SetAcquirePriority();
    CTime t = bDue ? m_pSampleSch->GetNextTime() : now;
    if (plan.bLagLimit && now.GetTime() - t.GetTime() > 2LL * nLogInterval)
        t = now;
    // The driver reads one time per slot; a block is never empty.
    std::vector<CTime> times(static_cast<size_t>(std::max(plan.nTimes, 1)), t);

    m_nLastResult = ReadWithAttempts(times.data(), nLogInterval, nArg3, StorageArg(pStorage), plan.nAttempts,
                                     plan.nPauseMs, FALSE);
    if (m_nLastResult) {
        ReportInterrogationOutcome(TRUE, 0);
        if (!bDue)
            m_nStatus = kStatusNotDue;
    } else {
        ReportAcqError(pServices->GetAcqStatusCode());
    }
    if (bDue)
        m_pSampleSch->SetStartTime(t);
    SetParmStatuses(m_nLastResult);
    if (bDue)
        m_pSampleSch->CalcNextTime(0);
    if (plan.bAcquirePriority)
        pServices->SetIdlePriority();
    return m_nLastResult;
}

BOOL CBaseDataSrc::PollOnSampleSchedule(int nAttempts, DWORD nPauseMs, int nLogInterval, int nArg3,
                                        CDataStorage* pStorage)
{
    if (!CheckInitializedForRead(kNotInitialized, FALSE))
        return FALSE;
    const CTime now = GetAcquisitionServices()->GetCurrentTime();
    if (!m_pSampleSch || !m_pSampleSch->IsDue(now)) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
    CTime t = m_pSampleSch->GetNextTime();
    m_nLastResult = ReadWithAttempts(&t, nLogInterval, nArg3, StorageArg(pStorage), nAttempts, nPauseMs, TRUE);
    if (m_nLastResult) {
        ReportInterrogationOutcome(TRUE, 0);
    } else {
        GetDebugObj().DebugMsgBox(kFailText);
        GetDebugObj().StatusText(kFailText);
        ++m_nFailCount;
        m_nStatus = kStatusFailed;
    }
    m_pSampleSch->SetStartTime(t);
    SetParmStatuses(m_nLastResult);
    m_pSampleSch->CalcNextTime(0);
    return m_nLastResult;
}

BOOL CBaseDataSrc::MarkParmsFromQueue()
{
    BOOL bAny = FALSE;
    CTimeStampData scratch = ScratchSample();
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i) {
        const BOOL bTaken = m_pParmSrc->dequeueParmSample(scratch, i);
        m_ParmObjs.GetAt(i)->SetStatus(bTaken ? 1 : 0);
        bAny = bAny || bTaken;
    }
    return bAny;
}

BOOL CBaseDataSrc::AcquireQueuedParmSamples(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3,
                                            CDataStorage* pStorage)
{
    if (!CheckInitializedForRead(kNotInitializedLine, TRUE))
        return FALSE;
    if (MarkParmsFromQueue()) {
        m_nLastResult = 1;
        ReportInterrogationOutcome(TRUE, 0);
        return TRUE;
    }
    CAcquisitionServices* pServices = GetAcquisitionServices();
    const CTime now = pServices->GetCurrentTime();
    const BOOL bDue = m_pInterrogateSch && m_pInterrogateSch->IsDue(now);
    if (!bDue && !bForce) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
    const CTime next = m_pInterrogateSch ? m_pInterrogateSch->GetNextTime() : now;
    const CString& format = GetAppProfile().m_strDateTimeFmtLong;
    GetDebugObj().DiagPrintf("Sche Interrogation: %s, cur time: %s\r\n", next.Format(format),
                             now.Format(format));
    m_nLastResult = ReadWithAttempts(pFrom, nLogInterval, nArg3, StorageArg(pStorage), 1, 0, FALSE);
    ReportInterrogationOutcome(m_nLastResult, pServices->GetAcqStatusCode());
    // A successful read moves one queued sample of every parameter into its
    // latest value.
    if (m_nLastResult)
        MarkParmsFromQueue();
    else
        SetParmStatuses(FALSE);
    if (m_pInterrogateSch)
        m_pInterrogateSch->UpdateNextTime();
    return m_nLastResult;
}

BOOL CBaseDataSrc::ReadResultFiles(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage)
{
    if (!ReadOnInterrogationSchedule(kNotInitializedLine, FALSE, pFrom, nLogInterval, bForce, nArg3, pStorage))
        return FALSE;
    m_nStatus = kStatusNotDue;
    return TRUE;
}

// The last stored record of the first parameter whose data NID is a time
// stamp, from the file the open storage holds for it; not valid when there
// is none.
CTimeStampData CBaseDataSrc::LastStoredTimeStamp(CDataStorage* pStorage) const
{
    CTimeStampData sample;
    sample.SetInvalid();
    if (pStorage == nullptr || !pStorage->IsOpen())
        return sample;
    for (int i = 0; i < m_ParmObjs.GetSize(); ++i) {
        if (GetNIDGroupIndex(m_ParmObjs.GetAt(i)->GetDevParmNID()) != kTimeStampGroup)
            continue;
        CDataFile* pFile = i < pStorage->GetFileCount() ? pStorage->GetFile(i) : nullptr;
        CTimeStampData last;
        if (pFile != nullptr && pFile->ReadLastLogData(last))
            sample = last;
        break;
    }
    return sample;
}

BOOL CBaseDataSrc::AcquireAfterLastTimeStamp(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3,
                                             CDataStorage* pStorage)
{
    if (!CheckInitializedForRead(kNotInitialized, FALSE))
        return FALSE;
    if (DequeueQueuedSamples())
        return TRUE;
    CAcquisitionServices* pServices = GetAcquisitionServices();
    const BOOL bDue = m_pInterrogateSch && m_pInterrogateSch->IsDue(pServices->GetCurrentTime());
    if (!bDue && !bForce) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }
    const CTimeStampData lastStamp = LastStoredTimeStamp(pStorage);
    const ScheduledReadArg arg{nullptr, lastStamp.IsInvalid() ? nullptr : &lastStamp};
    m_nLastResult = ReadWithAttempts(pFrom, nLogInterval, nArg3, arg, 1, kTimeStampPauseMs, FALSE);
    const int nCode = pServices->GetAcqStatusCode();
    if (m_nLastResult) {
        ReportInterrogationOutcome(TRUE, 0);
    } else if (nCode == CAcquisitionServices::kNoMoreTimeStampData) {
        GetDebugObj().DebugMsgBox(kNoMoreTimeStampText);
        GetDebugObj().StatusText(kNoMoreTimeStampText);
        m_nStatus = kStatusNoMoreData;
    } else {
        ReportAcqError(nCode);
    }
    SetParmStatuses(m_nLastResult);
    if (m_pInterrogateSch)
        m_pInterrogateSch->UpdateNextTime();
    return m_nLastResult;
}
