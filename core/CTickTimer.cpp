#include "core/CTickTimer.h"

#include "platform/win/WinTime.h"

void CTickTimer::Start(DWORD dwTimeoutMs)
{
    StartAt(dwTimeoutMs, GetTickCount());
}

void CTickTimer::Restart()
{
    StartAt(m_dwTimeout, GetTickCount());
}

bool CTickTimer::IsExpired() const
{
    return IsExpiredAt(GetTickCount());
}

DWORD CTickTimer::GetRemaining() const
{
    return GetRemainingAt(GetTickCount());
}

void CTickTimer::StartAt(DWORD dwTimeoutMs, DWORD dwNowTick)
{
    m_dwTimeout = dwTimeoutMs;
    m_dwStart = dwNowTick;
    m_dwStartComplement = ~dwNowTick;
}

DWORD CTickTimer::GetElapsedAt(DWORD dwNowTick) const
{
    if (dwNowTick >= m_dwStart)
        return dwNowTick - m_dwStart;
    // The count wrapped past 2^32 since the start: now + (2^32 - start),
    // where 2^32 - start is ~start + 1.
    return dwNowTick + m_dwStartComplement + 1;
}

bool CTickTimer::IsExpiredAt(DWORD dwNowTick) const
{
    return GetElapsedAt(dwNowTick) >= m_dwTimeout;
}

DWORD CTickTimer::GetRemainingAt(DWORD dwNowTick) const
{
    DWORD elapsed = GetElapsedAt(dwNowTick);
    return elapsed >= m_dwTimeout ? 0 : m_dwTimeout - elapsed;
}
