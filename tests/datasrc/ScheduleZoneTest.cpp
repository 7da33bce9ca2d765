// The schedules' due times against Python's zoneinfo, in zones with and
// without changes of the clocks: New York (one hour at 02:00), Berlin (one
// hour at 02:00 and 03:00), Lord Howe (half an hour at 02:00) and UTC. The
// days around each change are where counting in real seconds goes wrong.

#include "datasrc/CDailySch.h"
#include "datasrc/CNextSch.h"
#include "datasrc/CScheduler.h"

#include "ScheduleReference.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using schedref::Answer;
using schedref::Case;

constexpr const char* kNewYork = "America/New_York";
constexpr const char* kBerlin = "Europe/Berlin";
constexpr const char* kLordHowe = "Australia/Lord_Howe";
constexpr const char* kUTC = "UTC";

std::vector<Answer> AskPython(const std::vector<Case>& cases)
{
    std::string error;
    std::vector<Answer> answers;
    if (const auto python = schedref::FindPython())
        answers = schedref::Ask(*python, cases, error);
    else
        error = "python3 is not installed";
    EXPECT_EQ(error, "");
    return answers;
}

std::string Describe(const Case& c)
{
    return c.zone + " now " + c.now + ": " + c.op + " " + c.args;
}

std::string ScheduleZoneShow(std::optional<long long> t)
{
    if (!t)
        return "none";
    const CTime time(*t);
    return std::to_string(*t) + " (local " + time.Format("%Y-%m-%d %H:%M:%S").GetString() + ", UTC "
        + time.FormatGmt("%H:%M:%S").GetString() + ")";
}

// Sets a daily part from the script's arguments: mode, interval, window
// start and end, four times, day marks, offset.
void SetDaily(CDailySch& daily, const Case& c, const Answer& a)
{
    daily.SetInterval(static_cast<int>(a.args.at(1)), static_cast<int>(a.args.at(8)));
    daily.SetMode(static_cast<int>(a.args.at(0)));
    daily.SetWindow(static_cast<int>(a.args.at(2)), static_cast<int>(a.args.at(3)));
    for (int i = 0; i < CDailySch::kTimeCount; ++i)
        daily.SetTime(i, static_cast<int>(a.args.at(static_cast<std::size_t>(4 + i))));
    std::istringstream in(c.args);
    std::string token;
    while (in >> token) {
        if (token[0] != 'm')
            continue;
        for (int d = 0; d < CDailySch::kDayCount; ++d)
            daily.SetDayMark(d, token.at(static_cast<std::size_t>(d + 1)) == '1' ? 1 : 0);
    }
}

std::optional<long long> SchedulerAnswer(const Case& c, const Answer& a)
{
    const CTime now(a.now);
    if (c.op == "first")
        return CScheduler::CalcFirstLogTimeAt(now, static_cast<int>(a.args.at(0))).GetTime();
    CScheduler schedule;
    if (c.op == "count6") {
        schedule.SetKind(CScheduler::kKindFromMidnight);
        schedule.SetPeriod(static_cast<int>(a.args.at(0)));
        return schedule.CountDueTimes(now, CTime(a.args.at(1)));
    }
    // Kind and period as given: a weekly value already has its weekday.
    schedule.SetKind(static_cast<int>(a.args.at(0)));
    schedule.SetPeriod(static_cast<int>(a.args.at(1)));
    schedule.CalcNextTimeAt(now, static_cast<int>(a.args.at(2)));
    return schedule.GetNextTime().GetTime();
}

std::optional<long long> DailyAnswer(const Case& c, const Answer& a)
{
    CDailySch daily;
    SetDaily(daily, c, a);
    const CTime now(a.now);
    if (c.op == "dailycount")
        return daily.CountScheduledTimes(now, CTime(a.args.at(9)));
    CNextSch next;
    const BOOL valid = c.op == "dailyfrom" ? daily.CalcNextTimeFrom(next, now, FALSE) : daily.CalcNextTimeAt(next, now);
    if (!valid)
        return std::nullopt;
    return next.GetNextTime().GetTime();
}

template <class Compute>
void ExpectSameAsPython(const std::vector<Case>& cases, Compute compute)
{
    const std::vector<Answer> answers = AskPython(cases);
    ASSERT_EQ(answers.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        CScopedTimeZone zone(c.zone);
        SCOPED_TRACE(Describe(c));
        EXPECT_EQ(ScheduleZoneShow(compute(c, answers[i])), ScheduleZoneShow(answers[i].result));
    }
}

