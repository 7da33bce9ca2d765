#include "drivers/instruments/hydro/CNTWCGaugeParmSrc.h"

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
