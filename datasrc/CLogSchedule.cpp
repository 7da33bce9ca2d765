#include "datasrc/CLogSchedule.h"

#include "platform/afx/CArchive.h"

namespace {
constexpr int kScheduleVersion = 1;
}

void CLogSchedule::SetSchedule(int nKind, int nPeriod)
{
    m_nKind = nPeriod > 0 ? nKind : kKindOff;
    m_nPeriod = nPeriod > 0 ? nPeriod : 0;
}

void CLogSchedule::SetInterval(LONG seconds, CTime now)
{
    SetSchedule(kKindFixedInterval, static_cast<int>(seconds));
    m_start = FirstScheduleTime(now, m_nPeriod);
    CalcNextTimeAfter(now, 0);
}

void CLogSchedule::CalcNextTime(int nOffsetSeconds)
{
    CalcNextTimeAfter(CTime::GetCurrentTime(), nOffsetSeconds);
}

void CLogSchedule::CalcNextTimeAfter(CTime now, int nOffsetSeconds)
{
    if (m_nKind == kKindOff || m_nPeriod <= 0) {
        m_next = CTime();
        return;
    }
    const long long elapsed = now.GetTime() - m_start.GetTime();
    const long long periods = elapsed < 0 ? 0 : elapsed / m_nPeriod + 1;
    m_next = CTime(m_start.GetTime() + periods * m_nPeriod + nOffsetSeconds);
}

BOOL CLogSchedule::IsDue(CTime now) const
{
    return m_nKind != kKindOff && now.GetTime() >= m_next.GetTime();
}

void CLogSchedule::AdvanceFromDue(CTime now)
{
    m_start = m_next;
    CalcNextTimeAfter(now, 0);
}

void CLogSchedule::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kScheduleVersion << m_nKind << m_nPeriod << static_cast<int>(m_start.GetTime())
           << static_cast<int>(m_next.GetTime());
        return;
    }
    int version = 0;
    int start = 0;
    int next = 0;
    ar >> version >> m_nKind >> m_nPeriod >> start >> next;
    m_start = CTime(static_cast<__time64_t>(start));
    m_next = CTime(static_cast<__time64_t>(next));
}
