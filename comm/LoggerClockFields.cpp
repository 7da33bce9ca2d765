#include "comm/LoggerClockFields.h"

#include <ctime>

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

// Whether the fields name a day and time of the calendar at all (no
// 31 February): read as UTC they come back unchanged.
bool IsCalendarTime(const struct tm& fields)
{
    struct tm t = fields;
    const time_t utc = timegm(&t);
    struct tm back {};
    if (utc == static_cast<time_t>(-1) || gmtime_r(&utc, &back) == nullptr)
        return false;
    return back.tm_year == fields.tm_year && back.tm_mon == fields.tm_mon && back.tm_mday == fields.tm_mday
           && back.tm_hour == fields.tm_hour && back.tm_min == fields.tm_min && back.tm_sec == fields.tm_sec;
}

} // namespace

BOOL LocalClockFieldsToTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, CTime& out)
{
    struct tm fields {};
    fields.tm_year = nYear - 1900;
    fields.tm_mon = nMonth - 1;
    fields.tm_mday = nDay;
    fields.tm_hour = nHour;
    fields.tm_min = nMin;
    fields.tm_sec = nSec;
    if (!IsCalendarTime(fields))
        return FALSE;
    time_t standard = -1;
    time_t daylight = -1;
    const bool bStandard = TryFields(fields, 0, standard);
    const bool bDaylight = TryFields(fields, 1, daylight);
    time_t local = -1;
    if (bStandard && bDaylight)
        local = standard < daylight ? standard : daylight;
    else if (bStandard)
        local = standard;
    else if (bDaylight)
        local = daylight;
    else if (standard != -1 && daylight != -1)
        local = standard > daylight ? standard : daylight;
    if (local == static_cast<time_t>(-1))
        return FALSE;
    const CTime time(static_cast<__time64_t>(local));
    if (time.GetTime() < 0)
        return FALSE;
    out = time;
    return TRUE;
}
