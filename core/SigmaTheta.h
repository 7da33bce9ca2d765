#pragma once
// Hourly standard deviation of wind direction (sigma theta) after Yamartino,
// from the report's export of one wind-direction column: four heading lines,
// then one line per sample such as "15/06/24 01:30 PM,123.4" (day/month/
// two-digit year, hour:minute, AM or PM, a comma and the direction).
//
// Hours are clock hours: hour j holds the samples whose time falls in the
// j-th clock hour counted from the hour of the earliest sample, so a gap in
// the data leaves its hours empty (-1.0) instead of shifting every later
// hour, and the hour count covers every clock hour up to the latest sample.

#include "platform/afx/AfxTypes.h"

#include <array>
#include <cstdint>
#include <vector>

class SigmaTheta {
public:
    SigmaTheta() = default;
    explicit SigmaTheta(LPCTSTR path) { LoadFile(path); }
    virtual ~SigmaTheta() = default;

    // Replaces the samples by those of the file. Lines whose date or time
    // cannot be read are skipped, and counted in one log-file entry; a file
    // of fewer than five lines gives no samples. FALSE when the file cannot
    // be opened.
    BOOL LoadFile(LPCTSTR path);

    // The number of clock hours from the earliest sample's to the latest's,
    // both included; 0 without samples.
    int GetHourCount() const { return m_nHourCount; }

    // Longer spans come from a mistyped year (2204 for 2024), not from a
    // report's export; the hourly values are refused rather than computed
    // over centuries of empty hours.
    static constexpr int kMaxHours = 20 * 366 * 24;

    // Fills out[0..hours-1], one value per clock hour (degrees; -1.0 for an
    // hour without a valid direction). false when hours is 0, is not the
    // hour count, or is more than kMaxHours (logged).
    bool ComputeHourly(double* out, int hours) const;

    int GetSampleCount() const { return static_cast<int>(m_times.size()); }
    int GetInvalidCount() const { return m_nInvalidCount; }
    int GetSkippedLineCount() const { return m_nSkippedLines; }

    // sigma = asin(eps) * (1 + (2 / sqrt(3) - 1) * eps^3), radians.
    static double Yamartino(double eps);

private:
    // The value of one hour from its four quarter-hour sub-periods.
    static double ComputeHour(const std::array<std::vector<double>, 4>& quarters);

    std::vector<std::int64_t> m_times;  // seconds since 1970
    std::vector<double> m_directions;   // degrees; -1.0 when not valid
    int m_nHourCount = 0;
    int m_nInvalidCount = 0;
    int m_nSkippedLines = 0;
    std::int64_t m_firstHour = 0;       // clock hour of the earliest sample
};
