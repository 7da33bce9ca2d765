#include "datasrc/CZAPSDataSrc.h"

#include "datasrc/CAcquisitionServices.h"

#include "drivers/base/CBaseParmSrc.h"

#include "core/CDebugObj.h"
#include "model/CCreateDevContext.h"

IMPLEMENT_SERIAL(CZAPSDataSrc, CBaseDataSrc, 1)

namespace {

using ZAPSDataSrcCtx = CInterogateDevContext;

} // namespace

CTime CZAPSDataSrc::ChooseReadingTime(int nFlags, CTime now) const
{
    if ((nFlags & ZAPSDataSrcCtx::kLogDue) == 0)
        return now;
    const CTime next = m_pLogSch->GetNextTime();
    if (now.GetTime() - next.GetTime() > GetLogInterval())
        return now;
    return next;
}

BOOL CZAPSDataSrc::checkPollNLogData(CInterogateDevContext* pContext)
{
    m_nLastResult = 0;
    m_nStatus = kStatusOK;
    if (!CanAcquire(pContext, "checkPollNLogData")) {
        if (m_nStatus == kStatusNotInitialized) {
            GetDebugObj().StatusText("Can't aquire data.  Data source not intialized.\r\n");
            GetDebugObj().DiagPrintf("Can't aquire data.  Data source not intialized.\r\n");
        }
        return FALSE;
    }
    CAcquisitionServices* pServices = GetAcquisitionServices();
    const CTime now = pServices->GetCurrentTime();

    int nFlags = pContext->m_nFlags & ~(ZAPSDataSrcCtx::kSampleDue | ZAPSDataSrcCtx::kLogDue);
    if (m_pSampleSch->IsDue(now))
        nFlags |= ZAPSDataSrcCtx::kSampleDue;
    if (m_pLogSch->IsDue(now))
        nFlags |= ZAPSDataSrcCtx::kLogDue;
    pContext->m_nFlags = nFlags;
    const bool bSample = (nFlags & (ZAPSDataSrcCtx::kSampleRequested | ZAPSDataSrcCtx::kSampleDue)) != 0;
    const bool bLog = (nFlags & (ZAPSDataSrcCtx::kLogRequested | ZAPSDataSrcCtx::kLogDue)) != 0;
    if (!bSample && !bLog && !pContext->m_bManual) {
        m_nStatus = kStatusNotDue;
        return FALSE;
    }

    const CTime t = ChooseReadingTime(nFlags, now);
    pContext->m_SampleTime = t;
    pServices->SetAcqStatusCode(0);
    m_nLastResult = InterrogateParmSrc(*pContext);
    ReportInterrogationOutcome(m_nLastResult, pServices->GetAcqStatusCode());
    // The sonde-file and clock codes have texts of their own but leave the
    // status as it was, 0, which the interrogation engine reads as new
    // data: a failed read is a failure whatever its text.
    if (!m_nLastResult && m_nStatus == kStatusOK)
        m_nStatus = kStatusFailed;

    // Only what was due advances, not what was asked for.
    if (nFlags & ZAPSDataSrcCtx::kSampleDue) {
        m_pSampleSch->SetStartTime(t);
        m_pSampleSch->CalcNextTime(0);
    }
    if (nFlags & ZAPSDataSrcCtx::kLogDue) {
        m_pLogSch->SetStartTime(t);
        m_pLogSch->CalcNextTime(0);
    }
    return m_nLastResult;
}
