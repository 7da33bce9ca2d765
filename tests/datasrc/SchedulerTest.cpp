// CScheduler's kinds on ordinary days, with the clock given to each
// computation, and its calendar functions. The days the clocks change are in
// ScheduleZoneTest, against Python's zoneinfo.

#include "datasrc/CDataSrcSchedule.h"
#include "datasrc/CScheduler.h"

#include "DataSrcTestDoubles.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

namespace {

// A local time that the clocks show once, in the zone in force.
CTime Local(int year, int month, int day, int hour, int minute, int second = 0)
{
    return CTime(year, month, day, hour, minute, second);
}

std::string SchedulerText(CTime t)
{
    return t.Format("%Y-%m-%d %H:%M:%S").GetString();
}

struct NextCase {
    const char* name;
    int kind;
    int period; // seconds, or for kinds 2 to 4 set from `target`
    CTime target;
    CTime now;
    int extra;
    CTime expected;
};

void ExpectNextTimes(const std::vector<NextCase>& cases)
{
    for (const NextCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScheduler schedule;
        schedule.SetKind(c.kind);
        schedule.SetPeriod(c.kind >= CScheduler::kKindDaily && c.kind <= CScheduler::kKindMonthly
                               ? static_cast<int>(c.target.GetTime())
                               : c.period);
        schedule.SetStartTime(c.now - CTimeSpan(100));
        schedule.CalcNextTimeAt(c.now, c.extra);
        EXPECT_EQ(SchedulerText(schedule.GetNextTime()), SchedulerText(c.expected));
    }
}

// Berlin in summer: local times an hour or two off UTC, no change near.
TEST(Scheduler, NextTimeOfEachKind)
{
    CScopedTimeZone zone("Europe/Berlin");
    const CTime t0 = Local(2024, 6, 12, 10, 0); // a Wednesday
    const CTime noon = Local(2024, 6, 12, 12, 0);
    ExpectNextTimes({
        {"1: start a period ago less 100 s", 1, 3600, {}, t0, 0, t0 + CTimeSpan(3500)},
        {"1: with extra", 1, 3600, {}, t0, 10, t0 + CTimeSpan(3510)},
        {"2: later today", 2, 0, Local(2020, 1, 1, 18, 30), noon, 0, Local(2024, 6, 12, 18, 30)},
        {"2: now is the time: tomorrow", 2, 0, Local(2020, 1, 1, 12, 0), noon, 0, Local(2024, 6, 13, 12, 0)},
        {"2: with extra", 2, 0, Local(2020, 1, 1, 6, 0), noon, 60, Local(2024, 6, 13, 6, 1)},
        {"3: Friday", 3, 0, Local(2024, 1, 5, 8, 0), noon, 0, Local(2024, 6, 14, 8, 0)},
        {"3: today, past", 3, 0, Local(2024, 1, 3, 8, 0), noon, 0, Local(2024, 6, 19, 8, 0)},
        {"3: today, to come", 3, 0, Local(2024, 1, 3, 13, 0), noon, 0, Local(2024, 6, 12, 13, 0)},
        {"4: later this month", 4, 0, Local(2024, 1, 20, 8, 0), noon, 0, Local(2024, 6, 20, 8, 0)},
        {"4: day passed", 4, 0, Local(2024, 1, 5, 8, 0), noon, 0, Local(2024, 7, 5, 8, 0)},
        {"5: on a multiple", 5, 600, {}, CTime(1'718'186'400), 0, CTime(1'718'187'000)},
        {"5: between", 5, 600, {}, CTime(1'718'186'401), 7, CTime(1'718'187'007)},
        {"6: on the hour", 6, 3600, {}, t0, 0, Local(2024, 6, 12, 11, 0)},
        {"6: a second before", 6, 3600, {}, Local(2024, 6, 12, 10, 59, 59), 0, Local(2024, 6, 12, 11, 0)},
        {"6: with extra", 6, 3600, {}, t0, 60, Local(2024, 6, 12, 11, 1)},
        {"6: past midnight", 6, 7 * 3600, {}, Local(2024, 6, 12, 22, 0), 0, Local(2024, 6, 13, 4, 0)},
        {"6: just past midnight", 6, 7 * 3600, {}, Local(2024, 6, 13, 0, 0, 1), 0, Local(2024, 6, 13, 7, 0)},
        {"7: delay", 7, 90, {}, t0, 5, t0 + CTimeSpan(95)},
    });
}

TEST(Scheduler, IntervalFromStartRunsOutToNowPlusAPeriodAndASecond)
{
    CScheduler schedule;
    schedule.SetSchedule(CScheduler::kKindIntervalFromStart, 600);
    for (long long startBefore : {600LL, 100000LL, -601LL}) {
        SCOPED_TRACE(startBefore);
        schedule.SetStartTime(CTime(50000 - startBefore));
        schedule.CalcNextTimeAt(CTime(50000), 20);
        EXPECT_EQ(schedule.GetNextTime().GetTime(), 50000 + 600 + 20 + 1);
    }
}

// A monthly schedule steps by calendar months: the same day, or the last
// day of a shorter month, and never drifts by the days a month lacks.
TEST(Scheduler, MonthlyStepsByCalendarMonths)
{
    CScopedTimeZone zone("UTC");
    const CTime the31st = Local(2024, 1, 31, 8, 0);
    const CTime the15th = Local(2024, 1, 15, 8, 0);
    ExpectNextTimes({
        {"on the day, after the time", 4, 0, the15th, Local(2024, 2, 15, 9, 0), 0, Local(2024, 3, 15, 8, 0)},
        {"after a 30-day month", 4, 0, the15th, Local(2024, 4, 15, 9, 0), 0, Local(2024, 5, 15, 8, 0)},
        {"in a 30-day month", 4, 0, the31st, Local(2024, 4, 10, 9, 0), 0, Local(2024, 4, 30, 8, 0)},
        {"in a leap February", 4, 0, the31st, Local(2024, 2, 10, 9, 0), 0, Local(2024, 2, 29, 8, 0)},
        {"after the month's last day", 4, 0, the31st, Local(2024, 4, 30, 9, 0), 0, Local(2024, 5, 31, 8, 0)},
        {"into January", 4, 0, the31st, Local(2024, 12, 31, 9, 0), 0, Local(2025, 1, 31, 8, 0)},
    });
    // Fired month after month, each firing lands on its month's day.
    CScheduler schedule;
    schedule.SetSchedule(CScheduler::kKindMonthly, static_cast<int>(the31st.GetTime()));
    CTime now = Local(2023, 12, 31, 9, 0);
    std::vector<std::string> firings;
    for (int i = 0; i < 4; ++i) {
        schedule.CalcNextTimeAt(now, 0);
        firings.push_back(SchedulerText(schedule.GetNextTime()));
        now = schedule.GetNextTime() + CTimeSpan(1);
    }
    EXPECT_EQ(firings, (std::vector<std::string>{"2024-01-31 08:00:00", "2024-02-29 08:00:00", "2024-03-31 08:00:00",
                                                 "2024-04-30 08:00:00"}));
}

// A fixed-interval schedule keeps its grid from local midnight when the
// clocks change: six-hourly stays at 00, 06, 12 and 18 o'clock.
TEST(Scheduler, FixedIntervalKeepsItsLocalGridOverAChangeOfTheClocks)
{
    CScopedTimeZone zone("America/New_York");
    CScheduler schedule;
    schedule.SetSchedule(CScheduler::kKindFromMidnight, 6 * 3600);
    std::vector<std::string> firings;
    CTime now = Local(2024, 3, 9, 19, 0);
    for (int i = 0; i < 5; ++i) {
        schedule.CalcNextTimeAt(now, 0);
        firings.push_back(SchedulerText(schedule.GetNextTime()));
        now = schedule.GetNextTime();
    }
    EXPECT_EQ(firings, (std::vector<std::string>{"2024-03-10 00:00:00", "2024-03-10 06:00:00", "2024-03-10 12:00:00",
                                                 "2024-03-10 18:00:00", "2024-03-11 00:00:00"}));
}

// Kind 6 counts the grid it fires on: from each local midnight, not UTC's.
TEST(Scheduler, CountsFireTimesOfTheLocalGrid)
{
    struct Case {
        const char* zone;
        int kind;
        int period;
        CTime (*from)();
        CTime (*to)();
        int expected;
    };
    const std::vector<Case> cases = {
        {"UTC", 6, 3600, [] { return Local(2024, 1, 10, 10, 30); }, [] { return Local(2024, 1, 10, 12, 30); }, 2},
        {"UTC", 6, 3600, [] { return Local(2024, 1, 10, 10, 30); }, [] { return Local(2024, 1, 10, 12, 0); }, 2},
        {"UTC", 5, 3600, [] { return Local(2024, 1, 10, 10, 30); }, [] { return Local(2024, 1, 10, 12, 0); }, 2},
        {"UTC", 6, 3600, [] { return Local(2024, 1, 10, 12, 30); }, [] { return Local(2024, 1, 10, 10, 30); }, -1},
        {"UTC", 2, 3600, [] { return Local(2024, 1, 10, 10, 30); }, [] { return Local(2024, 1, 10, 12, 0); }, -1},
        // Local midnight (13:00 UTC) lies inside; UTC midnight does not.
        {"Australia/Lord_Howe", 6, 86400, [] { return Local(2024, 6, 10, 23, 0); },
         [] { return Local(2024, 6, 11, 1, 0); }, 1},
        {"Australia/Lord_Howe", 5, 86400, [] { return Local(2024, 6, 10, 23, 0); },
         [] { return Local(2024, 6, 11, 1, 0); }, 0},
        {"Asia/Kolkata", 6, 3600, [] { return Local(2024, 6, 10, 10, 45); }, [] { return Local(2024, 6, 10, 11, 20); },
         1},
    };
    for (const Case& c : cases) {
        CScopedTimeZone zone(c.zone);
        SCOPED_TRACE(std::string(c.zone) + " kind " + std::to_string(c.kind));
        CScheduler schedule;
        schedule.SetSchedule(c.kind, c.period);
        EXPECT_EQ(schedule.CountDueTimes(c.from(), c.to()), c.expected);
    }
}

TEST(Scheduler, FirstLogTimeIsTheLastGridTimeStrictlyBeforeNow)
{
    CScopedTimeZone zone("Europe/Berlin");
    EXPECT_EQ(SchedulerText(CScheduler::CalcFirstLogTimeAt(Local(2024, 6, 12, 10, 7), 900)), "2024-06-12 10:00:00");
    EXPECT_EQ(SchedulerText(CScheduler::CalcFirstLogTimeAt(Local(2024, 6, 12, 10, 15), 900)), "2024-06-12 10:00:00");
    EXPECT_EQ(SchedulerText(CScheduler::CalcFirstLogTimeAt(Local(2024, 6, 12, 0, 0), 900)), "2024-06-11 23:45:00");
    EXPECT_EQ(SchedulerText(CScheduler::CalcFirstLogTimeAt(Local(2024, 6, 12, 10, 7), 0)), "2024-06-12 00:00:00");
    EXPECT_EQ(SchedulerText(CScheduler::CalcFirstLogTimeAt(Local(2024, 6, 12, 10, 7), -60)), "2024-06-12 00:00:00");
    // The pinned clock of the data sources is the schedules' clock too.
    datasrctest::CTestAcquisitionServices services;
    services.now = Local(2024, 6, 12, 13, 59);
    CScheduler schedule;
    EXPECT_EQ(SchedulerText(schedule.CalcFirstLogTime(3600)), "2024-06-12 13:00:00");
    EXPECT_EQ(SchedulerText(FirstScheduleTime(services.now, 3600)), "2024-06-12 13:00:00");
}

TEST(Scheduler, SwitchingOffAndTheComputationsThatLeaveNextAlone)
{
    CScheduler schedule;
    schedule.SetSchedule(CScheduler::kKindFromMidnight, 600);
    schedule.SetSchedule(CScheduler::kKindFromMidnight, 0);
    EXPECT_EQ(schedule.GetKind(), CScheduler::kKindOff);
    EXPECT_EQ(schedule.GetPeriod(), 600); // off keeps the period
    EXPECT_FALSE(schedule.IsDue(CTime(2'000'000'000)));
    schedule.SetSchedule(CScheduler::kKindDelay, 30);
    schedule.SetPeriod(0);
    EXPECT_EQ(schedule.GetKind(), CScheduler::kKindOff);

    struct Case {
        int kind;
        int period;
    };
    for (const Case& c : {Case{0, 600}, Case{8, 600}, Case{-1, 600}, Case{5, 0}, Case{5, -1}, Case{6, 0}, Case{6, -1}}) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.period));
        CScheduler s;
        s.SetKind(c.kind);
        s.SetPeriod(c.period);
        s.SetKind(c.kind);
        s.CalcNextTimeAt(CTime(1'000'000), 0);
        EXPECT_EQ(s.GetNextTime().GetTime(), 0);
        EXPECT_EQ(s.CountDueTimes(CTime(0), CTime(1'000'000)), -1);
    }

    // Due from the next time on, whatever the kind, unless off.
    CScheduler due;
    due.SetSchedule(CScheduler::kKindDelay, 30);
    due.CalcNextTimeAt(CTime(1000), 0);
    EXPECT_FALSE(due.IsDue(CTime(1029)));
    EXPECT_TRUE(due.IsDue(CTime(1030)));
}

TEST(Scheduler, CalendarFunctions)
{
    EXPECT_EQ(CScheduler::GetDaysInMonth(2, 2024), 29);
    EXPECT_EQ(CScheduler::GetDaysInMonth(2, 2023), 28);
    EXPECT_EQ(CScheduler::GetDaysInMonth(2, 2000), 29);
    EXPECT_EQ(CScheduler::GetDaysInMonth(2, 2100), 28);
    EXPECT_EQ(CScheduler::GetDaysInMonth(4, 2024), 30);
    EXPECT_EQ(CScheduler::GetDaysInMonth(12, 2024), 31);
    EXPECT_EQ(CScheduler::GetDaysInMonth(13, 2024), 0);

    CScopedTimeZone zone("Europe/Berlin");
    const CTime wednesday = Local(2024, 3, 27, 8, 30);
    EXPECT_EQ(SchedulerText(CScheduler::AdvanceToWeekday(wednesday, 4)), "2024-03-27 08:30:00"); // today
    EXPECT_EQ(SchedulerText(CScheduler::AdvanceToWeekday(wednesday, 5)), "2024-03-28 08:30:00");
    // Over the change of the clocks on Sunday 31 March: the time of day holds.
    EXPECT_EQ(SchedulerText(CScheduler::AdvanceToWeekday(wednesday, 3)), "2024-04-02 08:30:00");
    EXPECT_EQ(SchedulerText(CScheduler::AddOneMonth(Local(2024, 1, 31, 8, 30))), "2024-02-29 08:30:00");
    EXPECT_EQ(SchedulerText(CScheduler::AddOneMonth(Local(2024, 12, 15, 23, 0))), "2025-01-15 23:00:00");
    EXPECT_EQ(SchedulerText(CScheduler::AddOneMonth(Local(2024, 3, 10, 8, 30))), "2024-04-10 08:30:00");

    // A weekly value moves forward to its weekday (1 = Sunday), keeping its
    // time of day.
    CScheduler weekly;
    weekly.SetSchedule(CScheduler::kKindWeekly, static_cast<int>(wednesday.GetTime()), 1);
    EXPECT_EQ(SchedulerText(CTime(weekly.GetPeriod())), "2024-03-31 08:30:00");
    EXPECT_EQ(weekly.GetKind(), CScheduler::kKindWeekly);
}

} // namespace
