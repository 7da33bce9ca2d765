#pragma once
// Shared set-up of the imported-file reader tests: a fixed time zone for
// the length of a test and times written out as calendar fields.

#include "tests/core/ScopedTimeZone.h"

#include <ctime>

// Seconds since 1970 of a UTC calendar time.
inline long long UtcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    struct tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return static_cast<long long>(::timegm(&fields));
}

inline std::string FixturePath(const char* relative)
{
    return std::string(QUORIX_FIXTURES_DIR) + "/" + relative;
}
