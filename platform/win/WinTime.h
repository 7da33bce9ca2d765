#pragma once
// Tick counts, pauses and the performance counter of Win32.

#include "platform/afx/AfxTypes.h"

// Milliseconds since the system started, suspended time included, as a
// 32-bit count that wraps to 0 after about 49.7 days, as on Windows: time-out
// code computes differences modulo 2^32 and must keep working across the wrap.
DWORD GetTickCount();

// The same count without the wrap.
ULONGLONG GetTickCount64();

// Blocks the calling thread for ms milliseconds (INFINITE: for ever). It
// dispatches nothing; waits that must keep the windows alive go through the
// message pump instead. Sleep(0) gives up the rest of the time slice.
void Sleep(DWORD ms);

union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
    LONGLONG QuadPart;
};

// A monotonic count of nanoseconds (frequency 10^9 per second).
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
