#pragma once
// The one check of a logger's sample and log intervals (seconds) before
// they are written or queued. Refuses, with a message box and in this
// order: a non-zero sample interval that the log interval is smaller than
// or not a multiple of; a non-zero interval below 10 seconds; exactly one
// of the two 0 (a logger logs with both or with neither). TRUE when the
// pair may go to the logger.

#include "platform/afx/AfxTypes.h"

BOOL ValidateSampLogIntervals(long nSampleSec, long nLogSec);
