#include "reports/model/CLocalClock.h"

namespace {

constexpr long long kHourSeconds = 3600;
constexpr long long kDaySeconds = 86400;

} // namespace

long CLocalClock::LookUp(time_t t)
{
    struct tm local {};
    return ::localtime_r(&t, &local) != nullptr ? local.tm_gmtoff : 0;
}

// The hour right after the period needs one look-up, at its end: the
// period's last second already gave the offset just before its start.
long CLocalClock::OffsetOutsidePeriod(time_t t)
{
    const time_t hour = static_cast<time_t>(FloorDiv(t, kHourSeconds) * kHourSeconds);
    const time_t hourEnd = hour + static_cast<time_t>(kHourSeconds);
    const bool bFollows = m_periodEnd > m_periodStart && hour == m_periodEnd;
    const long first = bFollows ? m_offset : LookUp(hour);
    if (first != LookUp(hourEnd - 1))
        return LookUp(t);
    if (!bFollows)
        m_periodStart = hour;
    m_periodEnd = hourEnd;
    m_offset = first;
    return first;
}

long long CLocalClock::LocalDay(time_t t)
{
    return FloorDiv(LocalSeconds(t), kDaySeconds);
}

// Days to civil date in the proleptic Gregorian calendar (the algorithm
// of H. Hinnant's date library, "civil_from_days").
void CLocalClock::CivilDate(long long day, int& year, int& month, int& dayOfMonth)
{
    const long long z = day + 719468;
    const long long era = FloorDiv(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}
