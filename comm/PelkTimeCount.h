#pragma once
// The logger time count: seconds since 1 March 1984 00:00 of the local
// wall clock. The loggers and the sonde's upload window count time this way.

#include "platform/afx/CTime.h"

#include <ctime>

// The count of a moment, broken down in local time; -1 when its year lies
// outside 1985..2051 (the range the count is defined for) or the moment
// cannot be broken down.
long TimeToPelkSecs(const CTime& time);

// Breaks a count down into calendar fields (seconds to years since 1900, as
// the C library's tm; the weekday and day of the year too). The count is
// the sonde's or logger's wall clock, so no time zone applies: tm_isdst is
// -1. Counts before 1 March 1984 give the dates before it.
std::tm* PelkSecsToTm(std::tm* pTm, long nSecs);
