// The report property's time limits against Python's own calendar in
// several time zones, across changes of the clocks.

#include "tests/reports/model/ReptRecordTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/SystemPython.h"

#include "reports/model/CReptProperty.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace repttest;

namespace {

// The expected reference time and window, worked out with zoneinfo from the
// rules of each mode: "zone|mode|type|now|data|span|offset" in, "now data
// ref from to" (seconds since 1970) out, one line a case. Calendar fields
// out of range carry over as the C library's do (31 February is 3 March).
constexpr const char* kExpectedWindows = R"PY(
import sys
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

def wall(y, mo, d, h, mi, s, z):
    y += (mo - 1) // 12
    mo = (mo - 1) % 12 + 1
    return int((datetime(y, mo, 1, h, mi, s, tzinfo=z) + timedelta(days=d - 1)).timestamp())

def epoch(text, z):
    return int(datetime.fromisoformat(text).replace(tzinfo=z).timestamp()) if text else 0

for arg in sys.argv[1:]:
    zone, mode, kind, now_text, data_text, span, offset = arg.split('|')
    z, mode, kind, span, offset = ZoneInfo(zone), int(mode), int(kind), int(span), int(offset)
    now, data = epoch(now_text, z), epoch(data_text, z)
    ref, start, end = 1100000000, 1000000000, 1000000000 + span
    if mode == 1:
        ref = now
    elif mode == 2:
        n = datetime.fromtimestamp(now, z)
        ref = {1: now - 86400,
               2: wall(n.year, n.month - 1, 1, 0, 0, 0, z),
               3: wall(n.year - 1, 1, 1, 0, 0, 0, z)}.get(kind, now)
    elif mode in (3, 4):
        ref = data if mode == 4 and data else now
        r = datetime.fromtimestamp(ref, z)
        if kind == 1:
            start, end = ref - 86400, ref
        elif kind == 2:
            start, end = wall(r.year, r.month - 1, r.day, r.hour, r.minute, r.second, z), ref
        elif kind == 3:
            start, end = wall(r.year - 1, r.month, r.day, r.hour, r.minute, r.second, z), ref
        elif kind == 4:
            start, end = ref - span + offset, ref + offset
    print(now, data, ref, start, end)
)PY";

struct TimeLimitCase {
    const char* zone;
    int nMode;
    int nType;
    const char* now;    // local
    const char* data;   // local time of the newest data, "" for none
    int nSpan;          // To - From before the call
    int nOffset;        // CustReptOffsetSec
};

constexpr int kWeek = 7 * 86400;

const TimeLimitCase kCases[] = {
    // Data interval, monthly, on 31 March: From is "31 February", which is
    // 3 March, or 2 March in a leap year; Berlin's clocks go forward on
    // 31 March 2024.
    {"Europe/Berlin", CReptProperty::kModeDataInterval, CReptProperty::kTimeLimitMonth, "2024-05-01T00:00:00", "2024-03-31T10:00:00", 0, 0},
    {"Europe/Berlin", CReptProperty::kModeDataInterval, CReptProperty::kTimeLimitMonth, "2023-05-01T00:00:00", "2023-03-31T10:00:00", 0, 0},
    {"Europe/Berlin", CReptProperty::kModeDataInterval, CReptProperty::kTimeLimitYear, "2024-11-01T00:00:00", "2024-10-27T12:00:00", 0, 0},
    {"Europe/Berlin", CReptProperty::kModeCurrent, CReptProperty::kTimeLimitMonth, "2024-03-31T12:00:00", "", kWeek, 0},
    {"Europe/Berlin", CReptProperty::kModeFixed, CReptProperty::kTimeLimitMonth, "2024-03-31T12:00:00", "", kWeek, 0},
    {"Europe/Berlin", 7, CReptProperty::kTimeLimitMonth, "2024-03-31T12:00:00", "", kWeek, 0},
    {"America/New_York", CReptProperty::kModeInterval, CReptProperty::kTimeLimitMonth, "2024-03-15T08:30:00", "", 0, 0},
    {"America/New_York", CReptProperty::kModeInterval, CReptProperty::kTimeLimitDay, "2024-03-10T12:00:00", "", 0, 0},
    {"America/New_York", CReptProperty::kModeInterval, CReptProperty::kTimeLimitCustom, "2024-11-03T12:00:00", "", kWeek, 0},
    {"America/New_York", CReptProperty::kModeInterval, CReptProperty::kTimeLimitAll, "2024-11-03T12:00:00", "", kWeek, 0},
    {"America/New_York", CReptProperty::kModePrevious, CReptProperty::kTimeLimitMonth, "2024-01-15T09:00:00", "", kWeek, 0},
    {"America/New_York", CReptProperty::kModePrevious, CReptProperty::kTimeLimitMonth, "2024-11-20T09:00:00", "", kWeek, 0},
    {"America/New_York", CReptProperty::kModePrevious, CReptProperty::kTimeLimitYear, "2024-11-03T12:00:00", "", kWeek, 0},
    {"America/New_York", CReptProperty::kModePrevious, CReptProperty::kTimeLimitDay, "2024-03-11T01:30:00", "", kWeek, 0},
    {"America/New_York", CReptProperty::kModePrevious, CReptProperty::kTimeLimitCustom, "2024-03-11T01:30:00", "", kWeek, 0},
    {"Australia/Sydney", CReptProperty::kModeInterval, CReptProperty::kTimeLimitYear, "2024-02-29T12:00:00", "", 0, 0},
    {"Australia/Sydney", CReptProperty::kModeInterval, CReptProperty::kTimeLimitMonth, "2024-04-10T09:00:00", "", 0, 0},
    {"Australia/Sydney", CReptProperty::kModeDataInterval, CReptProperty::kTimeLimitCustom, "2024-10-20T00:00:00", "2024-10-08T00:00:00", kWeek, 3600},
    {"Australia/Sydney", CReptProperty::kModeDataInterval, CReptProperty::kTimeLimitCustom, "2024-10-20T00:00:00", "2024-10-08T00:00:00", kWeek, -7200},
    {"UTC", CReptProperty::kModeDataInterval, CReptProperty::kTimeLimitDay, "2024-06-01T06:00:00", "", 0, 0},
};

