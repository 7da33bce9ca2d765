#include "drivers/instruments/sondes/CSondeParmSrc.h"

IMPLEMENT_SERIAL(CSondeParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSimSondeParmSrc, CSondeParmSrc, 1)

namespace {

constexpr int kSondeFirstWithConfig = 2;
constexpr int kSondeFirstWithLists = 3;

} // namespace

void CSondeParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    if (nVersion >= kSondeFirstWithConfig)
        GetConfig().Serialize(ar);
    if (nVersion >= kSondeFirstWithLists)
        m_Map.Serialize(ar);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CSimSondeParmSrc::Serialize(CArchive& ar)
{
    CSondeParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
