#include "drivers/instruments/lab/CLabResultParmSrc.h"

IMPLEMENT_SERIAL(CInficonParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSentexParmSrc, CBaseParmSrc, 1)

namespace {

constexpr int kRecordVersion = 2;
constexpr int kLabResultFirstWithConfig = 2;

} // namespace

void SerializeLabResultRecord(CBaseParmSrc& source, CArchive& ar, CDeviceParmMap& map, CLabResultConfig& config)
{
    source.CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    map.Serialize(ar);
    if (!ar.IsStoring())
        source.createLogQueues(map.m_DevNIDs.GetSize(), kParmLogQueueCapacity);
    if (ar.IsStoring() || nVersion >= kLabResultFirstWithConfig)
        config.Serialize(ar);
}
