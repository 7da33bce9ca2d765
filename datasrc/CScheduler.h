#pragma once
// The general-purpose timer record: a kind, a period and a few times, from
// which it computes the next instant its owner has work to do. The owner
// compares that instant with the clock and calls CalcNextTime again after
// the work; a computation always counts from the current time, so missed
// firings are not replayed. Data sources use it as their sample and log
// schedules (through CDataSrcSchedule); backup, the project document and the
// reports own it directly.
//
// Kinds and what the period holds:
//   0 off
//   1 interval from start   seconds: start + period, or now + period + 1
//   2 daily                 a time value: its local time of day, today or tomorrow
//   3 weekly                a time value: its weekday and local time of day
//   4 monthly               a time value: its day of the month (the month's
//                           last day in a shorter month) and local time of day
//   5 interval on the clock seconds: the next multiple since 1970 (UTC)
//   6 interval from midnight seconds: the next multiple since local midnight
//   7 delay                 seconds: now + period
// The local kinds (2, 3, 4 and 6) step by the local calendar and clock, so
// their due times keep their time of day across changes of the clocks (see
// LocalWallTime.h for the rule at the change itself).
//
// Archive (version 2): version, kind, period, start, next, reference time,
// realign flag, default extra, every value 32 bits. Version 1 records end
// before the default extra, which then keeps its value.

#include "datasrc/CDataSrcSchedule.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CTime.h"

class CScheduler : public CObject, public CDataSrcSchedule {
    DECLARE_SERIAL(CScheduler)
public:
    static constexpr int Version = 2;

    static constexpr int kKindIntervalFromStart = 1;
    static constexpr int kKindDaily = 2;
    static constexpr int kKindWeekly = 3;
    static constexpr int kKindMonthly = 4;
    static constexpr int kKindOnTheClock = kKindMinutes;
    static constexpr int kKindFromMidnight = kKindFixedInterval;
    static constexpr int kKindDelay = 7;

    // Kind 6 with an unset period (-1); start, next and reference time 0.
    CScheduler();

    // Its kind is not off and now has reached the next time.
    BOOL IsDue(CTime now) const override;
    CTime GetNextTime() const override { return m_next; }
    int GetKind() const override { return m_nKind; }
    // Seconds, or the time value of the local kinds; -1 when never set.
    int GetPeriod() const override { return m_nPeriod; }
    void SetKind(int nKind);
    BOOL IsNotDueUntil(CTime& until) const override;
    // A period of 0 also switches the schedule off.
    void SetPeriod(int nPeriod);
    void SetStartTime(CTime start) override { m_start = start; }

    // A value of 0 switches the schedule off and keeps the period. A weekly
    // value is first moved forward to the weekday (1 = Sunday to 7 =
    // Saturday), keeping its local time of day.
    void SetSchedule(int nKind, int nValue, int nWeekday);
    void SetSchedule(int nKind, int nPeriod) override { SetSchedule(nKind, nPeriod, 0); }

    // The next time by kind, counted from the schedule clock, plus extra
    // seconds (kind 5 takes its default extra when extra is 0). An unknown
    // kind, and a kind 5 or 6 without a positive period, leave it as it is.
    void CalcNextTime(int nExtra) override;
    void CalcNextTimeAt(CTime now, int nExtra);

    // The latest time of the kind 6 grid of the interval (multiples since
    // today's local midnight, continued backwards) strictly before now;
    // today's midnight for an interval of 0 or less. Owners of kind 6
    // schedules start them there.
    CTime CalcFirstLogTime(int nInterval) const;
    static CTime CalcFirstLogTimeAt(CTime now, int nInterval);

    // The number of fire times in (from, to] of kind 5 (multiples since
    // 1970, UTC) or kind 6 (the local grid, each day's from its midnight);
    // -1 for other kinds, a period that is not positive, or from > to.
    int CountDueTimes(CTime from, CTime to) const;

    // Calendar functions of the computations. Months 1 to 12; weekdays 1 =
    // Sunday to 7 = Saturday.
    static int GetDaysInMonth(int nMonth, int nYear);
    static CTime AdvanceToWeekday(CTime time, int nWeekday);
    // The same local time of day a calendar month later, on the same day of
    // the month or the new month's last day.
    static CTime AddOneMonth(CTime time);

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);
    void CalcLocalNextTime(CTime now, int nExtra);
    void CalcNextOnTheClock(CTime now, int nExtra);
    void CalcNextFromMidnight(CTime now, int nExtra);
    // The next time of the kind 6 grid after t, the grid counted from the
    // midnight of t's local day.
    static __time64_t NextFromMidnight(__time64_t t, int nPeriod);

    class CNoteChange;
    int m_nKind = kKindFromMidnight;
    int m_nPeriod = -1;
    CTime m_start;
    CTime m_next;
    CTime m_reference;
    int m_bRealign = 0;
    int m_nDefaultExtra = 0;
};
