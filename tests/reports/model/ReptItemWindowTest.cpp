// The time windows of a report item, the start and end of its intervals,
// the time limits of its property and its month file lists, each checked
// against Python's zoneinfo in several time zones across daylight-saving
// changes.

#include "tests/reports/model/ReptItemTestSupport.h"

#include "reports/model/ReptDataFiles.h"

#include <sstream>

namespace {

const char* const kZones[] = {"America/New_York", "Europe/Berlin", "Australia/Sydney", "Asia/Kolkata"};

// Reads "zone<TAB>case line" requests and answers each with the expected
// epoch seconds (or "whole"), computed with zoneinfo. Request kinds:
//   window TYPE OFFSET Y M D h m s   the window of a day, month or year
//                                    report on that local time
//   limit TYPE T                     From and To of a data-interval limit
//                                    that ends at epoch T
//   months FROM TO                   the local months from epoch FROM to TO
const char* const kReferenceScript = R"PY(
import sys
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

def local(z, y, mo, d, h=0, mi=0, s=0):
    # Day and month overflow carry over as the C library's mktime does.
    while mo < 1:
        mo += 12; y -= 1
    while mo > 12:
        mo -= 12; y += 1
    base = datetime(y, mo, 1, h, mi, s)
    return int((base + timedelta(days=d - 1)).replace(tzinfo=z).timestamp())

def last_day(y, mo):
    nxt = datetime(y + (mo == 12), mo % 12 + 1, 1)
    return (nxt - timedelta(days=1)).day

for line in sys.stdin:
    zone, *words = line.split()
    z = ZoneInfo(zone)
    kind = words[0]
    if kind == "window":
        typ, off, y, mo, d = map(int, words[1:6])
        if typ == 1:
            print(local(z, y, mo, d) + off, local(z, y, mo, d, 23, 59, 59) + off)
        elif off == 0:
            print("whole")
        elif typ == 2:
            print(local(z, y, mo, 1) + off, local(z, y, mo, last_day(y, mo), 23, 59, 59) + off)
        else:
            print(local(z, y, 1, 1) + off, local(z, y, 12, 31, 23, 59, 59) + off)
    elif kind == "limit":
        typ, t = int(words[1]), int(words[2])
        r = datetime.fromtimestamp(t, z)
        if typ == 1:
            start = t - 86400
        elif typ == 2:
            start = local(z, r.year, r.month - 1, r.day, r.hour, r.minute, r.second)
        else:
            start = local(z, r.year - 1, r.month, r.day, r.hour, r.minute, r.second)
        print(start, t)
    elif kind == "months":
        a = datetime.fromtimestamp(int(words[1]), z)
        b = datetime.fromtimestamp(int(words[2]), z)
        y, mo, out = a.year, a.month, []
        while (y, mo) <= (b.year, b.month):
            out.append("%d-%d" % (y, mo))
            y, mo = (y + 1, 1) if mo == 12 else (y, mo + 1)
        print(" ".join(out) if out else "none")
)PY";

std::vector<std::string> ReferenceLines(const std::string& requests)
{
    std::string error;
    const std::string output = RunPython(kReferenceScript, requests, error);
    EXPECT_TRUE(error.empty()) << error;
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Epochs(CTime a, CTime b)
{
    return std::to_string(a.GetTime()) + " " + std::to_string(b.GetTime());
}

struct WindowCase {
    int type;
    int offset;
    int year, month, day, hour;
};

// Days of daylight-saving changes in the zones above, a month end, a leap
// day and a year end.
const WindowCase kWindowCases[] = {
    {1, 0, 2026, 3, 8, 12},   {1, 21600, 2026, 3, 29, 1}, {1, -7200, 2026, 4, 5, 23}, {1, 21600, 2026, 11, 1, 3},
    {1, 3600, 2026, 10, 4, 2}, {1, 0, 2024, 2, 29, 12},   {2, 0, 2026, 3, 15, 12},    {2, 21600, 2026, 3, 31, 23},
    {2, -3600, 2026, 10, 1, 0}, {2, 86400, 2024, 2, 10, 5}, {3, 0, 2025, 6, 1, 0},     {3, 7200, 2025, 12, 31, 23},
};

} // namespace

class ReptItemWindowTest : public ReptItemTest {};

