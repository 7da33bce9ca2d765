#include "drivers/instruments/sondes/C6000ParmSrc.h"

IMPLEMENT_SERIAL(C6000ParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kFirstWithConfig = 2;

} // namespace

void C6000ParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
    if (ar.IsStoring() || nVersion >= kFirstWithConfig)
        GetConfig().Serialize(ar);
}