// Kinds 2, 3, 4 and 6: "sched <kind> <period> <extra>".
TEST(ScheduleZones, SchedulerNextTimesKeepTheLocalClock)
{
    CCoreTestShell shell;
    const std::vector<Case> cases = {
        // Kind 6 counts its grid on the local clock from midnight.
        {kUTC, "2024-01-10T10:00:00", "sched", "6 3600 0"},
        {kUTC, "2024-01-10T10:59:59", "sched", "6 3600 60"},
        {kUTC, "2024-01-10T22:00:00", "sched", "6 25200 0"},
        {kNewYork, "2024-03-10T01:30:00", "sched", "6 3600 0"},      // 02:00 skipped: due at the jump
        {kNewYork, "2024-03-10T00:30:00", "sched", "6 21600 0"},     // 06:00 on the new clock
        {kNewYork, "2024-03-10T00:30:00", "sched", "6 21600 120"},
        {kNewYork, "2024-11-03T00:30:00", "sched", "6 21600 0"},
        {kNewYork, "2024-11-03T01:30:00", "sched", "6 3600 0"},      // 01:00 shown again
        {kNewYork, "2024-11-03T01:30:00+1", "sched", "6 3600 0"},
        {kNewYork, "2024-06-10T10:07:00", "sched", "6 7200 0"},
        {kBerlin, "2024-03-31T01:55:00", "sched", "6 600 0"},
        {kBerlin, "2024-03-31T03:05:00", "sched", "6 600 0"},
        {kBerlin, "2024-03-31T01:30:00", "sched", "6 1500 0"},
        {kBerlin, "2024-10-27T02:50:00", "sched", "6 600 0"},        // back onto 02:00
        {kBerlin, "2024-10-27T02:55:00+1", "sched", "6 1500 0"},
        {kBerlin, "2024-10-26T22:00:00", "sched", "6 25200 0"},      // past midnight, over the change
        {kLordHowe, "2024-10-06T01:00:00", "sched", "6 7200 0"},
        {kLordHowe, "2024-10-06T01:40:00", "sched", "6 1800 0"},
        {kLordHowe, "2024-04-07T01:45:00", "sched", "6 1800 0"},
        {kLordHowe, "2024-04-07T01:45:00+1", "sched", "6 1800 0"},
        {kLordHowe, "2024-04-07T10:07:00", "sched", "6 7200 0"},
        // Daily: the same time of day the next day, whatever the clocks did.
        {kUTC, "2024-01-10T08:00:00", "sched", "2 @2020-05-05T08:00:00 0"},
        {kNewYork, "2024-03-09T09:00:00", "sched", "2 @2024-01-02T08:00:00 0"},
        {kNewYork, "2024-03-09T12:00:00", "sched", "2 @2024-01-02T02:30:00 0"},
        {kNewYork, "2024-11-02T09:00:00", "sched", "2 @2024-01-02T08:00:00 30"},
        {kBerlin, "2024-10-26T12:00:00", "sched", "2 @2024-01-02T02:30:00 0"},
        {kBerlin, "2024-10-27T02:30:00", "sched", "2 @2024-01-02T02:30:00 0"},
        {kLordHowe, "2024-10-05T23:00:00", "sched", "2 @2024-01-02T02:15:00 0"},
        // Weekly.
        {kBerlin, "2024-03-24T09:00:00", "sched", "3 @2024-01-07T08:00:00 0"},
        {kNewYork, "2024-11-01T09:00:00", "sched", "3 @2024-01-07T08:00:00 0"},
        {kLordHowe, "2024-04-01T12:00:00", "sched", "3 @2024-01-07T01:45:00 0"},
        // Monthly: calendar months, the last day of a shorter month.
        {kUTC, "2024-04-10T10:00:00", "sched", "4 @2024-01-31T08:00:00 0"},
        {kUTC, "2024-02-15T10:00:00", "sched", "4 @2024-01-31T08:00:00 0"},
        {kUTC, "2024-01-31T09:00:00", "sched", "4 @2024-01-31T08:00:00 0"},
        {kNewYork, "2024-03-15T09:00:00", "sched", "4 @2024-01-15T08:00:00 0"},
        {kNewYork, "2024-03-09T09:00:00", "sched", "4 @2024-01-10T08:00:00 0"},
        {kBerlin, "2024-09-30T09:00:00", "sched", "4 @2024-01-27T02:30:00 0"},
        {kLordHowe, "2024-03-20T09:00:00", "sched", "4 @2024-01-07T01:45:00 0"},
    };
    ExpectSameAsPython(cases, SchedulerAnswer);
}

