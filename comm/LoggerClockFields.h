#pragma once
// The maker's loggers keep their clocks on local wall-clock time and tell
// it as calendar fields. This turns such fields into the instant they stand
// for, the same way every time: fields that occur twice (the hour repeated
// when the clocks go back) give the earlier instant; fields that never
// occur (the hour skipped when they go forward) are read with the offset in
// force before the change.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

// FALSE when the fields do not name a time of the calendar.
BOOL LocalClockFieldsToTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, CTime& out);
// The same reading done the slow way, by mktime and localtime for these
// fields alone; the fast form above keeps the zone offset of a span of
// hours and must agree with it.
BOOL LocalClockFieldsToTimeExact(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, CTime& out);
