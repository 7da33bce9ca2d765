#pragma once
// The logger time count: seconds since 1 March 1984 00:00 of the local
// wall clock. The loggers and the sonde's upload window count time this way.

#include "platform/afx/CTime.h"

// The count of a moment, broken down in local time; -1 when its year lies
// outside 1985..2051 (the range the count is defined for) or the moment
// cannot be broken down.
long TimeToPelkSecs(const CTime& time);
