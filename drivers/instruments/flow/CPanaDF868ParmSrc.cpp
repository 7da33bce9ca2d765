#include "drivers/instruments/flow/CPanaDF868ParmSrc.h"

IMPLEMENT_SERIAL(CPanaDF868ParmSrc, CBaseParmSrc, 1)

void CPanaDF868ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion); // one layout so far
    m_Map.Serialize(ar);
    GetConfig().Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}
