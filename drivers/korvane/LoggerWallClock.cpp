#include "drivers/korvane/LoggerWallClock.h"

#include <ctime>

namespace {

// mktime of the fields under one daylight-saving assumption, and whether
// that time breaks down into the same fields again.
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
    return back.tm_year == fields.tm_year && back.tm_mon == fields.tm_mon && back.tm_mday == fields.tm_mday &&
           back.tm_hour == fields.tm_hour && back.tm_min == fields.tm_min && back.tm_sec == fields.tm_sec;
}

} // namespace

BOOL LoggerStampToLocalTime(long nStamp, CTime& out)
{
    if (nStamp < 0)
        return FALSE;
    const time_t stamp = nStamp;
    struct tm fields {};
    if (gmtime_r(&stamp, &fields) == nullptr)
        return FALSE;

    time_t standard = -1;
    time_t daylight = -1;
    const bool bStandard = TryFields(fields, 0, standard);
    const bool bDaylight = TryFields(fields, 1, daylight);
    time_t local = -1;
    if (bStandard && bDaylight)
        local = standard < daylight ? standard : daylight; // repeated hour: the first
    else if (bStandard)
        local = standard;
    else if (bDaylight)
        local = daylight;
    else if (standard != -1 && daylight != -1)
        local = standard > daylight ? standard : daylight; // skipped hour: the offset before the change
    else
        local = standard != -1 ? standard : daylight;
    if (local == static_cast<time_t>(-1))
        return FALSE;
    out = CTime(static_cast<__time64_t>(local));
    return out.GetTime() >= 0 ? TRUE : FALSE;
}
