#include "datasrc/CScheduler.h"

#include "datasrc/LocalWallTime.h"
#include "datasrc/ScheduleClock.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/StateChangeCount.h"

#include <algorithm>
#include <array>
#include <limits>

IMPLEMENT_SERIAL(CScheduler, CObject, 1)

namespace {

constexpr std::array<int, 12> kDaysInMonth = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr long long kSecondsPerWeek = 7 * kSecondsPerDay;
// The largest change of the clocks any zone has made, and some: the kind 6
// grid time before now lies within a period and this of it.
constexpr __time64_t kLargestClockChange = 3 * 3600;

// A time value's local time of day, weekday and day of the month.
struct LocalTarget {
    long long secondsOfDay;
    int weekday; // 0 = Sunday
    int dayOfMonth;
};

LocalTarget TargetOf(int nTimeValue)
{
    const WallTime w = WallTimeOf(nTimeValue);
    return {WallSecondsOfDay(w), WallWeekday(w), WallFields(w).tm_mday};
}

// Day nDay of a month (month 13 is January of the next year), or the month's
// last day when it is shorter.
WallTime ClampedMonthDay(int nYear, int nMonth, int nDay)
{
    nYear += (nMonth - 1) / 12;
    nMonth = (nMonth - 1) % 12 + 1;
    return MakeWallTime(nYear, nMonth, std::min(nDay, CScheduler::GetDaysInMonth(nMonth, nYear)), 0);
}

WallTime NextDaily(WallTime x, const LocalTarget& target)
{
    WallTime candidate = WallMidnight(x) + target.secondsOfDay;
    if (candidate <= x)
        candidate += kSecondsPerDay;
    return candidate;
}

WallTime NextWeekly(WallTime x, const LocalTarget& target)
{
    const int daysAhead = static_cast<int>(FloorMod(target.weekday - WallWeekday(x), 7));
    WallTime candidate = WallMidnight(x) + daysAhead * kSecondsPerDay + target.secondsOfDay;
    if (candidate <= x)
        candidate += kSecondsPerWeek;
    return candidate;
}

WallTime NextMonthly(WallTime x, const LocalTarget& target)
{
    const std::tm fields = WallFields(x);
    const int year = fields.tm_year + 1900;
    const int month = fields.tm_mon + 1;
    WallTime candidate = ClampedMonthDay(year, month, target.dayOfMonth) + target.secondsOfDay;
    if (candidate <= x)
        candidate = ClampedMonthDay(year, month + 1, target.dayOfMonth) + target.secondsOfDay;
    return candidate;
}

[[noreturn]] void ThrowUnknownVersion()
{
    AfxThrowArchiveException(CArchiveException::badSchema, "CScheduler: unknown record version");
}

} // namespace

CScheduler::CScheduler() = default;

// Notes a change of the kind or the next time when it goes: both are
// stored, and the document's idle tick trusts the next times only while no
// change was noted.
class CScheduler::CNoteChange {
public:
    explicit CNoteChange(const CScheduler& schedule)
        : m_schedule(schedule), m_nKind(schedule.m_nKind), m_next(schedule.m_next)
    {
    }
    ~CNoteChange()
    {
        if (m_schedule.m_nKind != m_nKind || m_schedule.m_next != m_next)
            AfxNoteStateChange();
    }
    CNoteChange(const CNoteChange&) = delete;
    CNoteChange& operator=(const CNoteChange&) = delete;

private:
    const CScheduler& m_schedule;
    int m_nKind;
    CTime m_next;
};

BOOL CScheduler::IsDue(CTime now) const
{
    return m_nKind != kKindOff && now >= m_next;
}

BOOL CScheduler::IsNotDueUntil(CTime& until) const
{
    if (m_nKind == kKindOff) {
        until = CTime(std::numeric_limits<__time64_t>::max());
        return TRUE;
    }
    until = CTime(m_next.GetTime() - 1);
    return TRUE;
}

void CScheduler::SetKind(int nKind)
{
    const CNoteChange note(*this);
    m_nKind = nKind;
}

void CScheduler::SetPeriod(int nPeriod)
{
    const CNoteChange note(*this);
    m_nPeriod = nPeriod;
    if (nPeriod == 0)
        m_nKind = kKindOff;
}

void CScheduler::SetSchedule(int nKind, int nValue, int nWeekday)
{
    const CNoteChange note(*this);
    if (nValue == 0) {
        m_nKind = kKindOff;
        return;
    }
    if (nKind == kKindWeekly)
        nValue = static_cast<int>(AdvanceToWeekday(CTime(nValue), nWeekday).GetTime());
    m_nPeriod = nValue;
    m_nKind = nKind;
}

void CScheduler::CalcNextTime(int nExtra)
{
    CalcNextTimeAt(GetScheduleTime(), nExtra);
}

void CScheduler::CalcNextTimeAt(CTime now, int nExtra)
{
    const CNoteChange note(*this);
    switch (m_nKind) {
    case kKindIntervalFromStart: {
        const long long remaining = m_nPeriod - (now.GetTime() - m_start.GetTime());
        if (remaining > 0 && remaining <= m_nPeriod)
            m_next = CTime(now.GetTime() + remaining + nExtra);
        else
            m_next = CTime(now.GetTime() + m_nPeriod + nExtra + 1);
        return;
    }
    case kKindDaily:
    case kKindWeekly:
    case kKindMonthly:
        CalcLocalNextTime(now, nExtra);
        return;
    case kKindOnTheClock:
        CalcNextOnTheClock(now, nExtra);
        return;
    case kKindFromMidnight:
        CalcNextFromMidnight(now, nExtra);
        return;
    case kKindDelay:
        m_next = CTime(now.GetTime() + m_nPeriod + nExtra);
        return;
    default:
        return;
    }
}

