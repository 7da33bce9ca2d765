#include "drivers/instruments/weather/CWXT510ParmSrc.h"

IMPLEMENT_SERIAL(CWXT510ParmSrc, CBaseParmSrc, 1)

void CWXT510ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    GetConfig().Serialize(ar);
    m_Map.Serialize(ar);
    m_FieldNames.Serialize(ar);
    m_UnitLetters.Serialize(ar);
}
