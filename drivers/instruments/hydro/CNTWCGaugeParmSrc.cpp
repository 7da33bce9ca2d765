#include "drivers/instruments/hydro/CNTWCGaugeParmSrc.h"

#include "drivers/instruments/base/MappedPoll.h"
#include "drivers/base/ParmSrcRecord.h"

#include "core/CDebugObj.h"
#include "model/CCreateDevContext.h"

#include <cstring>

IMPLEMENT_SERIAL(CNTWCGaugeConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CNTWCGaugeParmSrc, CBaseParmSrc, 1)

void CNTWCGaugeConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    if (ar.IsStoring())
        ar << m_bValid << m_nLogInterval;
    else
        ar >> m_bValid >> m_nLogInterval;
}

void CNTWCGaugeParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    GetConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

BOOL CNTWCGaugeParmSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (pContext != nullptr)
        pContext->m_ParmProps.RemoveAll();
    if (GetLink() == nullptr) {
        GetDebugObj().DebugMsgBox("CNTWCGaugeParmSrc::detectDeviceParmList() - NULL PORT.");
        return FALSE;
    }
    nids.RemoveAll();
    nids.Add(kGaugeNID);
    GetConfig().SetConfigValid(TRUE);
    if (pContext != nullptr)
        buildParmPropList(pContext->m_ParmProps, nids);
    m_Map.m_DevNIDs.CDWordArray::Copy(nids);
    GetConfig().SetLoggerAttached(TRUE);
    createLogQueues(nids.GetSize(), kParmLogQueueCapacity);
    m_Map.m_ParmRefs.DeleteAll();
    return TRUE;
}

BOOL CNTWCGaugeParmSrc::PollNLogDevData(CInterogateDevContext* pContext)
{
    CCommNTWCGauge& link = *GetLink();
    return PollNLogMapped(*this, m_Map, pContext, kUnnamedPollTexts, [&link](CMappedReading& reading) {
        CDWordArray values;
        if (!link.RdGaugeAverage(values))
            return FALSE;
        for (int i = 0; i < values.GetSize(); ++i) {
            float fValue = 0.0F;
            const DWORD bits = values[i];
            std::memcpy(&fValue, &bits, sizeof(fValue));
            reading.values.push_back(fValue);
            reading.noData.push_back(false);
        }
        return TRUE;
    });
}
