#include "modbusserver/CHiResTimer.h"

#include <time.h>

namespace {

constexpr LONGLONG kNsPerSecond = 1000000000LL;
constexpr LONGLONG kUsPerSecond = 1000000LL;

} // namespace

bool CHiResTimer::ReadMonotonicNs(LONGLONG& value)
{
    timespec now{};
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return false;
    value = static_cast<LONGLONG>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
    return true;
}

CHiResTimer::CHiResTimer() : m_pfnCounter(&ReadMonotonicNs), m_frequency(kNsPerSecond) {}

CHiResTimer::CHiResTimer(CounterFn pfnCounter, LONGLONG frequency)
    : m_pfnCounter(pfnCounter != nullptr ? pfnCounter : &ReadMonotonicNs),
      m_frequency(pfnCounter != nullptr ? frequency : kNsPerSecond)
{
}

void CHiResTimer::Start(LONGLONG microseconds)
{
    // Time-outs are at most seconds and frequencies at most GHz: the product
    // stays far inside 64 bits.
    m_timeout = microseconds * m_frequency / kUsPerSecond;
    LONGLONG now = 0;
    m_start = m_pfnCounter(now) ? now : 0;
}

int CHiResTimer::IsExpired() const
{
    LONGLONG now = 0;
    if (!m_pfnCounter(now))
        return 0;
    return now - m_start > m_timeout ? 1 : 0;
}

LONGLONG CHiResTimer::MicrosecondsLeft() const
{
    LONGLONG now = 0;
    if (!m_pfnCounter(now) || m_frequency <= 0)
        return 0;
    const LONGLONG left = m_timeout - (now - m_start);
    return left > 0 ? left * kUsPerSecond / m_frequency : 0;
}
