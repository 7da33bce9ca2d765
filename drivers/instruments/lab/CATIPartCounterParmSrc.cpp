#include "drivers/instruments/lab/CATIPartCounterParmSrc.h"

IMPLEMENT_SERIAL(CATIPartCounterParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSimATIPartCounterParmSrc, CATIPartCounterParmSrc, 1)

void CATIPartCounterParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
}

void CSimATIPartCounterParmSrc::Serialize(CArchive& ar)
{
    CATIPartCounterParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
