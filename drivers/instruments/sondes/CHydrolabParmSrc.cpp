#include "drivers/instruments/sondes/CHydrolabParmSrc.h"

IMPLEMENT_SERIAL(CHydrolabParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CDataSondeParmSrc, CHydrolabParmSrc, 1)
IMPLEMENT_SERIAL(CH2OParmSrc, CHydrolabParmSrc, 1)

namespace {

constexpr int kHydrolabFirstWithLists = 2;

} // namespace

void CHydrolabParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    GetConfig().Serialize(ar);
    if (ar.IsStoring() || nVersion >= kHydrolabFirstWithLists)
        m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CDataSondeParmSrc::Serialize(CArchive& ar)
{
    CHydrolabParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}

void CH2OParmSrc::Serialize(CArchive& ar)
{
    CHydrolabParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
