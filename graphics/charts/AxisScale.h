#pragma once
// The value-axis scaling shared by the report graph data and the raster
// report graph: the rounded scale (the range widened to whole units of the
// series' last digit, with a step of about a third of the range and 2, 4, 8,
// 16 or 32 intervals) and the plain four-division scale.
//
// A range that is not a pair of finite numbers (NaN or infinite values in the
// data) has no scale: it gets the range of a series without points, 0.0 down
// to -3.0, so that nothing downstream turns an infinity into pixels.

#include <vector>

struct AxisScale {
    double low = 0.0;
    double high = 0.0;
    double step = 0.0;
    double halfStep = 0.0;
    int intervals = 0;
    // The step fell back to one unit of the last digit (range below three units).
    bool unitStep = false;
    // Tick values low + k * step, k = 0 ... intervals (the last one is the high).
    std::vector<double> ticks;
};

// The largest interval count of the rounded scale.
constexpr int MaxRoundedIntervals = 32;

// Rounded scaling of lo ... hi to nDecimals digits after the point (a negative
// count rounds to tens, hundreds, ...).
AxisScale RoundedAxisScale(double hi, double lo, int nDecimals);

// Four divisions from lo to hi (hi = lo + 4 when hi is not above lo).
AxisScale FourDivisionScale(double hi, double lo);

// The range a series without points gets: 0.0 (maximum) down to -3.0.
constexpr double EmptySeriesMax = 0.0;
constexpr double EmptySeriesMin = -3.0;

// True when both ends are finite numbers.
bool IsFiniteRange(double hi, double lo);
