// The statistics of a condensed report per interval, against GNU datamash:
// the samples the item counts are grouped by their interval's start, which
// Python's zoneinfo computes in local time, and datamash gives count, sum,
// mean, maximum, minimum and population standard deviation of each group.
// The item must hold one row per group, starting at the group's start, with
// the same six statistics.

#include "tests/reports/model/ReptItemTestSupport.h"

#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace {

// argv[1]: hour, day, month, year or a fixed interval in seconds; argv[2]:
// the zone. Reads "epoch value" lines, writes "start<TAB>value".
const char* const kGroupScript = R"PY(
import sys
from datetime import datetime
from zoneinfo import ZoneInfo

kind, z = sys.argv[1], ZoneInfo(sys.argv[2])
for line in sys.stdin:
    t, v = line.split()
    t = int(t)
    d = datetime.fromtimestamp(t, z)
    if kind == "hour":
        start = d.replace(minute=0, second=0)
    elif kind == "day":
        start = d.replace(hour=0, minute=0, second=0, fold=0)
    elif kind == "month":
        start = d.replace(day=1, hour=0, minute=0, second=0, fold=0)
    elif kind == "year":
        start = d.replace(month=1, day=1, hour=0, minute=0, second=0, fold=0)
    else:
        start = None
    key = int(start.timestamp()) if start else t - t % int(kind)
    print("%d\t%s" % (key, v))
)PY";

struct GroupStats {
    double count, sum, mean, max, min, pstdev;
};

// The reference statistics by interval start.
std::map<time_t, GroupStats> ReferenceGroups(const std::string& kind, const std::string& zone,
                                             const std::vector<CTimeStampData>& counted)
{
    std::string input;
    char line[64];
    for (const CTimeStampData& s : counted) {
        std::snprintf(line, sizeof line, "%lld %.17g\n", static_cast<long long>(s.GetTime().GetTime()), s.GetValue());
        input += line;
    }
    std::string error;
    char pattern[] = "/tmp/quorix-rept-group-XXXXXX.py";
    const int fd = ::mkstemps(pattern, 3);
    ::close(fd);
    std::ofstream(pattern) << kGroupScript;
    const std::string output = RunReferenceTool(
        testpython::Command() + " " + pattern + " " + kind + " " + zone
            + " | datamash -s -g 1 count 2 sum 2 mean 2 max 2 min 2 pstdev 2 --format=%.15g",
        input, error);
    std::remove(pattern);
    EXPECT_TRUE(error.empty()) << error;
    std::map<time_t, GroupStats> groups;
    std::istringstream in(output);
    long long key = 0;
    GroupStats g{};
    while (in >> key >> g.count >> g.sum >> g.mean >> g.max >> g.min >> g.pstdev)
        groups[static_cast<time_t>(key)] = g;
    return groups;
}

// The rows of the item that an interval reached, by their start.
std::map<time_t, GroupStats> ItemRows(const CReptParm& item)
{
    std::map<time_t, GroupStats> rows;
    const CReptDataBuf& buffer = item.GetDataBuf();
    for (int i = 0; i < buffer.GetCapacity(); ++i) {
        int status = 0;
        CTime start;
        CStatisticObj stats;
        buffer.GetPeriodStats(i, status, start, stats);
        if (status & CTimeStampData::kNotValid)
            continue;
        rows[static_cast<time_t>(start.GetTime())] = {static_cast<double>(stats.GetCount()), stats.GetSum(),
                                                      stats.GetMean(), stats.GetMax().GetValue(),
                                                      stats.GetMin().GetValue(), stats.GetStdDev()};
    }
    return rows;
}

void ExpectNear(double got, double want, const char* what)
{
    EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want))) << what;
}

// A small deterministic generator of values between -50 and 150.
class Values {
public:
    double Next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(m_state >> 40) / static_cast<double>(1ULL << 24) * 200.0 - 50.0;
    }

private:
    unsigned long long m_state = 20260331;
};

struct Burst {
    int year, month, day, hour, minute;
    int count;
    int step; // seconds between samples
};

struct StatisticsCase {
    const char* what;
    const char* zone;
    const char* kind;
    int resolution;
    int interval;
    int type;
    std::vector<Burst> bursts;
};

} // namespace

class ReptItemStatisticsTest : public ReptItemTest {};

