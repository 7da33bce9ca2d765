// Where the intervals of a condensed report begin and end: row starts on
// local calendar boundaries (checked against Python's zoneinfo), the start
// of a range report aligned to its interval and to its first sample, and
// the start and end of the other time limits.

#include "tests/reports/model/ReptItemTestSupport.h"
#include "tests/reports/model/ReptRecordTestSupport.h"

#include <sstream>

namespace {

// "zone kind count y m d" -> the epoch seconds of count consecutive local
// midnights (day), month starts (month) or year starts (year) from that
// date.
const char* const kBoundaryScript = R"PY(
import sys
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

for line in sys.stdin:
    zone, kind, count, y, m, d = line.split()
    z, count, y, m, d = ZoneInfo(zone), int(count), int(y), int(m), int(d)
    out = []
    for k in range(count):
        if kind == "day":
            day = datetime(y, m, d) + timedelta(days=k)
        elif kind == "month":
            day = datetime(y + (m - 1 + k) // 12, (m - 1 + k) % 12 + 1, 1)
        else:
            day = datetime(y + k, 1, 1)
        out.append(str(int(day.replace(tzinfo=z).timestamp())))
    print(" ".join(out))
)PY";

std::vector<CTime> RowStarts(const CReptDataBuf& buffer)
{
    std::vector<CTime> starts;
    for (int i = 0; i < buffer.GetCapacity(); ++i) {
        int status = 0;
        CTime start;
        CStatisticObj stats;
        buffer.GetPeriodStats(i, status, start, stats);
        starts.push_back(start);
    }
    return starts;
}

} // namespace

class ReptItemPeriodsTest : public ReptItemTest {
public:
    repttest::CPinnedClock clock;
};

// Daily rows keep local midnight across daylight-saving changes; a monthly
// report over three years has one row per calendar month and a yearly one
// one per calendar year, each at local midnight on the first.
TEST_F(ReptItemPeriodsTest, CondensedRowsStartOnLocalCalendarBoundariesInEveryZone)
{
    const char* const zones[] = {"America/New_York", "Europe/Berlin", "Australia/Sydney", "America/Santiago"};
    const struct {
        const char* kind;
        int resolution;
        int interval;
        int rows;
        int y, m, d;
    } cases[] = {
        {"day", CReptParm::kResDay, kDay, 60, 2026, 3, 1},
        {"day", CReptParm::kResDay, kDay, 40, 2026, 9, 20},
        {"month", CReptParm::kResMonth, 2160000, 36, 2024, 1, 1},
        {"year", CReptParm::kResYear, 31536000, 6, 2021, 1, 1},
    };
    std::string requests;
    for (const char* zone : zones)
        for (const auto& c : cases)
            requests += std::string(zone) + " " + c.kind + " " + std::to_string(c.rows) + " " + std::to_string(c.y)
                + " " + std::to_string(c.m) + " " + std::to_string(c.d) + "\n";
    std::string error;
    std::istringstream expected(RunPython(kBoundaryScript, requests, error));
    ASSERT_TRUE(error.empty()) << error;
    for (const char* zone : zones) {
        CScopedTimeZone tz(zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << zone << " " << c.kind << " from " << c.y << "-" << c.m);
            std::string line;
            std::getline(expected, line);
            std::istringstream want(line);
            CReptDataBuf buffer;
            const CTime start(c.y, c.m, c.d, 0, 0, 0);
            ASSERT_TRUE(buffer.AllocatePeriods(CReptDataBuf::ModeCondensed, c.resolution, c.rows, start,
                                               start + CTimeSpan(static_cast<__time64_t>(c.rows) * c.interval),
                                               c.interval));
            const std::vector<CTime> got = RowStarts(buffer);
            for (std::size_t i = 0; i < got.size(); ++i) {
                long long epoch = 0;
                want >> epoch;
                EXPECT_EQ(got[i].GetTime(), epoch) << "row " << i;
            }
        }
    }
}

