#include "project/CScheduleTimeout.h"

#include "datasrc/ScheduleClock.h"

void CScheduleTimeout::Start(DWORD dwTimeoutMs)
{
    const __time64_t seconds = (static_cast<__time64_t>(dwTimeoutMs) + 999) / 1000;
    m_deadline = CTime(GetScheduleTime().GetTime() + seconds);
}

BOOL CScheduleTimeout::IsExpired() const
{
    return GetScheduleTime() >= m_deadline;
}
