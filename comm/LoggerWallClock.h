#pragma once
// The Pelk logger keeps its clock on local wall-clock time: the seconds it
// stamps a record with, broken down as UTC, are the local calendar fields
// of the record. These turn such a stamp into the local time with those
// fields.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

// The local time whose calendar fields are those of the stamp's UTC
// breakdown. Fields that occur twice (the hour repeated when the clocks go
// back) give the earlier time; fields that never occur (the hour skipped
// when they go forward) are read with the offset in force before the
// change, which lands them as far after the change as they lie after its
// start. FALSE for a negative stamp or one that cannot be broken down.
BOOL LoggerStampToLocalTime(long nStamp, CTime& out);