struct Expected {
    __time64_t now, data, ref, from, to;
};

std::string CaseArgument(const TimeLimitCase& c)
{
    std::ostringstream arg;
    arg << c.zone << '|' << c.nMode << '|' << c.nType << '|' << c.now << '|' << c.data << '|' << c.nSpan << '|'
        << c.nOffset;
    return arg.str();
}

} // namespace

using ReptTimeLimit = ReptRecordTest;

TEST_F(ReptTimeLimit, WindowsAgreeWithZoneinfoAcrossClockChanges)
{
    const std::optional<std::string> python = testpython::FindPython();
    if (!python)
        GTEST_SKIP() << "python3 is not installed";
    std::vector<std::string> argv{*python, "-c", kExpectedWindows};
    for (const TimeLimitCase& c : kCases)
        argv.push_back(CaseArgument(c));
    const CommandResult result = RunCommand(argv, 60000);
    ASSERT_TRUE(result.Succeeded()) << result.Describe();

    std::istringstream lines(result.m_output);
    for (const TimeLimitCase& c : kCases) {
        SCOPED_TRACE(CaseArgument(c));
        Expected e{};
        ASSERT_TRUE(lines >> e.now >> e.data >> e.ref >> e.from >> e.to);
        const CScopedTimeZone caseZone(c.zone);
        clock.now = CTime(e.now);
        Profile().m_nCustReptOffsetSec = c.nOffset;
        CReptProperty property;
        property.SetTimeLimitMode(c.nMode);
        property.SetTimeLimitType(c.nType);
        property.SetRefTime(CTime(1100000000));
        property.SetFrom(CTime(1000000000));
        property.SetTo(CTime(1000000000 + c.nSpan));

        property.ApplyTimeLimit(static_cast<time_t>(e.data));

        EXPECT_EQ(e.ref, property.GetRefTime().GetTime());
        EXPECT_EQ(e.from, property.GetFrom().GetTime());
        EXPECT_EQ(e.to, property.GetTo().GetTime());
    }
}

TEST_F(ReptTimeLimit, MonthBefore31MarchIsEarlyMarch)
{
    const CScopedTimeZone berlin("Europe/Berlin");
    struct Case {
        int nYear;
        int nFromDay;
    };
    for (const Case c : {Case{2023, 3}, Case{2024, 2}}) {
        SCOPED_TRACE(c.nYear);
        CReptProperty property;
        property.SetTimeLimitMode(CReptProperty::kModeDataInterval);
        property.SetTimeLimitType(CReptProperty::kTimeLimitMonth);
        const CTime latest(c.nYear, 3, 31, 10, 0, 0);
        property.ApplyTimeLimit(static_cast<time_t>(latest.GetTime()));
        EXPECT_EQ(latest, property.GetTo());
        EXPECT_EQ(CTime(c.nYear, 3, c.nFromDay, 10, 0, 0), property.GetFrom());
    }
}
