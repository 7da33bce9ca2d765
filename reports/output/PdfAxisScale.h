#pragma once
// The value scales of the PDF graphs' Y axes.
//
// The nice scale widens the data range to whole units of the series' last
// digit, takes a major interval of about a third of the range and lets the
// top reach 2, 4, 8, 16 or 32 intervals above the data minimum. The fixed
// scale runs from the minimum to the maximum in four (or the configured
// count of) intervals.
//
// A range that is not a pair of finite numbers, or one that leaves no
// usable interval, gets the scale of a series without samples (-3 to 0).

struct CPdfAxisScale {
    double bottom = 0.0;
    double top = 0.0;
    double major = 0.0;
    double minor = 0.0;
    // The check of the nice scale failed: the data lies more than ten times
    // beyond the rounded ends.
    bool illegal = false;
};

// The range of a series without samples.
constexpr double kPdfEmptyTraceMax = 0.0;
constexpr double kPdfEmptyTraceMin = -3.0;

// nFixedIntervals is the configured count of major intervals, 0 for automatic.
CPdfAxisScale FixedPdfAxisScale(double dMax, double dMin, int nFixedIntervals);
CPdfAxisScale NicePdfAxisScale(double dMax, double dMin, int nDecimals, int nFixedIntervals);
