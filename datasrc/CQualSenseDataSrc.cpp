#include "datasrc/CQualSenseDataSrc.h"

#include "model/CBaseDevConfig.h"

IMPLEMENT_SERIAL(CQualSenseDataSrc, CBaseDataSrc, 1)

namespace {

constexpr int kMarginSeconds = 60;

} // namespace

void CQualSenseDataSrc::setSampleInterval(int nSeconds)
{
    const CBaseDevConfig* pConfig = GetDevConfig();
    const int nLogInterval = pConfig != nullptr ? pConfig->GetLogInterval() : 0;
    SetSampleIntervalWithMargin(nSeconds, nLogInterval + kMarginSeconds);
}