TEST_F(ReptItemStatisticsTest, IntervalStatisticsMatchDatamashForEveryResolution)
{
    const StatisticsCase cases[] = {
        // Both 01:00 hours of the night daylight saving ends; then 10:15 on
        // one day and 10:20 two days later, nothing between.
        {"hours", "America/New_York", "hour", CReptParm::kResHour, kHour, CReptProperty::kTimeLimitYear,
         {{2026, 11, 1, 0, 3, 40, 420}, {2026, 11, 3, 10, 15, 1, 60}, {2026, 11, 5, 10, 20, 3, 60}}},
        // The 5th of two months, nothing between; the days around both
        // daylight-saving changes.
        {"days", "America/New_York", "day", CReptParm::kResDay, kDay, CReptProperty::kTimeLimitYear,
         {{2026, 1, 5, 8, 0, 6, 3000}, {2026, 2, 5, 9, 0, 5, 2000}, {2026, 3, 7, 20, 0, 40, 3600},
          {2026, 10, 31, 22, 0, 30, 3600}}},
        // March of two years, nothing between.
        {"months", "Europe/Berlin", "month", CReptParm::kResMonth, 2160000, CReptProperty::kTimeLimitCustom,
         {{2025, 3, 30, 1, 0, 8, 1800}, {2026, 3, 2, 0, 0, 4, 86400}, {2026, 10, 25, 1, 0, 6, 1800}}},
        {"years", "Asia/Kolkata", "year", CReptParm::kResYear, 31536000, CReptProperty::kTimeLimitAll,
         {{2024, 12, 31, 23, 0, 6, 1200}, {2025, 6, 1, 0, 0, 3, 60}, {2026, 1, 1, 0, 0, 2, 60}}},
        {"15 minutes", "Asia/Kolkata", "900", CReptParm::kResDefault, 900, CReptProperty::kTimeLimitYear,
         {{2026, 2, 1, 0, 1, 30, 97}, {2026, 2, 2, 23, 50, 5, 300}}},
    };
    for (const StatisticsCase& c : cases) {
        SCOPED_TRACE(c.what);
        CScopedTimeZone tz(c.zone);
        std::filesystem::remove_all(project.Folder() + "Site.Data");
        Values values;
        std::map<std::pair<int, int>, std::vector<CTimeStampData>> months;
        std::vector<CTimeStampData> counted;
        int n = 0;
        for (const Burst& b : c.bursts) {
            const time_t first = static_cast<time_t>(CTime(b.year, b.month, b.day, b.hour, b.minute, 0).GetTime());
            for (int i = 0; i < b.count; ++i, ++n) {
                const time_t t = first + static_cast<time_t>(i) * b.step;
                // Every fifth sample flagged Suspect (counted), every
                // seventh Empty and every eleventh no number (neither).
                DWORD status = n % 5 == 0 ? 0x40 : 0;
                double value = values.Next();
                if (n % 7 == 3)
                    status = CTimeStampData::kNotValid;
                if (n % 11 == 4)
                    value = std::numeric_limits<double>::quiet_NaN();
                const CTimeStampData sample = Sample(t, value, status);
                const CTime at(static_cast<__time64_t>(t));
                months[{at.GetYear(), at.GetMonth()}].push_back(sample);
                if (!(status & CTimeStampData::kNotValid) && std::isfinite(value))
                    counted.push_back(sample);
            }
        }
        for (const auto& [ym, records] : months)
            WriteMonth(ym.first, ym.second, records);

        auto item = MakeItem(c.type, CReptProperty::kModeFixed, CTime(c.bursts.front().year, 6, 15, 12, 0, 0),
                             CTime(c.bursts.front().year, 1, 1, 0, 0, 0), CTime(2026, 12, 1, 0, 0, 0));
        LoadCondensed(*item, ProjectPath(), c.resolution, c.interval);

        const std::map<time_t, GroupStats> want = ReferenceGroups(c.kind, c.zone, counted);
        const std::map<time_t, GroupStats> got = ItemRows(*item);
        ASSERT_FALSE(want.empty());
        EXPECT_EQ(got.size(), want.size());
        for (const auto& [start, w] : want) {
            SCOPED_TRACE(testing::Message() << "interval starting " << start);
            const auto it = got.find(start);
            ASSERT_NE(it, got.end());
            const GroupStats& g = it->second;
            ExpectNear(g.count, w.count, "count");
            ExpectNear(g.sum, w.sum, "sum");
            ExpectNear(g.mean, w.mean, "mean");
            ExpectNear(g.max, w.max, "max");
            ExpectNear(g.min, w.min, "min");
            EXPECT_NEAR(g.pstdev, w.pstdev, 1e-7 * std::max(1.0, w.pstdev)) << "pstdev";
        }
    }
}
