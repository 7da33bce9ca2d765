#pragma once
// The logger time count: seconds since 1 March 1984 00:00 of the local
// wall clock. The loggers and the sonde's upload window count time this way.

#include "platform/afx/CTime.h"

#include <ctime>

// Days since 1 March 1984 of a calendar date, or -1. A year below 100 is
// two-digit (84..99 the 1900s, 0..83 the 2000s), 100..999 counts from 1900
// (a tm's year), larger values are full years. Months 1..12, days 1..31 and
// years 1985..2051 only; the month's length is not tested, so 31 February
// falls on the days after it.
long PelkDayNumber(int nMonth, int nDay, int nYear);

// The count of a date and time of day (years as PelkDayNumber takes them),
// or -1 when the date or a field of the time is out of range.
long PelkTimeFromFields(int nMonth, int nDay, int nYear, int nHour, int nMinute, int nSecond);

// The count of a tm's fields (tm_mon 0..11, tm_year since 1900).
long PelkTimeFromTm(const std::tm& fields);

// The count of a moment, broken down in local time; -1 when its year lies
// outside 1985..2051 (the range the count is defined for) or the moment
// cannot be broken down.
long TimeToPelkSecs(const CTime& time);

// Breaks a count down into calendar fields (seconds to years since 1900, as
// the C library's tm; the weekday and day of the year too). The count is
// the sonde's or logger's wall clock, so no time zone applies: tm_isdst is
// -1. Counts before 1 March 1984 give the dates before it.
std::tm* PelkSecsToTm(std::tm* pTm, long nSecs);
