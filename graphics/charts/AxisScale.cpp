#include "graphics/charts/AxisScale.h"

#include <algorithm>
#include <cmath>

namespace {

// The interval count raised to the next size of the row 2, 4, 8, 16, 32.
int RaiseToRow(int k)
{
    for (int size = 2; size < MaxRoundedIntervals; size *= 2) {
        if (k <= size)
            return size;
    }
    return MaxRoundedIntervals;
}

AxisScale EmptyRangeScale()
{
    return FourDivisionScale(EmptySeriesMax, EmptySeriesMin);
}

}  // namespace

bool IsFiniteRange(double hi, double lo)
{
    return std::isfinite(hi) && std::isfinite(lo) && std::isfinite(hi - lo);
}

AxisScale RoundedAxisScale(double hi, double lo, int nDecimals)
{
    if (!IsFiniteRange(hi, lo))
        return EmptyRangeScale();
    const double f = std::pow(10.0, nDecimals);
    // Whole numbers are kept as doubles: a value beyond the int range stays a
    // value instead of wrapping.
    double newLow = std::trunc(std::floor(f * lo)) / f;
    double newHigh = std::trunc(std::ceil(f * hi + 1.0 / f)) / f;
    if (newHigh == newLow) {
        newHigh = newLow + 2.0;
        newLow = newLow - 2.0;
    }
    AxisScale scale;
    scale.step = std::trunc(f * (hi - lo) / 3.0) / f;
    scale.halfStep = scale.step / 2.0;
    if (scale.step == 0.0) {
        scale.halfStep = 0.5 / f;
        scale.step = 1.0 / f;
        scale.unitStep = true;
    }
    if (!IsFiniteRange(newHigh, newLow) || !std::isfinite(scale.step))
        return EmptyRangeScale();

    scale.low = newLow;
    scale.high = newHigh;
    int k = 0;
    while (k < MaxRoundedIntervals && newLow + k * scale.step < newHigh)
        ++k;
    scale.intervals = RaiseToRow(k);
    for (int i = 0; i <= scale.intervals; ++i)
        scale.ticks.push_back(newLow + i * scale.step);
    if (scale.ticks.back() > newLow)
        scale.high = scale.ticks.back();
    return scale;
}

AxisScale FourDivisionScale(double hi, double lo)
{
    if (!IsFiniteRange(hi, lo))
        return EmptyRangeScale();
    if (hi <= lo)
        hi = lo + 4.0;
    AxisScale scale;
    scale.low = lo;
    scale.high = hi;
    scale.step = (hi - lo) / 4.0;
    scale.halfStep = scale.step / 2.0;
    scale.intervals = 4;
    for (int k = 0; k <= 4; ++k)
        scale.ticks.push_back(std::min(lo + k * scale.step, hi));
    return scale;
}
