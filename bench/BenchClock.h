#pragma once
// The wall clock the benchmarks time their own phases with.

#include <chrono>

namespace benchclock {

using Clock = std::chrono::steady_clock;

// The seconds since the time point.
inline double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

} // namespace benchclock
