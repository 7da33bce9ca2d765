#pragma once
// A graph's plot area on its page: x in days from the graph's start time,
// y in data values, mapped to page points.

#include <algorithm>
#include <cmath>

struct CPdfPlotDomain {
    static constexpr double kSecondsPerDay = 86400.0;

    // Page points of the lower-left corner and the size.
    float fLeft = 0.0f;
    float fBottom = 0.0f;
    float fWidth = 0.0f;
    float fHeight = 0.0f;
    // Seconds since 1970 at x = 0, and the days across the plot (positive).
    double dStart = 0.0;
    double dDays = 1.0;
    // Values at the bottom and the top edge (top above bottom).
    double dBottom = 0.0;
    double dTop = 1.0;

    double DaysOf(double seconds) const { return (seconds - dStart) / kSecondsPerDay; }
    float X(double days) const { return Points(fLeft + days / dDays * fWidth); }
    float Y(double value) const { return Points(fBottom + (value - dBottom) / (dTop - dBottom) * fHeight); }
    float Right() const { return fLeft + fWidth; }
    float Top() const { return fBottom + fHeight; }

private:
    // Far-off coordinates (data beyond the scale) are held near the page;
    // the plot is clipped to its area anyway.
    static float Points(double value)
    {
        if (!std::isfinite(value))
            return 0.0f;
        return static_cast<float>(std::clamp(value, -30000.0, 30000.0));
    }
};