// A range report starts at From, moved to its day's midnight for daily
// intervals and up to the next multiple of the interval, unless the first
// sample comes later; with UseUserCustomTimeLimit off the first sample
// counts from the interval boundary at or before it.
TEST_F(ReptItemPeriodsTest, ARangeStartsAtItsAlignedFromOrItsFirstSample)
{
    CScopedTimeZone tz("UTC");
    const time_t from = static_cast<time_t>(CTime(2026, 5, 10, 10, 20, 0).GetTime());
    const struct {
        BOOL userLimit;
        int interval;
        time_t first; // 0: no data files
        time_t start;
    } cases[] = {
        {TRUE, kHour, 0, from + 40 * 60},
        {TRUE, kDay, 0, from - (10 * kHour + 20 * 60)},
        {TRUE, kHour, from + 5 * kHour + 7, from + 5 * kHour + 7},
        {TRUE, kHour, from + 60, from + 40 * 60},
        {FALSE, kHour, from + 5 * kHour + 7, from + 5 * kHour - 20 * 60},
        {FALSE, 900, from + 60, from + 10 * 60},
        {TRUE, 0, from + 5 * kHour, from},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.userLimit << " " << c.interval << " " << c.first);
        std::filesystem::remove_all(project.Folder() + "Site.Data");
        if (c.first != 0)
            WriteMonth(2026, 5, {Sample(c.first, 1.0), Sample(c.first + 60, 2.0)});
        Profile().m_bUseUserCustomTimeLimit = c.userLimit;
        auto item = MakeItem(CReptProperty::kTimeLimitCustom, CReptProperty::kModeFixed, CTime(), CTime(from),
                             CTime(2026, 5, 31, 0, 0, 0));
        item->BuildFileList(ProjectPath());
        EXPECT_EQ(item->GetPeriodStart(c.interval).GetTime(), c.start);
        EXPECT_EQ(item->GetInterval(), c.interval);
    }
}

TEST_F(ReptItemPeriodsTest, AllDataStartsAtTheLastBoundaryBeforeItsFirstSampleAndEndsNow)
{
    CScopedTimeZone tz("Europe/Berlin");
    clock.now = CTime(2026, 12, 15, 9, 0, 0);
    auto item = MakeItem(CReptProperty::kTimeLimitAll, CReptProperty::kModeFixed, CTime(2026, 1, 1, 0, 0, 0));
    item->BuildFileList(ProjectPath());
    EXPECT_EQ(item->GetPeriodStart(kHour), clock.now);
    EXPECT_EQ(item->GetPeriodEnd(), clock.now);

    const struct {
        CTime first;
        int interval;
        CTime start;
    } cases[] = {
        {CTime(2026, 3, 4, 10, 20, 0), kHour, CTime(2026, 3, 4, 10, 0, 0)},
        // Strictly before: a sample on the boundary starts one interval
        // earlier.
        {CTime(2026, 3, 4, 10, 0, 0), kHour, CTime(2026, 3, 4, 9, 0, 0)},
        {CTime(2026, 3, 4, 0, 0, 0), kDay, CTime(2026, 3, 3, 0, 0, 0)},
        {CTime(2026, 3, 4, 10, 20, 0), 900, CTime(2026, 3, 4, 10, 15, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.Format("%Y-%m-%d %H:%M").GetString());
        WriteMonth(2026, 3, {Sample(static_cast<time_t>(c.first.GetTime()), 1.0)});
        item->BuildFileList(ProjectPath());
        EXPECT_EQ(item->GetPeriodStart(c.interval), c.start);
        // The rows span from the start to now, with room to spare.
        const int rows = item->CountPeriods(c.interval);
        EXPECT_EQ(item->GetSpan(), (clock.now - c.start).GetTotalSeconds());
        EXPECT_EQ(rows, item->GetSpan() / c.interval + 2);
    }

    // The first file vanished: no start can be had.
    std::filesystem::remove(MonthFile(2026, 3));
    EXPECT_EQ(item->GetPeriodStart(kHour).GetTime(), 0);
}

TEST_F(ReptItemPeriodsTest, AYearEndsNowWhenItIsNotOverAndAnUnknownTypeHasNoStart)
{
    CScopedTimeZone tz("Europe/Berlin");
    clock.now = CTime(2026, 12, 15, 9, 0, 0);
    auto year = MakeItem(CReptProperty::kTimeLimitYear, CReptProperty::kModeFixed, CTime(2026, 6, 1, 0, 0, 0));
    EXPECT_EQ(year->GetPeriodEnd(), clock.now);
    year->GetProperty().SetRefTime(CTime(2025, 6, 1, 0, 0, 0));
    EXPECT_EQ(year->GetPeriodEnd(), CTime(2025, 12, 31, 23, 59, 59));

    auto unknown = MakeItem(9, CReptProperty::kModeFixed, CTime(2026, 6, 1, 0, 0, 0));
    EXPECT_EQ(unknown->GetPeriodStart(kHour).GetTime(), 0);
    EXPECT_TRUE(shell.Showed("DEB Return wrong Time"));
    EXPECT_EQ(unknown->GetPeriodEnd(), CTime(1971, 1, 1, 0, 0, 0));
    EXPECT_FALSE(unknown->AllocatePeriods(unknown->GetPeriodStart(kHour), kHour, 10));
    CTime from, to;
    EXPECT_FALSE(unknown->GetLoadWindow(from, to));
}
