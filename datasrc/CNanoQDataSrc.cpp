#include "datasrc/CNanoQDataSrc.h"

#include "model/CBaseDevConfig.h"

IMPLEMENT_SERIAL(CNanoQDataSrc, CBaseDataSrc, 1)

namespace {

// What the first due time waits beyond the device's log interval.
constexpr int kLoggedMarginSeconds = 60;

} // namespace

void CNanoQDataSrc::setSampleInterval(int nSeconds)
{
    const CBaseDevConfig* pConfig = GetDevConfig();
    const int nLogInterval = pConfig != nullptr ? pConfig->GetLogInterval() : 0;
    SetSampleIntervalWithMargin(nSeconds, nLogInterval + kLoggedMarginSeconds);
}
