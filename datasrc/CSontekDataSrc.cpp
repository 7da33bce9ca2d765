#include "datasrc/CSontekDataSrc.h"

IMPLEMENT_SERIAL(CSontekDataSrc, CBaseDataSrc, 1)
IMPLEMENT_SERIAL(CSontekADVDataSrc, CSontekDataSrc, 1)
IMPLEMENT_SERIAL(CSontekSWDataSrc, CSontekDataSrc, 1)

namespace {

constexpr int kSontekDataSrcMarginSeconds = 60;

} // namespace

int CSontekDataSrc::GetAveragingMargin() const
{
    const auto* pConfig = DYNAMIC_DOWNCAST(CSontekConfig, GetDevConfig());
    const int nAveraging = pConfig != nullptr ? pConfig->m_nAvgInterval : CSontekConfig::kDefaultAvgInterval;
    return nAveraging + kSontekDataSrcMarginSeconds;
}

void CSontekDataSrc::setSampleInterval(int nSeconds)
{
    SetSampleIntervalWithMargin(nSeconds, GetAveragingMargin());
}

BOOL CSontekSWDataSrc::detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext)
{
    if (!CBaseDataSrc::detectDeviceParmList(nids, pContext))
        return FALSE;
    SetInterrogateOffset(GetAveragingMargin());
    return TRUE;
}