// The kind 6 start time ("first <interval>") and count ("count6 <period>
// <to>").
TEST(ScheduleZones, SchedulerFirstLogTimesAndCountsFollowTheLocalGrid)
{
    CCoreTestShell shell;
    const std::vector<Case> cases = {
        {kUTC, "2026-06-10T10:07:30", "first", "600"},
        {kUTC, "2026-06-10T00:00:00", "first", "600"},
        {kUTC, "2026-06-10T10:07:30", "first", "0"},
        {kNewYork, "2024-03-10T10:07:00", "first", "7200"},
        {kNewYork, "2024-03-10T03:00:00", "first", "3600"},
        {kNewYork, "2024-11-03T01:10:00+1", "first", "3600"},
        {kNewYork, "2024-11-03T01:10:00", "first", "3600"},
        {kBerlin, "2026-03-29T03:00:00", "first", "600"},
        {kBerlin, "2024-03-31T00:00:00", "first", "900"},
        {kBerlin, "2024-10-27T02:05:00+1", "first", "600"},
        {kLordHowe, "2024-10-06T02:40:00", "first", "600"},
        {kLordHowe, "2024-10-06T02:30:00", "first", "3600"},
        {kLordHowe, "2024-04-07T01:40:00+1", "first", "1800"},
        {kLordHowe, "2024-04-07T00:00:00", "first", "0"},
        {kUTC, "2024-01-10T10:30:00", "count6", "3600 @2024-01-10T12:30:00"},
        {kUTC, "2024-01-10T10:30:00", "count6", "3600 @2024-01-10T12:00:00"},
        // A day of 23, 25 and 24.5 hours.
        {kNewYork, "2024-03-10T00:00:00", "count6", "3600 @2024-03-11T00:00:00"},
        {kBerlin, "2024-10-27T00:00:00", "count6", "3600 @2024-10-28T00:00:00"},
        {kLordHowe, "2024-04-07T00:00:00", "count6", "1800 @2024-04-08T00:00:00"},
        // Local midnight lies inside, UTC midnight does not.
        {kLordHowe, "2024-06-10T23:00:00", "count6", "86400 @2024-06-11T01:00:00"},
        {kNewYork, "2024-06-10T18:00:00", "count6", "86400 @2024-06-10T21:00:00"},
        {kBerlin, "2024-10-26T21:00:00", "count6", "25200 @2024-10-29T00:00:00"},
    };
    ExpectSameAsPython(cases, SchedulerAnswer);
}

// "<op> mode interval window-start window-end t0 t1 t2 t3 marks offset".
TEST(ScheduleZones, DailyTimesKeepTheLocalClock)
{
    CCoreTestShell shell;
    const std::string hourly = "0 3600 0 86399 -1 -1 -1 -1 m1111111 ";
    const std::string sixAndSix = "1 3600 0 86399 21600 64800 -1 -1 m1111111 ";
    const std::string officeHours = "0 1800 28800 61200 -1 -1 -1 -1 m0111110 ";
    const std::string mondays = "0 3600 28800 61200 -1 -1 -1 -1 m0100000 ";
    const std::vector<Case> cases = {
        {kUTC, "2024-01-10T10:20:00", "dailynext", hourly + "0"},
        {kUTC, "2024-01-10T23:30:00", "dailynext", hourly + "0"},
        {kUTC, "2024-01-10T10:20:00", "dailynext", hourly + "300"},
        {kUTC, "2024-01-10T10:02:00", "dailyfrom", hourly + "300"},
        {kUTC, "2024-01-12T18:00:00", "dailynext", mondays + "300"},
        {kNewYork, "2024-03-10T01:30:00", "dailynext", hourly + "0"},
        {kNewYork, "2024-03-10T01:30:00", "dailynext", hourly + "300"},
        {kNewYork, "2024-03-09T19:00:00", "dailynext", sixAndSix + "0"},
        {kNewYork, "2024-11-02T19:00:00", "dailynext", sixAndSix + "0"},
        {kNewYork, "2024-11-03T01:40:00", "dailynext", hourly + "0"},
        {kNewYork, "2024-03-08T18:00:00", "dailynext", mondays + "0"},
        {kBerlin, "2024-03-30T12:00:00", "dailynext", sixAndSix + "0"},
        {kBerlin, "2024-03-30T19:00:00", "dailynext", sixAndSix + "0"},
        {kBerlin, "2024-03-30T19:00:00", "dailynext", sixAndSix + "-600"},
        {kBerlin, "2024-10-27T02:30:00", "dailynext", hourly + "300"},
        {kBerlin, "2024-10-27T02:30:00+1", "dailynext", hourly + "300"},
        {kBerlin, "2024-10-25T17:30:00", "dailynext", officeHours + "120"},
        {kBerlin, "2024-03-31T01:30:00", "dailyfrom", hourly + "300"},
        {kLordHowe, "2024-10-06T01:40:00", "dailynext", hourly + "0"},
        {kLordHowe, "2024-04-07T01:40:00", "dailynext", hourly + "0"},
        {kLordHowe, "2024-04-06T16:50:00", "dailynext", officeHours + "0"},
        {kUTC, "2024-01-10T10:30:00", "dailycount", hourly + "0 @2024-01-10T12:30:00"},
        {kUTC, "2024-01-10T10:30:00", "dailycount", hourly + "0 @2024-01-10T10:45:00"},
        {kUTC, "2024-01-10T10:30:00", "dailycount", hourly + "-900 @2024-01-10T12:30:00"},
        {kNewYork, "2024-03-10T00:00:00", "dailycount", hourly + "0 @2024-03-11T00:00:00"},
        {kBerlin, "2024-10-27T00:00:00", "dailycount", hourly + "300 @2024-10-28T00:00:00"},
        {kLordHowe, "2024-04-05T12:00:00", "dailycount", officeHours + "60 @2024-04-10T00:00:00"},
        {kNewYork, "2024-11-01T12:00:00", "dailycount", mondays + "0 @2024-11-12T00:00:00"},
    };
    ExpectSameAsPython(cases, DailyAnswer);
}

} // namespace
