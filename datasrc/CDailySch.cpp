#include "datasrc/CDailySch.h"

#include "datasrc/CNextSch.h"
#include "datasrc/ScheduleClock.h"

#include "core/CDebugObj.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CDailySch, CObject, 1)

namespace {

constexpr const char* kNoSchedule = "Next interrogation: NO SCHEDULE.";

// The long date-time form of the settings; the C library's before any
// settings are loaded (tools that only read records).
CString DailySchFormatLong(CTime t)
{
    return t.Format(HasSettingsServices() ? GetAppProfile().m_strDateTimeFmtLong : CString("%c"));
}

// Reads a counted list, keeping as many leading values as the list holds.
template <std::size_t N>
void ReadCountedList(CArchive& ar, std::array<int, N>& values, LPCTSTR what)
{
    int nCount = 0;
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, what);
    for (int i = 0; i < nCount; ++i) {
        int nValue = 0;
        ar >> nValue;
        if (static_cast<std::size_t>(i) < N)
            values[static_cast<std::size_t>(i)] = nValue;
    }
}

} // namespace

CDailySch::CDailySch() = default;

int CDailySch::DaysToNextDay(int nWeekday) const
{
    for (int k = 1; k <= kDayCount; ++k) {
        if (m_dayMarks[static_cast<std::size_t>(FloorMod(nWeekday + k, kDayCount))] != 0)
            return k;
    }
    return 0;
}

long long CDailySch::SecondsToNextDay(long long s, long long first, int nOffset, int nDays)
{
    return (kSecondsPerDay - s) + first + (nDays - 1) * kSecondsPerDay + nOffset;
}

std::optional<long long> CDailySch::SecondsToNextInWindow(long long s, int nOffset, int nDays) const
{
    // An interval of 0 or less has no slots to step through.
    if (m_nInterval <= 0)
        return std::nullopt;
    if (s < m_nWindowEnd) {
        // The first slot (window start plus whole intervals) whose due time
        // lies after s.
        long long slot = m_nWindowStart;
        if (slot + nOffset <= s)
            slot += (FloorDiv(s - nOffset - slot, m_nInterval) + 1) * m_nInterval;
        if (slot + nOffset <= m_nWindowEnd && nDays > 0)
            return slot + nOffset - s;
    }
    return SecondsToNextDay(s, m_nWindowStart, nOffset, nDays);
}

std::optional<long long> CDailySch::SecondsToNextFixedTime(long long s, int nOffset, int nDays) const
{
    if (m_times[0] < 0)
        return std::nullopt;
    for (const long long time : m_times) {
        if (time < 0)
            break;
        if (time + nOffset > s)
            return time + nOffset - s;
    }
    return SecondsToNextDay(s, m_times[0], nOffset, nDays);
}

std::optional<long long> CDailySch::SecondsToNext(WallTime x, int nOffset) const
{
    const int nDays = DaysToNextDay(WallWeekday(x));
    if (nDays == 0)
        return std::nullopt;
    const long long s = WallSecondsOfDay(x);
    std::optional<long long> seconds;
    if (m_nMode == kModeInterval)
        seconds = SecondsToNextInWindow(s, nOffset, nDays);
    else if (m_nMode == kModeFixedTimes)
        seconds = SecondsToNextFixedTime(s, nOffset, nDays);
    if (seconds && *seconds <= 0)
        return std::nullopt;
    return seconds;
}

NextDueWallTime CDailySch::DueAfter(int nOffset) const
{
    return [this, nOffset](WallTime x) -> std::optional<WallTime> {
        const std::optional<long long> seconds = SecondsToNext(x, nOffset);
        if (!seconds)
            return std::nullopt;
        return x + *seconds;
    };
}

BOOL CDailySch::CalcNextTime(CNextSch& next) const
{
    return CalcNextTimeAt(next, GetScheduleTime());
}

BOOL CDailySch::CalcNextTimeAt(CNextSch& next, CTime now) const
{
    const std::optional<__time64_t> due = NextDueInstant(now.GetTime(), DueAfter(m_nOffset));
    if (!due) {
        next.SetValid(FALSE);
        GetDebugObj().DiagLine(kNoSchedule);
        return FALSE;
    }
    next.Set(TRUE, CTime(*due));
    GetDebugObj().DiagPrintf("Next schedule: %s\r\n", DailySchFormatLong(next.GetNextTime()));
    return TRUE;
}