// The window of a day, month or year report, and the start and end of its
// first and last interval, are local calendar times plus the day offset.
TEST_F(ReptItemWindowTest, WindowsAndIntervalBoundsFollowLocalCalendarTimeInEveryZone)
{
    std::string requests;
    for (const char* zone : kZones)
        for (const WindowCase& c : kWindowCases)
            requests += std::string(zone) + " window " + std::to_string(c.type) + " " + std::to_string(c.offset) + " "
                + std::to_string(c.year) + " " + std::to_string(c.month) + " " + std::to_string(c.day) + "\n";
    const std::vector<std::string> expected = ReferenceLines(requests);
    ASSERT_EQ(expected.size(), std::size(kZones) * std::size(kWindowCases));
    std::size_t n = 0;
    for (const char* zone : kZones) {
        CScopedTimeZone tz(zone);
        for (const WindowCase& c : kWindowCases) {
            const std::string& want = expected[n++];
            SCOPED_TRACE(testing::Message() << zone << " type " << c.type << " offset " << c.offset << " " << c.year
                                            << "-" << c.month << "-" << c.day);
            Profile().m_nBeginDayOffsetSec = c.offset;
            auto item = MakeItem(c.type, CReptProperty::kModeFixed, CTime(c.year, c.month, c.day, c.hour, 30, 0));
            CTime from, to;
            if (!item->GetLoadWindow(from, to)) {
                EXPECT_EQ(want, "whole");
                continue;
            }
            EXPECT_EQ(Epochs(from, to), want);
            EXPECT_EQ(item->GetPeriodStart(kHour), from);
            if (c.type != CReptProperty::kTimeLimitYear) {
                EXPECT_EQ(item->GetPeriodEnd(), to);
            }
        }
    }
}

// A data-interval limit ends at the newest sample and reaches back a day,
// a calendar month or a calendar year of local time; 31 March less a month
// is 3 March, or 2 March in a leap year.
TEST_F(ReptItemWindowTest, DataIntervalLimitsReachBackInLocalCalendarTime)
{
    const struct {
        int type;
        int year, month, day, hour;
    } cases[] = {
        {2, 2026, 3, 31, 10}, {2, 2024, 3, 31, 10}, {2, 2026, 1, 15, 8}, {2, 2026, 11, 1, 12},
        {1, 2026, 3, 29, 12}, {3, 2024, 2, 29, 10}, {3, 2026, 10, 26, 9}, {2, 2026, 4, 5, 12},
    };
    std::string requests;
    std::vector<time_t> ends;
    for (const char* zone : kZones) {
        CScopedTimeZone tz(zone);
        for (const auto& c : cases) {
            const time_t t = static_cast<time_t>(CTime(c.year, c.month, c.day, c.hour, 0, 0).GetTime());
            ends.push_back(t);
            requests += std::string(zone) + " limit " + std::to_string(c.type) + " " + std::to_string(t) + "\n";
        }
    }
    const std::vector<std::string> expected = ReferenceLines(requests);
    ASSERT_EQ(expected.size(), ends.size());
    std::size_t n = 0;
    for (const char* zone : kZones) {
        CScopedTimeZone tz(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << zone << " type " << c.type << " " << c.year << "-" << c.month << "-"
                                            << c.day);
            CReptProperty property;
            property.SetTimeLimitType(c.type);
            property.SetTimeLimitMode(CReptProperty::kModeDataInterval);
            property.ApplyTimeLimit(ends[n]);
            EXPECT_EQ(Epochs(property.GetFrom(), property.GetTo()), expected[n]);
            ++n;
        }
    }
    CScopedTimeZone berlin("Europe/Berlin");
    for (const auto& [year, day] : {std::pair{2026, 3}, std::pair{2024, 2}}) {
        CReptProperty property;
        property.SetTimeLimitType(CReptProperty::kTimeLimitMonth);
        property.SetTimeLimitMode(CReptProperty::kModeDataInterval);
        property.ApplyTimeLimit(static_cast<time_t>(CTime(year, 3, 31, 10, 0, 0).GetTime()));
        EXPECT_EQ(property.GetFrom(), CTime(year, 3, day, 10, 0, 0)) << year;
    }
}

