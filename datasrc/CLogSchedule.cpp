#include "datasrc/CLogSchedule.h"

#include "platform/afx/CArchive.h"

namespace {
constexpr int kScheduleVersion = 1;
}

CTime CLogSchedule::FirstLogTime(LONG interval, CTime now)
{
    const CTime midnight(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    if (interval <= 0)
        return midnight;
    const long long secondOfDay = now.GetTime() - midnight.GetTime();
    if (secondOfDay == 0)
        return CTime(midnight.GetTime() - interval);
    return CTime(midnight.GetTime() + ((secondOfDay - 1) / interval) * interval);
}

void CLogSchedule::SetInterval(LONG seconds, CTime now)
{
    m_nKind = seconds > 0 ? kKindInterval : kKindOff;
    m_nPeriod = seconds > 0 ? seconds : 0;
    m_start = FirstLogTime(m_nPeriod, now);
    CalcNextTime(now);
}

// The first start + k periods later than now.
void CLogSchedule::CalcNextTime(CTime now)
{
    if (m_nKind == kKindOff || m_nPeriod <= 0) {
        m_next = CTime();
        return;
    }
    const long long elapsed = now.GetTime() - m_start.GetTime();
    const long long periods = elapsed < 0 ? 0 : elapsed / m_nPeriod + 1;
    m_next = CTime(m_start.GetTime() + periods * m_nPeriod);
}

BOOL CLogSchedule::IsDue(CTime now) const
{
    return m_nKind != kKindOff && now.GetTime() >= m_next.GetTime();
}

void CLogSchedule::AdvanceFromDue(CTime now)
{
    m_start = m_next;
    CalcNextTime(now);
}

void CLogSchedule::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kScheduleVersion << m_nKind << static_cast<int>(m_nPeriod) << static_cast<int>(m_start.GetTime())
           << static_cast<int>(m_next.GetTime());
        return;
    }
    int version = 0;
    int period = 0;
    int start = 0;
    int next = 0;
    ar >> version >> m_nKind >> period >> start >> next;
    m_nPeriod = period;
    m_start = CTime(static_cast<__time64_t>(start));
    m_next = CTime(static_cast<__time64_t>(next));
}
