#include "drivers/instruments/sondes/CZAPSParmSrc.h"

IMPLEMENT_SERIAL(CZAPSConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CZAPSParmSrc, CBaseParmSrc, 1)

void CZAPSConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    if (ar.IsStoring())
        ar << m_nSpare << m_nLogInterval << m_bLoggerAttached;
    else
        ar >> m_nSpare >> m_nLogInterval >> m_bLoggerAttached;
}

void CZAPSParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
