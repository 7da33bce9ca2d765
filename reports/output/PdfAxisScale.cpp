#include "reports/output/PdfAxisScale.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Digits beyond these make 10^n overflow or lose every digit of the data.
constexpr int kPdfScaleMaxDecimals = 12;
constexpr int kPdfScaleMinDecimals = -12;
// Interval counts the nice scale's top may reach, the last one standing for
// any larger count.
constexpr int kPdfNiceIntervalCounts[] = {2, 4, 8, 16, 32};

bool IsUsableScale(const CPdfAxisScale& scale)
{
    return std::isfinite(scale.bottom) && std::isfinite(scale.top) && std::isfinite(scale.major) &&
           scale.top > scale.bottom && scale.major > 0.0 && scale.minor > 0.0;
}

CPdfAxisScale EmptyTraceScale()
{
    return FixedPdfAxisScale(kPdfEmptyTraceMax, kPdfEmptyTraceMin, 0);
}

// The smallest count of major intervals above the minimum that reaches the
// maximum.
double IntervalsToReach(double dMax, double dMin, double dMajor)
{
    double k = std::max(0.0, std::ceil((dMax - dMin) / dMajor));
    // Beyond this a step of one no longer changes the product.
    if (k > 1.0e6)
        return k;
    // The division may round either way; settle on the exact smallest count.
    while (k > 0.0 && dMin + (k - 1.0) * dMajor >= dMax)
        k -= 1.0;
    while (dMin + k * dMajor < dMax)
        k += 1.0;
    return k;
}

double RaiseToNiceCount(double k)
{
    for (int count : kPdfNiceIntervalCounts) {
        if (count >= k)
            return count;
    }
    return kPdfNiceIntervalCounts[std::size(kPdfNiceIntervalCounts) - 1];
}

}  // namespace

CPdfAxisScale FixedPdfAxisScale(double dMax, double dMin, int nFixedIntervals)
{
    if (!std::isfinite(dMax) || !std::isfinite(dMin) || !std::isfinite(dMax - dMin))
        return FixedPdfAxisScale(kPdfEmptyTraceMax, kPdfEmptyTraceMin, nFixedIntervals);
    CPdfAxisScale scale;
    scale.top = dMax;
    scale.bottom = dMin;
    if (scale.top <= scale.bottom)
        scale.top = scale.bottom + 4.0;
    // A count below one would turn the axis upside down or divide by zero.
    const int n = nFixedIntervals >= 1 ? nFixedIntervals : 4;
    scale.major = (scale.top - scale.bottom) / n;
    scale.minor = scale.major / 2.0;
    // Ends so far apart or so large that their difference is lost.
    if (!IsUsableScale(scale))
        return EmptyTraceScale();
    return scale;
}

CPdfAxisScale NicePdfAxisScale(double dMax, double dMin, int nDecimals, int nFixedIntervals)
{
    if (!std::isfinite(dMax) || !std::isfinite(dMin) || !std::isfinite(dMax - dMin))
        return EmptyTraceScale();
    const double p = std::pow(10.0, std::clamp(nDecimals, kPdfScaleMinDecimals, kPdfScaleMaxDecimals));
    CPdfAxisScale scale;
    scale.bottom = std::floor(p * dMin) / p;
    scale.top = std::ceil(p * dMax + 1.0 / p) / p;
    if (scale.top == scale.bottom) {
        const double oldBottom = scale.bottom;
        scale.top = oldBottom + 2.0;
        scale.bottom = oldBottom - 2.0;
    }
    const double range = dMax - dMin;
    scale.major = std::trunc(p * range / 3.0) / p;
    scale.minor = scale.major / 2.0;
    if (scale.major == 0.0) {
        scale.minor = std::trunc(p * range / 8.0) / p;
        if (scale.minor == 0.0)
            scale.minor = 10.0 / p >= range ? 0.5 / p : 5.0 / p;
        scale.major = 2.0 * scale.minor;
    }
    if (scale.top != 0.0 && scale.bottom != 0.0 && (dMax / scale.top > 10.0 || dMin / scale.bottom > 10.0)) {
        scale.illegal = true;
        return scale;
    }
    if (nFixedIntervals >= 1) {
        scale.major = (scale.top - scale.bottom) / nFixedIntervals;
        scale.minor = scale.major / 2.0;
    } else {
        const double k = IntervalsToReach(dMax, dMin, scale.major);
        scale.top = dMin + std::max(k, RaiseToNiceCount(k)) * scale.major;
    }
    if (!IsUsableScale(scale))
        return EmptyTraceScale();
    return scale;
}