BOOL CDailySch::CalcNextTimeFrom(CNextSch& next, CTime t, BOOL bVerbose) const
{
    const std::optional<__time64_t> slot = NextDueInstant(t.GetTime(), DueAfter(0));
    if (!slot) {
        next.SetValid(FALSE);
        if (bVerbose)
            GetDebugObj().DiagLine(kNoSchedule);
        return FALSE;
    }
    next.Set(TRUE, CTime(*slot + m_nOffset));
    if (bVerbose)
        GetDebugObj().DiagPrintf("Next interrogation: %s\r\n", DailySchFormatLong(next.GetNextTime()));
    return TRUE;
}

int CDailySch::CountScheduledTimes(CTime a, CTime b) const
{
    if (a > b)
        return -1;
    int count = 0;
    for (__time64_t c = a.GetTime(); c <= b.GetTime();) {
        CNextSch next;
        if (!CalcNextTimeFrom(next, CTime(c), FALSE))
            return 0;
        const __time64_t due = next.GetNextTime().GetTime();
        if (due > b.GetTime())
            break;
        ++count;
        // Past the due time; past its slot too when the offset is negative,
        // so that the count always moves on.
        c = std::max(due, due - m_nOffset) + 1;
    }
    return count;
}

BOOL CDailySch::IsInWindow(const CTime& t) const
{
    const WallTime w = WallTimeOf(t.GetTime());
    if (m_dayMarks[static_cast<std::size_t>(WallWeekday(w))] == 0)
        return FALSE;
    const int s = WallSecondsOfDay(w);
    if (m_nWindowStart < m_nWindowEnd)
        return m_nWindowStart <= s && s <= m_nWindowEnd;
    if (m_nWindowStart > m_nWindowEnd)
        return s < m_nWindowEnd || s > m_nWindowStart;
    return TRUE;
}

void CDailySch::SetInterval(int nInterval, int nOffset)
{
    m_nMode = kModeInterval;
    m_nInterval = nInterval;
    m_nWindowStart = 0;
    m_nWindowEnd = 86399;
    m_times.fill(kEmptyTime);
    m_dayMarks.fill(1);
    m_nOffset = nOffset;
}

void CDailySch::Copy(const CDailySch& other)
{
    m_nMode = other.m_nMode;
    m_nInterval = other.m_nInterval;
    m_nWindowStart = other.m_nWindowStart;
    m_nWindowEnd = other.m_nWindowEnd;
    m_times = other.m_times;
    m_dayMarks = other.m_dayMarks;
    m_nOffset = other.m_nOffset;
}

BOOL CDailySch::IsEqual(const CDailySch& other) const
{
    return m_nMode == other.m_nMode && m_nInterval == other.m_nInterval && m_nWindowStart == other.m_nWindowStart
        && m_nWindowEnd == other.m_nWindowEnd && m_nOffset == other.m_nOffset && m_times == other.m_times
        && m_dayMarks == other.m_dayMarks;
}

void CDailySch::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_nMode << m_nInterval << m_nWindowStart << m_nWindowEnd;
    ar << kTimeCount;
    for (int time : m_times)
        ar << time;
    ar << kDayCount;
    for (int mark : m_dayMarks)
        ar << mark;
    ar << m_nOffset;
}

// Read into a copy, so that a refused or short record leaves this one as it
// was; values the record does not hold keep theirs.
void CDailySch::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > Version)
        AfxThrowArchiveException(CArchiveException::badSchema, "CDailySch: unknown record version");
    CDailySch loaded;
    loaded.Copy(*this);
    ar >> loaded.m_nMode >> loaded.m_nInterval >> loaded.m_nWindowStart >> loaded.m_nWindowEnd;
    ReadCountedList(ar, loaded.m_times, "CDailySch: negative count of times");
    ReadCountedList(ar, loaded.m_dayMarks, "CDailySch: negative count of day marks");
    if (nVersion >= 2)
        ar >> loaded.m_nOffset;
    Copy(loaded);
}
