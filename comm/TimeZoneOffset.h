#pragma once
// The PC's time-zone offset that logger clocks are set by and that the
// "TZOffsetSec" setting defaults to.

// Seconds west of UTC of the PC's standard time (daylight saving left out),
// as the C run time's zone rules give it; the sign of POSIX `timezone`.
long StandardTimeOffsetSec();
