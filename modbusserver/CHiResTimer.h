#pragma once
// A time-out measured on a high-resolution monotonic counter: the gaps
// between the bytes of a Modbus RTU frame are tens of milliseconds, too fine
// for the tick count. The counter can be replaced (a fuzzing harness steps
// a clock of its own instead of waiting).

#include "platform/afx/AfxTypes.h"

class CHiResTimer {
public:
    // The counter's current value, false when it cannot be read.
    using CounterFn = bool (*)(LONGLONG& value);

    // Counts nanoseconds of CLOCK_MONOTONIC.
    CHiResTimer();
    // A counter of frequency counts per second.
    CHiResTimer(CounterFn pfnCounter, LONGLONG frequency);

    // Starts a time-out of the given microseconds from now; the start is 0
    // when the counter cannot be read.
    void Start(LONGLONG microseconds);
    // 1 once more than the time-out has passed since Start; 0 before, and
    // 0 when the counter cannot be read.
    int IsExpired() const;
    // Microseconds left until the time-out passes (0 once it has passed).
    LONGLONG MicrosecondsLeft() const;

    static bool ReadMonotonicNs(LONGLONG& value);

private:
    CounterFn m_pfnCounter;
    LONGLONG m_frequency = 0;
    LONGLONG m_timeout = 0;
    LONGLONG m_start = 0;
};
