#include "drivers/instruments/sondes/CInsituParmSrc.h"

IMPLEMENT_SERIAL(CInsituConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CInsituParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CTroll9000ParmSrc, CInsituParmSrc, 1)

void CInsituConfig::Serialize(CArchive& ar)
{
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    int* const fields[] = {&m_nSetting, &m_nLogInterval, &m_bLoggerAttached, &m_Ports[0],  &m_Ports[1],  &m_Ports[2],
                           &m_Ports[3], &m_bTemperature, &m_bPressure,       &m_bBarometer, &m_bTurbidity};
    for (int* pField : fields) {
        if (ar.IsStoring())
            ar << *pField;
        else
            ar >> *pField;
    }
}

void CInsituParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CTroll9000ParmSrc::Serialize(CArchive& ar)
{
    CInsituParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
