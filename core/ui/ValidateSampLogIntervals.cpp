#include "core/ui/ValidateSampLogIntervals.h"

#include "platform/ui/AfxMessageBox.h"

namespace {

// The shortest interval the loggers run.
constexpr long kMinSampLogIntervalSec = 10;

const char* SampLogIntervalRefusal(long nSampleSec, long nLogSec)
{
    if (nSampleSec != 0 && (nLogSec < nSampleSec || nLogSec % nSampleSec != 0))
        return "Log interval must be multiple of sample interval.";
    if ((nSampleSec != 0 && nSampleSec < kMinSampLogIntervalSec) ||
        (nLogSec != 0 && nLogSec < kMinSampLogIntervalSec))
        return "Log and sample interval must be greater than 10 seconds.";
    if ((nSampleSec == 0) != (nLogSec == 0))
        return "Both log and sample intervals must be 0.";
    return nullptr;
}

} // namespace

BOOL ValidateSampLogIntervals(long nSampleSec, long nLogSec)
{
    const char* refusal = SampLogIntervalRefusal(nSampleSec, nLogSec);
    if (refusal == nullptr)
        return TRUE;
    AfxMessageBox(refusal, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
