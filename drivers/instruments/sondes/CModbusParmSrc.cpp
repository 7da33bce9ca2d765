#include "drivers/instruments/sondes/CModbusParmSrc.h"

IMPLEMENT_SERIAL(CModbusParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSimModbusParmSrc, CModbusParmSrc, 1)

namespace {

constexpr int kModbusFirstWithLists = 2;

} // namespace

void CModbusParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    if (ar.IsStoring() || nVersion >= kModbusFirstWithLists) {
        GetConfig().Serialize(ar);
        m_Map.Serialize(ar);
    }
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CSimModbusParmSrc::Serialize(CArchive& ar)
{
    CModbusParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
