#pragma once
// Local calendar values of many moments close together, as a load meets
// them sample after sample, without asking the C library for each: its
// local-time conversion re-reads the time-zone setting on every call and
// costs more than reading the sample. The offset from UTC is kept for a
// period of whole UTC hours over which it is known not to change: an hour
// joins the period when the offset at its last second agrees with the
// offset at both ends of the hour before (for the period's first hour, at
// both of its own ends). In an hour with a change of offset every moment
// is looked up. A moment inside the period costs two comparisons.
//
// A clock belongs to one load: a change of the process's time zone is seen
// by the next new clock.

#include <ctime>

class CLocalClock {
public:
    static constexpr double kOleDateOf1970 = 25569.0;
    static constexpr int kSecondsADay = 86400;

    // Seconds east of UTC at t.
    long Offset(time_t t) { return t >= m_periodStart && t < m_periodEnd ? m_offset : OffsetOutsidePeriod(t); }
    // t on the local clock: seconds since 1970-01-01 00:00 local time.
    long long LocalSeconds(time_t t) { return static_cast<long long>(t) + Offset(t); }
    // t in days since 30 December 1899 on the local clock (an OLE date).
    double OleDate(time_t t) { return kOleDateOf1970 + static_cast<double>(LocalSeconds(t)) / kSecondsADay; }
    // Days since 1970-01-01 of t's local date.
    long long LocalDay(time_t t);
    // The local calendar date of a day number.
    static void CivilDate(long long day, int& year, int& month, int& dayOfMonth);

private:
    static long LookUp(time_t t);
    long OffsetOutsidePeriod(time_t t);

    // [m_periodStart, m_periodEnd): UTC hours of offset m_offset; empty at
    // first.
    time_t m_periodStart = 0;
    time_t m_periodEnd = 0;
    long m_offset = 0;
};

// Floor division and its remainder, for times before 1970 as well.
inline long long FloorDiv(long long a, long long b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
