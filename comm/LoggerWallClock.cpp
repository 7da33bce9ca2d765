#include "comm/LoggerWallClock.h"

#include "comm/LoggerClockFields.h"

#include <ctime>

BOOL LoggerStampToLocalTime(long nStamp, CTime& out)
{
    if (nStamp < 0)
        return FALSE;
    const time_t stamp = nStamp;
    struct tm fields {};
    if (gmtime_r(&stamp, &fields) == nullptr)
        return FALSE;
    // The stamp's UTC breakdown is the logger's local calendar reading.
    return LocalClockFieldsToTime(fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday, fields.tm_hour,
                                  fields.tm_min, fields.tm_sec, out);
}
