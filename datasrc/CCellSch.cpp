#include "datasrc/CCellSch.h"

#include "datasrc/LocalWallTime.h"
#include "datasrc/ScheduleClock.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CCellSch, CObject, 1)

CCellSch::CCellSch() = default;

BOOL CCellSch::IsPowerOn() const
{
    return IsPowerOnAt(GetScheduleTime());
}

BOOL CCellSch::IsPowerOnAt(CTime now) const
{
    if (m_nMode == kModeAlwaysOn)
        return TRUE;
    const long long s = WallSecondsOfDay(WallTimeOf(now.GetTime()));
    if (m_nMode == kModeWindows)
        return IsInWindow(s);
    if (m_nMode == kModePeriodic)
        return IsInPeriodOnTime(s);
    return FALSE;
}

BOOL CCellSch::IsInWindow(long long s) const
{
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        const long long start = m_starts[i];
        if (start == kEmptyStart)
            return FALSE;
        if (start <= s && s < start + m_durations[i])
            return TRUE;
    }
    return FALSE;
}

BOOL CCellSch::IsInPeriodOnTime(long long s) const
{
    const long long period = m_starts[0];
    if (period == 0)
        return FALSE;
    const long long begin = period * (s / period);
    return begin <= s && s < begin + m_durations[0];
}

void CCellSch::Copy(const CCellSch& other)
{
    m_nMode = other.m_nMode;
    m_starts = other.m_starts;
    m_durations = other.m_durations;
    m_nExtra = other.m_nExtra;
}

BOOL CCellSch::IsEqual(const CCellSch& other) const
{
    for (std::size_t i = 0; i < m_starts.size(); ++i) {
        if (m_durations[i] != other.m_durations[i])
            return FALSE;
        if (m_durations[i] != 0 && m_starts[i] != other.m_starts[i])
            return FALSE;
    }
    return m_nMode == other.m_nMode;
}

void CCellSch::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << kWindowCount;
    for (std::size_t i = 0; i < m_starts.size(); ++i)
        ar << m_starts[i] << m_durations[i];
    ar << m_nExtra << m_nMode;
}

// Read into a copy, so that a refused or short record leaves this one as it
// was.
void CCellSch::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > Version)
        AfxThrowArchiveException(CArchiveException::badSchema, "CCellSch: unknown record version");
    CCellSch loaded;
    loaded.Copy(*this);
    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "CCellSch: negative count of windows");
    for (int i = 0; i < nCount; ++i) {
        int nStart = 0;
        int nDuration = 0;
        ar >> nStart >> nDuration;
        if (i < kWindowCount)
            loaded.SetWindow(i, nStart, nDuration);
    }
    if (nVersion >= 2)
        ar >> loaded.m_nExtra;
    if (nVersion >= 3)
        ar >> loaded.m_nMode;
    else
        loaded.m_nMode = kModeWindows;
    Copy(loaded);
}