void CScheduler::CalcLocalNextTime(CTime now, int nExtra)
{
    const LocalTarget target = TargetOf(m_nPeriod);
    const int nKind = m_nKind;
    const std::optional<__time64_t> next = NextDueInstant(now.GetTime(), [&](WallTime x) -> std::optional<WallTime> {
        if (nKind == kKindDaily)
            return NextDaily(x, target);
        if (nKind == kKindWeekly)
            return NextWeekly(x, target);
        return NextMonthly(x, target);
    });
    if (next)
        m_next = CTime(*next + nExtra);
}

void CScheduler::CalcNextOnTheClock(CTime now, int nExtra)
{
    if (m_nPeriod <= 0)
        return;
    const long long sinceMultiple = FloorMod(now.GetTime(), m_nPeriod);
    if (nExtra == 0)
        nExtra = m_nDefaultExtra;
    m_next = CTime(now.GetTime() + (m_nPeriod - sinceMultiple) + nExtra);
}

void CScheduler::CalcNextFromMidnight(CTime now, int nExtra)
{
    if (m_nPeriod <= 0)
        return;
    m_next = CTime(NextFromMidnight(now.GetTime(), m_nPeriod) + nExtra);
    m_bRealign = 0;
}

__time64_t CScheduler::NextFromMidnight(__time64_t t, int nPeriod)
{
    // The grid of t's own day runs on past its end when the period does not
    // divide a day.
    const WallTime midnight = WallMidnight(WallTimeOf(t));
    const auto next = NextDueInstant(t, [midnight, nPeriod](WallTime x) -> std::optional<WallTime> {
        return midnight + (FloorDiv(x - midnight, nPeriod) + 1) * nPeriod;
    });
    return next.value_or(t + nPeriod);
}

CTime CScheduler::CalcFirstLogTime(int nInterval) const
{
    return CalcFirstLogTimeAt(GetScheduleTime(), nInterval);
}

CTime CScheduler::CalcFirstLogTimeAt(CTime now, int nInterval)
{
    const __time64_t t = now.GetTime();
    const WallTime midnight = WallMidnight(WallTimeOf(t));
    if (nInterval <= 0)
        return CTime(FirstInstantOf(midnight));
    const NextDueWallTime grid = [midnight, nInterval](WallTime x) -> std::optional<WallTime> {
        return midnight + (FloorDiv(x - midnight, nInterval) + 1) * nInterval;
    };
    // Step along the grid from a point known to lie before its latest time
    // before now.
    __time64_t latest = t - nInterval;
    for (__time64_t from = t - nInterval - kLargestClockChange;;) {
        const std::optional<__time64_t> next = NextDueInstant(from, grid);
        if (!next || *next >= t)
            break;
        latest = *next;
        from = *next;
    }
    return CTime(latest);
}

int CScheduler::CountDueTimes(CTime from, CTime to) const
{
    if (from > to || m_nPeriod <= 0)
        return -1;
    if (m_nKind == kKindOnTheClock)
        return static_cast<int>(FloorDiv(to.GetTime(), m_nPeriod) - FloorDiv(from.GetTime(), m_nPeriod));
    if (m_nKind != kKindFromMidnight)
        return -1;
    int count = 0;
    for (__time64_t t = NextFromMidnight(from.GetTime(), m_nPeriod); t <= to.GetTime();
         t = NextFromMidnight(t, m_nPeriod))
        ++count;
    return count;
}

int CScheduler::GetDaysInMonth(int nMonth, int nYear)
{
    if (nMonth < 1 || nMonth > 12)
        return 0;
    const bool leap = (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
    return nMonth == 2 && leap ? 29 : kDaysInMonth[static_cast<std::size_t>(nMonth - 1)];
}

CTime CScheduler::AdvanceToWeekday(CTime time, int nWeekday)
{
    const WallTime w = WallTimeOf(time.GetTime());
    int days = nWeekday - (WallWeekday(w) + 1);
    if (days < 0)
        days += 7;
    return CTime(FirstInstantOf(w + days * kSecondsPerDay));
}

CTime CScheduler::AddOneMonth(CTime time)
{
    const WallTime w = WallTimeOf(time.GetTime());
    const std::tm fields = WallFields(w);
    const WallTime day = ClampedMonthDay(fields.tm_year + 1900, fields.tm_mon + 2, fields.tm_mday);
    return CTime(FirstInstantOf(day + WallSecondsOfDay(w)));
}

void CScheduler::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << Version << m_nKind << m_nPeriod << static_cast<int>(m_start.GetTime()) << static_cast<int>(m_next.GetTime())
       << static_cast<int>(m_reference.GetTime()) << m_bRealign << m_nDefaultExtra;
}

// Everything is read before anything changes, so a refused or short record
// leaves the schedule as it was.
void CScheduler::Load(CArchive& ar)
{
    const CNoteChange note(*this);
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > Version)
        ThrowUnknownVersion();
    int nKind = 0;
    int nPeriod = 0;
    int nStart = 0;
    int nNext = 0;
    int nReference = 0;
    int bRealign = 0;
    int nDefaultExtra = m_nDefaultExtra;
    ar >> nKind >> nPeriod >> nStart >> nNext >> nReference >> bRealign;
    if (nVersion >= 2)
        ar >> nDefaultExtra;
    m_nKind = nKind;
    m_nPeriod = nPeriod;
    m_start = CTime(nStart);
    m_next = CTime(nNext);
    m_reference = CTime(nReference);
    m_bRealign = bRealign;
    m_nDefaultExtra = nDefaultExtra;
}
