#include "drivers/instruments/base/ScheduledReadPoll.h"

#include "drivers/base/CBaseParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CTimeStampData.h"
#include "model/CCreateDevContext.h"

#include <vector>

CTime ScheduledReadTime(const CInterogateDevContext& context)
{
    return context.m_SampleTime.GetTime() != 0 ? context.m_SampleTime : CTime::GetCurrentTime();
}

BOOL PollNLogScheduledRead(CBaseParmSrc& source, CInterogateDevContext* pContext, BOOL bLog,
                           const std::function<BOOL(CTime)>& read)
{
    if (pContext == nullptr)
        return FALSE;
    const int nCount = source.GetParmDataCount();
    if (nCount == 0)
        return TRUE;
    const CTime time = ScheduledReadTime(*pContext);
    pContext->m_SampleTime = time;
    // The read appends one sample to each parameter's ring; only a write
    // index that moved tells that this read, and not an earlier one, left
    // the newest sample.
    std::vector<int> before(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i)
        before[static_cast<size_t>(i)] = source.GetParmData(i)->GetWriteIndex();
    if (!read(time))
        return FALSE;
    CTimeStampDataArray samples;
    samples.Allocate(nCount);
    for (int i = 0; i < nCount; ++i) {
        CParmData* pData = source.GetParmData(i);
        CTimeStampData& sample = *samples.GetAt(i);
        const BOOL bAppended = pData->GetWriteIndex() != before[static_cast<size_t>(i)] || pData->IsRingFull();
        if (bAppended && pData->GetSample(-1).GetTime().GetTime() == time.GetTime()) {
            sample = pData->GetSample(-1);
            sample.ClearNew();
        } else {
            // A parameter the read did not reach has no reading at this time.
            sample.SetStatus(0);
            sample.Set(time, -9999999.0);
            sample.SetNoData();
        }
        pData->AddSample(sample);
    }
    return bLog ? source.logSampleSet(pContext, samples) : TRUE;
}
