#include "drivers/instruments/weather/CMAWSParmSrc.h"

IMPLEMENT_SERIAL(CMAWSParmSrc, CBaseParmSrc, 1)
IMPLEMENT_SERIAL(CSimMAWSParmSrc, CMAWSParmSrc, 1)

namespace {

constexpr int kFirstWithSettings = 2;
constexpr int kMAWSFirstWithConfig = 3;

} // namespace

void CMAWSParmSrc::Serialize(CArchive& ar)
{
    CBaseParmSrc::Serialize(ar);
    const int nVersion = SerializeRecordVersion(ar, kRecordVersion);
    m_Map.Serialize(ar);
    CMAWSConfig& config = GetConfig();
    if (ar.IsStoring() || nVersion >= kMAWSFirstWithConfig) {
        config.Serialize(ar);
    } else if (nVersion >= kFirstWithSettings) {
        config.SerializeSettings(ar);
        config.m_dwFlags |= CMAWSConfig::kFlagValid;
    }
    if (!ar.IsStoring())
        createLogQueues(GetParmDataCount(), kParmLogQueueCapacity);
}

void CSimMAWSParmSrc::Serialize(CArchive& ar)
{
    CMAWSParmSrc::Serialize(ar);
    SerializeRecordVersion(ar, kRecordVersion);
}
