#include "comm/LoggerClockFields.h"

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// mktime of the fields under one daylight-saving assumption, and whether
// that instant breaks down into the same fields again. mktime alone, left
// to guess (-1), may pick either instant of a repeated hour.
bool TryFields(const struct tm& fields, int nDST, time_t& out)
{
    struct tm t = fields;
    t.tm_isdst = nDST;
    out = std::mktime(&t);
    if (out == static_cast<time_t>(-1))
        return false;
    struct tm back {};
    if (localtime_r(&out, &back) == nullptr)
        return false;
    return back.tm_year == fields.tm_year && back.tm_mon == fields.tm_mon && back.tm_mday == fields.tm_mday
           && back.tm_hour == fields.tm_hour && back.tm_min == fields.tm_min && back.tm_sec == fields.tm_sec;
}

} // namespace

namespace {

// The slow, exact reading of the fields: mktime under both daylight-saving
// assumptions, each checked by localtime.
bool ExactFieldsToTime(const struct tm& fields, time_t& local)
{
    time_t standard = -1;
    time_t daylight = -1;
    const bool bStandard = TryFields(fields, 0, standard);
    const bool bDaylight = TryFields(fields, 1, daylight);
    local = -1;
    if (bStandard && bDaylight)
        local = standard < daylight ? standard : daylight;
    else if (bStandard)
        local = standard;
    else if (bDaylight)
        local = daylight;
    else if (standard != -1 && daylight != -1)
        local = standard > daylight ? standard : daylight;
    return local != static_cast<time_t>(-1);
}

bool ExactSecondsToTime(time_t wall, time_t& local)
{
    struct tm fields {};
    if (gmtime_r(&wall, &fields) == nullptr)
        return false;
    return ExactFieldsToTime(fields, local);
}

bool IsLeap(long nYear) { return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0; }

// Seconds of the wall-clock fields counted as if they were UTC, when they
// name a time of the calendar (no 31 February, no second 60).
bool WallSeconds(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, time_t& wall)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nHour < 0 || nHour > 23 || nMin < 0 || nMin > 59 || nSec < 0
        || nSec > 59)
        return false;
    const int nMonthDays = kDays[nMonth - 1] + (nMonth == 2 && IsLeap(nYear) ? 1 : 0);
    if (nDay > nMonthDays)
        return false;
    // Days from the civil date (proleptic Gregorian), 1970-01-01 = 0.
    const long y = static_cast<long>(nYear) - (nMonth <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (nMonth + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + nDay - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    wall = static_cast<time_t>(days * 86400 + nHour * 3600L + nMin * 60L + nSec);
    return true;
}

// Zone offsets stay put for months: a wall-clock span of a few hours either
// reads with one offset throughout or holds a change. A span whose first
// and last seconds read exactly that far apart has no change inside (a
// change moves the reading off that line and never back), so every second
// of it reads with the first second's offset.
constexpr time_t kSpanSeconds = 6 * 3600;

struct SpanCache {
    std::string zone;
    time_t nSpan = 0;
    bool bValid = false;
    bool bUniform = false;
    time_t offset = 0; // instant minus wall-clock seconds
};

time_t FloorDiv(time_t a, time_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

bool CachedWallToTime(time_t wall, time_t& local)
{
    thread_local SpanCache cache;
    // mktime follows a change of TZ at once; so does the cache.
    const char* pZone = std::getenv("TZ");
    const std::string zone = pZone != nullptr ? std::string("=") + pZone : std::string();
    const time_t nSpan = FloorDiv(wall, kSpanSeconds);
    if (!cache.bValid || cache.nSpan != nSpan || cache.zone != zone) {
        const time_t first = nSpan * kSpanSeconds;
        const time_t last = first + kSpanSeconds - 1;
        time_t firstLocal = -1;
        time_t lastLocal = -1;
        const bool bFirst = ExactSecondsToTime(first, firstLocal);
        const bool bLast = ExactSecondsToTime(last, lastLocal);
        cache.zone = zone;
        cache.nSpan = nSpan;
        cache.bUniform = bFirst && bLast && lastLocal - firstLocal == last - first;
        cache.offset = firstLocal - first;
        cache.bValid = true;
    }
    if (cache.bUniform) {
        local = wall + cache.offset;
        return true;
    }
    return ExactSecondsToTime(wall, local);
}

// The fields read by one of the converters above, as a CTime.
BOOL FieldsToCTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, bool (*pConvert)(time_t, time_t&),
                   CTime& out)
{
    time_t wall = 0;
    time_t local = -1;
    if (!WallSeconds(nYear, nMonth, nDay, nHour, nMin, nSec, wall) || !pConvert(wall, local))
        return FALSE;
    const CTime time(static_cast<__time64_t>(local));
    if (time.GetTime() < 0)
        return FALSE;
    out = time;
    return TRUE;
}

} // namespace

BOOL LocalClockFieldsToTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, CTime& out)
{
    return FieldsToCTime(nYear, nMonth, nDay, nHour, nMin, nSec, CachedWallToTime, out);
}

BOOL LocalClockFieldsToTimeExact(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, CTime& out)
{
    return FieldsToCTime(nYear, nMonth, nDay, nHour, nMin, nSec, ExactSecondsToTime, out);
}
