// The interrogation schedule and its daily, next and power parts on ordinary
// days (UTC), and the schedules a data source gets by default. The days the
// clocks change are in ScheduleZoneTest, against Python's zoneinfo.

#include "datasrc/CCellSch.h"
#include "datasrc/CDailySch.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CNextSch.h"
#include "datasrc/CScheduler.h"

#include "DataSrcTestDoubles.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace datasrctest;

// 2024-01-10 is a Wednesday.
CTime Utc(int day, int hour, int minute, int second = 0)
{
    return CTime(1'704'844'800 + (day - 10) * 86400LL + hour * 3600LL + minute * 60LL + second);
}

std::string Text(CTime t)
{
    return t.FormatGmt("%a %d %H:%M:%S").GetString();
}

std::optional<std::string> NextFromNow(const CDailySch& daily, CTime now)
{
    CNextSch next;
    if (!daily.CalcNextTimeAt(next, now))
        return std::nullopt;
    return Text(next.GetNextTime());
}

class DailySchedule : public ::testing::Test {
protected:
    CScopedTimeZone zone{"UTC"};
    CCoreTestShell shell;
    CTestAppSettings settings;
};

TEST_F(DailySchedule, NextTimeFromNow)
{
    struct Case {
        const char* name;
        void (*setup)(CDailySch&);
        CTime now;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"defaults", [](CDailySch&) {}, Utc(10, 10, 20), "Wed 10 11:00:00"},
        {"defaults late", [](CDailySch&) {}, Utc(10, 23, 30), "Thu 11 00:00:00"},
        {"offset", [](CDailySch& d) { d.SetOffset(300); }, Utc(10, 10, 20), "Wed 10 11:05:00"},
        {"offset, slot still to come", [](CDailySch& d) { d.SetOffset(300); }, Utc(10, 10, 2), "Wed 10 10:05:00"},
        {"only Monday, Friday evening",
         [](CDailySch& d) {
             d.SetAllDayMarks(0);
             d.SetDayMark(1, 1);
             d.SetWindow(8 * 3600, 17 * 3600);
             d.SetOffset(60);
         },
         Utc(12, 18, 0), "Mon 15 08:01:00"},
        {"only today, window over",
         [](CDailySch& d) {
             d.SetAllDayMarks(0);
             d.SetDayMark(3, 1);
             d.SetWindow(8 * 3600, 17 * 3600);
         },
         Utc(10, 18, 0), "Wed 17 08:00:00"},
        {"unmarked today keeps its remaining slots",
         [](CDailySch& d) {
             d.SetAllDayMarks(0);
             d.SetDayMark(1, 1);
         },
         Utc(10, 10, 20), "Wed 10 11:00:00"},
        {"no day marked", [](CDailySch& d) { d.SetAllDayMarks(0); }, Utc(10, 10, 20), std::nullopt},
        {"fixed times, between",
         [](CDailySch& d) {
             d.SetMode(CDailySch::kModeFixedTimes);
             d.SetTime(0, 6 * 3600);
             d.SetTime(1, 18 * 3600);
         },
         Utc(10, 12, 0), "Wed 10 18:00:00"},
        {"fixed times, after the last",
         [](CDailySch& d) {
             d.SetMode(CDailySch::kModeFixedTimes);
             d.SetTime(0, 6 * 3600);
             d.SetTime(1, 18 * 3600);
             d.SetDayMark(4, 0);
         },
         Utc(10, 19, 0), "Fri 12 06:00:00"},
        {"fixed times, none set", [](CDailySch& d) { d.SetMode(CDailySch::kModeFixedTimes); }, Utc(10, 12, 0),
         std::nullopt},
        {"unknown mode", [](CDailySch& d) { d.SetMode(2); }, Utc(10, 12, 0), std::nullopt},
        // Values a record may hold: their sum lies beyond 32 bits.
        {"fixed time and offset past 32 bits",
         [](CDailySch& d) {
             d.SetMode(CDailySch::kModeFixedTimes);
             d.SetTime(0, 2'147'483'000);
             d.SetOffset(1000);
         },
         Utc(10, 0, 0), "Mon 28 03:20:00"},
        // An interval of 0 or less has no slots (and does not hang).
        {"interval 0", [](CDailySch& d) { d.SetInterval(0, 0); }, Utc(10, 12, 0), std::nullopt},
        {"interval -60", [](CDailySch& d) { d.SetInterval(-60, 0); }, Utc(10, 12, 0), std::nullopt},
        // Stepping a second at a time from far away is one computation.
        {"one-second slots from far back",
         [](CDailySch& d) {
             d.SetInterval(1, 0);
             d.SetWindow(-2'000'000'000, 86399);
         },
         Utc(10, 12, 0), "Wed 10 12:00:01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDailySch daily;
        c.setup(daily);
        EXPECT_EQ(NextFromNow(daily, c.now), c.expected);
    }
}

TEST_F(DailySchedule, NextTimeFromATimeAndItsDiagnosticText)
{
    CDailySch daily;
    daily.SetOffset(300);
    CNextSch next;
    ASSERT_TRUE(daily.CalcNextTimeFrom(next, Utc(10, 10, 2), TRUE));
    EXPECT_EQ(Text(next.GetNextTime()), "Wed 10 11:05:00");
    EXPECT_TRUE(shell.DiagHas("Next interrogation: " + std::string(next.GetNextTime().Format("%Y-%m-%d %H:%M:%S"))
                              + "\r\n"))
        << shell.diag;

    shell.diag.clear();
    ASSERT_TRUE(daily.CalcNextTimeFrom(next, Utc(10, 10, 2), FALSE));
    EXPECT_EQ(shell.diag, "");
    ASSERT_TRUE(daily.CalcNextTimeAt(next, Utc(10, 10, 2)));
    EXPECT_EQ(shell.diag, "Next schedule: 2024-01-10 10:05:00\r\n");

    shell.diag.clear();
    daily.SetAllDayMarks(0);
    next.Set(TRUE, Utc(1, 0, 0));
    EXPECT_FALSE(daily.CalcNextTimeAt(next, Utc(10, 10, 2)));
    EXPECT_FALSE(next.IsValid());
    EXPECT_EQ(shell.diag, "Next interrogation: NO SCHEDULE.\r\n");
    shell.diag.clear();
    EXPECT_FALSE(daily.CalcNextTimeFrom(next, Utc(10, 10, 2), TRUE));
    EXPECT_EQ(shell.diag, "Next interrogation: NO SCHEDULE.\r\n");
}

TEST_F(DailySchedule, CountsDueTimes)
{
    CDailySch hourly;
    EXPECT_EQ(hourly.CountScheduledTimes(Utc(10, 10, 30), Utc(10, 12, 30)), 2);
    EXPECT_EQ(hourly.CountScheduledTimes(Utc(10, 10, 30), Utc(10, 12, 0)), 2);
    EXPECT_EQ(hourly.CountScheduledTimes(Utc(10, 10, 30), Utc(10, 10, 45)), 0);
    EXPECT_EQ(hourly.CountScheduledTimes(Utc(10, 12, 30), Utc(10, 10, 30)), -1);
    EXPECT_EQ(hourly.CountScheduledTimes(Utc(10, 0, 0), Utc(17, 0, 0)), 7 * 24);
    // The offset shifts each slot's due time; a negative one too, and the
    // count still moves on.
    hourly.SetOffset(300);
    EXPECT_EQ(hourly.CountScheduledTimes(Utc(10, 10, 0), Utc(10, 12, 4)), 1);
    hourly.SetOffset(-900);
    EXPECT_EQ(hourly.CountScheduledTimes(Utc(10, 10, 0), Utc(10, 12, 0)), 2);

    CDailySch none;
    none.SetAllDayMarks(0);
    EXPECT_EQ(none.CountScheduledTimes(Utc(10, 10, 30), Utc(10, 12, 30)), 0);
}

TEST_F(DailySchedule, WindowTest)
{
    struct Case {
        int start;
        int end;
        CTime t;
        BOOL inside;
    };
    const int h = 3600;
    const std::vector<Case> cases = {
        {22 * h, 6 * h, Utc(10, 23, 0), TRUE},   {22 * h, 6 * h, Utc(10, 5, 59), TRUE},
        {22 * h, 6 * h, Utc(10, 6, 0), FALSE},   {22 * h, 6 * h, Utc(10, 22, 0), FALSE},
        {22 * h, 6 * h, Utc(10, 12, 0), FALSE},  {8 * h, 17 * h, Utc(10, 8, 0), TRUE},
        {8 * h, 17 * h, Utc(10, 17, 0), TRUE},   {8 * h, 17 * h, Utc(10, 17, 0, 1), FALSE},
        {8 * h, 17 * h, Utc(10, 7, 59, 59), FALSE}, {5 * h, 5 * h, Utc(10, 12, 0), TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end) + " " + Text(c.t));
        CDailySch daily;
        daily.SetWindow(c.start, c.end);
        EXPECT_EQ(daily.IsInWindow(c.t), c.inside);
        daily.SetDayMark(3, 0); // Wednesday unmarked: never inside
        EXPECT_FALSE(daily.IsInWindow(c.t));
    }
}

TEST_F(DailySchedule, DaysToNextDayCopyAndEquality)
{
    CDailySch daily;
    daily.SetAllDayMarks(0);
    EXPECT_EQ(daily.DaysToNextDay(3), 0);
    daily.SetDayMark(1, 1);
    EXPECT_EQ(daily.DaysToNextDay(5), 3);
    EXPECT_EQ(daily.DaysToNextDay(1), 7);
    EXPECT_EQ(daily.DaysToNextDay(0), 1);

    CDailySch copy;
    EXPECT_FALSE(copy.IsEqual(daily));
    copy.Copy(daily);
    EXPECT_TRUE(copy.IsEqual(daily));
    for (auto change : std::vector<void (*)(CDailySch&)>{
             [](CDailySch& d) { d.SetMode(1); }, [](CDailySch& d) { d.SetTime(3, 5); },
             [](CDailySch& d) { d.SetDayMark(6, 1); }, [](CDailySch& d) { d.SetOffset(1); },
             [](CDailySch& d) { d.SetWindow(0, 1); }}) {
        CDailySch changed;
        changed.Copy(daily);
        change(changed);
        EXPECT_FALSE(changed.IsEqual(daily));
    }
}

TEST(CellSchedule, PowerWindows)
{
    CScopedTimeZone zone("UTC");
    CCellSch cell;
    EXPECT_TRUE(cell.IsPowerOnAt(Utc(10, 3, 0)));

    cell.SetMode(CCellSch::kModeWindows);
    cell.SetWindow(0, 8 * 3600, 30 * 60);
    cell.SetWindow(2, 12 * 3600, 60); // after an empty window: never reached
    for (auto [t, on] : std::vector<std::pair<CTime, BOOL>>{{Utc(10, 8, 0), TRUE},
                                                           {Utc(10, 8, 29, 59), TRUE},
                                                           {Utc(10, 8, 30), FALSE},
                                                           {Utc(10, 7, 59, 59), FALSE},
                                                           {Utc(10, 12, 0, 30), FALSE}}) {
        SCOPED_TRACE(Text(t));
        EXPECT_EQ(cell.IsPowerOnAt(t), on);
    }

    cell.SetMode(CCellSch::kModePeriodic);
    cell.SetWindow(0, 3600, 600);
    EXPECT_TRUE(cell.IsPowerOnAt(Utc(10, 10, 5)));
    EXPECT_FALSE(cell.IsPowerOnAt(Utc(10, 10, 15)));
    cell.SetWindow(0, 0, 600);
    EXPECT_FALSE(cell.IsPowerOnAt(Utc(10, 10, 5)));
    cell.SetMode(3);
    EXPECT_FALSE(cell.IsPowerOnAt(Utc(10, 10, 5)));
}

TEST(CellSchedule, CopyAndEquality)
{
    CCellSch cell;
    cell.SetMode(CCellSch::kModeWindows);
    cell.SetWindow(0, 3600, 60);
    cell.SetWindow(1, 7200, 0);
    cell.SetExtra(5);
    CCellSch copy;
    copy.Copy(cell);
    EXPECT_EQ(copy.GetExtra(), 5);
    EXPECT_TRUE(copy.IsEqual(cell));
    copy.SetExtra(6);
    copy.SetWindow(1, 9999, 0); // a start without a duration is not compared
    EXPECT_TRUE(copy.IsEqual(cell));
    copy.SetWindow(0, 3601, 60);
    EXPECT_FALSE(copy.IsEqual(cell));
    copy.Copy(cell);
    copy.SetMode(CCellSch::kModePeriodic);
    EXPECT_FALSE(copy.IsEqual(cell));
}

TEST(InterrogationSchedule, DueStrictlyAfterTheNextTimeWhileEnabled)
{
    CScopedTimeZone zone("UTC");
    CCoreTestShell shell;
    CTestAppSettings settings;
    CTestAcquisitionServices services;
    services.now = Utc(10, 10, 20);

    CInterrogateSch schedule;
    EXPECT_TRUE(schedule.IsEnabled());
    EXPECT_FALSE(schedule.IsDue()); // no next time yet
    EXPECT_TRUE(schedule.UpdateNextTime());
    EXPECT_EQ(Text(schedule.GetNextTime()), "Wed 10 11:00:00");
    services.now = Utc(10, 11, 0);
    EXPECT_FALSE(schedule.IsDue());
    services.now = Utc(10, 11, 0, 1);
    EXPECT_TRUE(schedule.IsDue());
    EXPECT_TRUE(schedule.IsDue(services.now));
    schedule.SetEnabled(FALSE);
    EXPECT_FALSE(schedule.IsDue());

    schedule.SetInterval(900, 120);
    EXPECT_TRUE(schedule.IsEnabled());
    EXPECT_TRUE(schedule.UpdateNextTime());
    EXPECT_EQ(Text(schedule.GetNextTime()), "Wed 10 11:02:00");
    schedule.SetInterrogateOffset(0);
    EXPECT_EQ(schedule.CountDueTimes(Utc(10, 11, 0), Utc(10, 12, 0)), 4);

    schedule.Disable();
    EXPECT_FALSE(schedule.IsEnabled());
    EXPECT_FALSE(schedule.UpdateNextTime());
    EXPECT_FALSE(schedule.IsDue(Utc(20, 0, 0)));
    schedule.EnableAllDays();
    EXPECT_TRUE(schedule.UpdateNextTime());
}

TEST(InterrogationSchedule, CopyAndEqualityLeaveOutThePowerSchedule)
{
    CTestAcquisitionServices services;
    services.now = CTime(1'000'000);
    CInterrogateSch schedule;
    schedule.SetInterval(600, 30);
    schedule.GetCellSch().SetMode(CCellSch::kModePeriodic);
    CInterrogateSch copy;
    copy.Copy(schedule);
    EXPECT_TRUE(copy.IsEqual(schedule));
    EXPECT_EQ(copy.GetCellSch().GetMode(), CCellSch::kModePeriodic);
    copy.GetCellSch().SetMode(CCellSch::kModeAlwaysOn);
    EXPECT_FALSE(copy != schedule);
    copy.GetNextSch().Set(TRUE, CTime(5));
    EXPECT_TRUE(copy != schedule);
    copy.Copy(schedule);
    copy.SetEnabled(FALSE);
    EXPECT_TRUE(copy != schedule);
    copy.Copy(schedule);
    copy.GetDailySch().SetOffset(31);
    EXPECT_TRUE(copy != schedule);
}

// A data source made without a maker of the test's own gets the schedule
// classes, and its intervals run on the clock the data sources read.
TEST(DataSrcDefaultSchedules, DataSourcesGetTheScheduleClasses)
{
    CScopedTimeZone zone("Europe/Berlin");
    CCoreTestShell shell;
    CTestAppSettings settings;
    CTestAcquisitionServices services;
    CTestCmdQueueFactory queues;
    CTestParmSrc parmSrc{services};
    services.now = CTime(1'718'186'400 + 7 * 60 + 30); // 2024-06-12 12:07:30 local

    CTestDataSrc dataSrc{&parmSrc};
    auto* pSample = dynamic_cast<CScheduler*>(dataSrc.GetSampleSchedule());
    auto* pInterrogate = dynamic_cast<CInterrogateSch*>(dataSrc.GetInterrogateSch());
    auto* pSync = dynamic_cast<CInterrogateSch*>(dataSrc.GetSyncRTCSch());
    ASSERT_NE(pSample, nullptr);
    ASSERT_NE(dynamic_cast<CScheduler*>(dataSrc.GetLogSchedule()), nullptr);
    ASSERT_NE(pInterrogate, nullptr);
    ASSERT_NE(pSync, nullptr);
    EXPECT_TRUE(pInterrogate->IsEnabled());
    EXPECT_EQ(pInterrogate->GetDailySch().GetOffset(), CBaseDataSrc::kDefaultInterrogateOffset);
    EXPECT_FALSE(pSync->IsEnabled());

    dataSrc.setSampleInterval(600);
    EXPECT_EQ(pSample->GetKind(), CScheduler::kKindFromMidnight);
    EXPECT_EQ(dataSrc.GetSampleInterval(), 600);
    EXPECT_EQ(pSample->GetNextTime().GetTime(), 1'718'186'400 + 600);

    dataSrc.UpdateInterrogateTime();
    EXPECT_EQ(pInterrogate->GetNextTime().GetTime(), 1'718'186'400 + 3600 + 300);

    // A maker of the test's own stays registered.
    {
        CTestScheduleFactory schedules;
        CTestDataSrc other{&parmSrc};
        EXPECT_NE(dynamic_cast<CTestSchedule*>(other.GetSampleSchedule()), nullptr);
    }
}

} // namespace