// A range lists the files of the local months from From's to To's, also
// when From and To lie near a month's end where UTC is already in another
// month.
TEST_F(ReptItemWindowTest, RangeFileListsHoldTheLocalMonthsFromFromToTo)
{
    for (int year = 2025; year <= 2027; ++year)
        for (int month = 1; month <= 12; ++month)
            WriteMonth(year, month, {Sample(static_cast<time_t>(CTime(year, month, 10, 12, 0, 0).GetTime()), 1.0)});
    const struct {
        int fy, fm, fd, fh;
        int ty, tm, td, th;
    } cases[] = {
        {2026, 3, 31, 23, 2026, 4, 1, 0}, {2025, 12, 31, 22, 2026, 1, 1, 1}, {2026, 1, 1, 0, 2026, 1, 1, 0},
        {2025, 11, 15, 12, 2027, 2, 1, 0}, {2026, 10, 31, 23, 2026, 11, 1, 1}, {2026, 5, 1, 0, 2026, 4, 30, 23},
    };
    std::string requests;
    std::vector<std::pair<CTime, CTime>> ranges;
    for (const char* zone : kZones) {
        CScopedTimeZone tz(zone);
        for (const auto& c : cases) {
            ranges.emplace_back(CTime(c.fy, c.fm, c.fd, c.fh, 30, 0), CTime(c.ty, c.tm, c.td, c.th, 30, 0));
            requests += std::string(zone) + " months " + std::to_string(ranges.back().first.GetTime()) + " "
                + std::to_string(ranges.back().second.GetTime()) + "\n";
        }
    }
    const std::vector<std::string> expected = ReferenceLines(requests);
    ASSERT_EQ(expected.size(), ranges.size());
    std::size_t n = 0;
    for (const char* zone : kZones) {
        CScopedTimeZone tz(zone);
        for (std::size_t i = 0; i < std::size(cases); ++i, ++n) {
            SCOPED_TRACE(testing::Message() << zone << " case " << i);
            std::string want;
            std::istringstream months(expected[n]);
            for (std::string ym; months >> ym;) {
                if (ym == "none")
                    break;
                const int y = std::stoi(ym.substr(0, 4));
                const int m = std::stoi(ym.substr(5));
                want += MonthFile(y, m) + "\n";
            }
            CMyStringArray list;
            const BOOL listed = ListDataFilesBetween(list, ranges[n].first, ranges[n].second, source.Parm(0), ProjectPath());
            std::string got;
            for (int k = 0; k < list.GetSize(); ++k)
                got += std::string(list[k].GetString()) + "\n";
            EXPECT_EQ(got, want);
            EXPECT_EQ(listed, !want.empty());

            auto item = MakeItem(CReptProperty::kTimeLimitCustom, CReptProperty::kModeFixed, CTime(),
                                 ranges[n].first, ranges[n].second);
            item->BuildFileList(ProjectPath());
            EXPECT_EQ(item->GetFileList().GetSize(), list.GetSize());
        }
    }
}

// A daily report for the last day of a month with the day starting at
// 06:00 reads that month's file and the next one's, and keeps the samples
// from 06:00:00 of that day to 05:59:59 of the next.
TEST_F(ReptItemWindowTest, ADailyReportOnAMonthsLastDayWithADayOffsetReachesIntoTheNextMonth)
{
    CScopedTimeZone tz("Europe/Berlin");
    Profile().m_nBeginDayOffsetSec = 21600;
    const auto at = [](int month, int day, int hour, int minute, int second) {
        return static_cast<time_t>(CTime(2026, month, day, hour, minute, second).GetTime());
    };
    WriteMonth(2026, 3, {Sample(at(3, 30, 12, 0, 0), 1.0), Sample(at(3, 31, 5, 59, 59), 2.0),
                         Sample(at(3, 31, 6, 0, 0), 3.0), Sample(at(3, 31, 23, 0, 0), 4.0)});
    WriteMonth(2026, 4, {Sample(at(4, 1, 5, 59, 59), 5.0), Sample(at(4, 1, 6, 0, 0), 6.0)});
    auto item = MakeItem(CReptProperty::kTimeLimitDay, CReptProperty::kModeFixed, CTime(2026, 3, 31, 15, 0, 0));
    LoadStandard(*item, ProjectPath());
    ASSERT_EQ(item->GetFileList().GetSize(), 2);
    std::vector<double> values;
    for (const CTimeStampData& r : Records(*item))
        values.push_back(r.GetValue());
    EXPECT_EQ(values, (std::vector<double>{3.0, 4.0, 5.0}));
    EXPECT_EQ(item->GetFirstSampleTime().GetTime(), at(3, 31, 6, 0, 0));
    EXPECT_EQ(item->GetLastSampleTime().GetTime(), at(4, 1, 5, 59, 59));

    // Without the offset the month's last day stays in its month.
    Profile().m_nBeginDayOffsetSec = 0;
    item->BuildFileList(ProjectPath());
    EXPECT_EQ(item->GetFileList().GetSize(), 1);
}
