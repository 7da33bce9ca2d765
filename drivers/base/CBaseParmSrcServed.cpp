// A device of a project in client mode: the serving copy of the program
// reads it, and this copy takes the latest sample of each parameter from
// the server instead of opening the device's port.

#include "drivers/base/CBaseParmSrc.h"

#include "drivers/base/sampledb/CParmData.h"

#include "core/CDebugObj.h"
#include "model/CCreateDevContext.h"

namespace {

// The samples a client asks of the serving copy: one per parameter.
constexpr int kServerSampleCapacity = 64;

// The time of a parameter's latest sample: its current value or the newest
// of its polled samples, whichever is later.
CTime LatestTimeOf(const CParmData& data)
{
    const CTime current = data.GetLastRec().GetTime();
    const CTime polled = data.GetSample(-1).GetTime();
    return current > polled ? current : polled;
}

} // namespace

CServerDataRequester* CBaseParmSrc::GetServedBy() const
{
    return m_pServedBy != nullptr && m_pServedBy->IsClientMode() ? m_pServedBy : nullptr;
}

BOOL CBaseParmSrc::PollNLogFromServer(CInterogateDevContext* pContext, CServerDataRequester& server)
{
    const int nParms = GetParmDataCount();
    if (nParms == 0)
        return TRUE;
    CTimeStampData received[kServerSampleCapacity];
    int nCount = 0;
    if (server.RequestDevDataByType(nCount, received, kServerSampleCapacity, pContext->m_pDataSrc) != 0)
        return FALSE;
    // A count past the capacity never fits the samples received.
    if (nCount != nParms || nCount > kServerSampleCapacity) {
        GetDebugObj().DiagLine("::PollNLogDevData() -  Mismatch num parm.");
        return FALSE;
    }
    CTimeStampDataArray samples;
    samples.Allocate(nParms);
    BOOL bAllNewer = TRUE;
    for (int i = 0; i < nParms; ++i) {
        *samples.GetAt(i) = received[i];
        CParmData* pData = GetParmData(i);
        if (pData == nullptr || received[i].GetTime() <= LatestTimeOf(*pData)) {
            bAllNewer = FALSE;
            continue;
        }
        pData->AppendSample(received[i], TRUE);
    }
    if (!bAllNewer) {
        GetDebugObj().DiagLine("Fail received new data.");
        return FALSE;
    }
    if (pContext->IsPollNLog())
        return logSampleSet(pContext, samples);
    return TRUE;
}
