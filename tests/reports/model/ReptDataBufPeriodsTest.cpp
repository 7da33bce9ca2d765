// The rows of a condensed buffer: where an interval goes, rows no interval
// reached, intervals without samples, a full buffer, and the sizes and
// resolutions a buffer refuses.

#include "tests/reports/model/ReptItemTestSupport.h"

namespace {

// The statistics of the samples, as the loader hands an interval over.
std::unique_ptr<CStatisticObj> StatsOf(std::initializer_list<CTimeStampData> samples)
{
    auto stats = std::make_unique<CStatisticObj>();
    for (const CTimeStampData& s : samples)
        stats->AddValue(s);
    stats->Calculate();
    return stats;
}

} // namespace

class ReptDataBufPeriodsTest : public ReptItemTest {
public:
    // Three hourly rows from 08:00.
    void AllocateThreeHours()
    {
        ASSERT_TRUE(buffer.AllocatePeriods(CReptDataBuf::ModeCondensed, CReptParm::kResHour, 3, start,
                                           start + CTimeSpan(3 * kHour), kHour));
    }

    CTime RowStart(int row) const
    {
        int status = 0;
        CTime time;
        CStatisticObj stats;
        buffer.GetPeriodStats(row, status, time, stats);
        return time;
    }

    double RowMean(int row) const
    {
        int status = 0;
        CTime time;
        CStatisticObj stats;
        buffer.GetPeriodStats(row, status, time, stats);
        return stats.GetMean();
    }

    CScopedTimeZone zone{"Europe/Berlin"};
    CTime start{2026, 2, 10, 8, 0, 0};
    CReptDataBuf buffer;
};

// An interval goes into the last row that starts no later than its
// earliest sample; one before the first row into row 0, one after the last
// row's start into the last row, and never past it.
TEST_F(ReptDataBufPeriodsTest, AnIntervalGoesIntoTheLastRowStartingNoLaterThanItsEarliestSample)
{
    const struct {
        int offset;
        int row;
    } cases[] = {
        {-kHour, 0}, {0, 0}, {kHour - 1, 0}, {kHour, 1}, {2 * kHour + 5, 2}, {5 * kHour, 2}, {400 * kHour, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        AllocateThreeHours();
        const CTime p = start + CTimeSpan(c.offset);
        ASSERT_TRUE(buffer.AddPeriod(p, *StatsOf({Sample(static_cast<time_t>(p.GetTime()), 4.0)})));
        EXPECT_EQ(buffer.GetCount(), c.row + 1);
        EXPECT_EQ(RowMean(c.row), 4.0);
        EXPECT_EQ(RowStart(c.row), start + CTimeSpan(c.row * kHour));
    }
}

TEST_F(ReptDataBufPeriodsTest, RowsNoIntervalReachedReadBackEmptyWithTheirStart)
{
    AllocateThreeHours();
    ASSERT_TRUE(buffer.AddPeriod(start + CTimeSpan(2 * kHour), *StatsOf({Sample(0, 1.0, 0x04), Sample(0, 3.0)})));
    int status = 0;
    CTime time;
    CStatisticObj stats;
    buffer.GetPeriodStats(1, status, time, stats);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(time, start + CTimeSpan(kHour));
    EXPECT_EQ(stats.GetSum(), CReptDataBuf::kNoStatistic);
    EXPECT_EQ(stats.GetMax().GetValue(), CReptDataBuf::kNoStatistic);
    EXPECT_EQ(stats.GetStdDev(), CReptDataBuf::kNoStatistic);
    buffer.GetPeriodStats(2, status, time, stats);
    EXPECT_EQ(status, 0x04);
    EXPECT_EQ(stats.GetCount(), 2);
    EXPECT_EQ(stats.GetMax().GetValue(), 3.0);
}

TEST_F(ReptDataBufPeriodsTest, AnIntervalOfEmptySamplesStoresNothingAndAFullBufferRefuses)
{
    AllocateThreeHours();
    EXPECT_TRUE(buffer.AddPeriod(start, *StatsOf({Sample(0, 5.0, CTimeStampData::kNotValid)})));
    EXPECT_EQ(buffer.GetCount(), 0);
    EXPECT_EQ(buffer.GetTimeSeries()->GetSize(), 0);
    ASSERT_TRUE(buffer.AddPeriod(start + CTimeSpan(2 * kHour), *StatsOf({Sample(0, 5.0)})));
    EXPECT_FALSE(buffer.AddPeriod(start + CTimeSpan(3 * kHour), *StatsOf({Sample(0, 6.0)})));
    EXPECT_EQ(buffer.GetCount(), 3);
    EXPECT_EQ(buffer.GetSeriesStats(0)->GetCount(), 1);
}

TEST_F(ReptDataBufPeriodsTest, SizesStartsAndResolutionsABufferRefuses)
{
    const CTime end = start + CTimeSpan(kHour);
    const struct {
        const char* what;
        int resolution;
        CTime start;
        CTime end;
        int interval;
        const char* box;
    } cases[] = {
        {"interval 0", CReptParm::kResHour, start, end, 0, nullptr},
        {"negative end", CReptParm::kResHour, start, CTime(static_cast<__time64_t>(-1)), kHour, nullptr},
        {"start before 300 days", CReptParm::kResHour, CTime(static_cast<__time64_t>(86400)), end, kHour,
         "DEB initalize problem"},
        {"monthly start before 300 days", CReptParm::kResMonth, CTime(static_cast<__time64_t>(86400)), end, kHour,
         nullptr},
        {"resolution 7", 7, start, end, kHour, "Initialize Buffer Failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell.boxes.clear();
        EXPECT_FALSE(buffer.AllocatePeriods(CReptDataBuf::ModeCondensed, c.resolution, 3, c.start, c.end, c.interval));
        EXPECT_EQ(buffer.GetCapacity(), 0);
        EXPECT_FALSE(buffer.AddPeriod(start, *StatsOf({Sample(0, 1.0)})));
        if (c.box != nullptr)
            EXPECT_TRUE(shell.Showed(c.box));
        else
            EXPECT_TRUE(shell.boxes.empty());
    }
}

// A graph that takes a series over keeps it after the buffer reloads.
TEST_F(ReptDataBufPeriodsTest, ADetachedSeriesOutlivesTheNextLoad)
{
    ASSERT_TRUE(buffer.Allocate(CReptDataBuf::ModeStandard, 2));
    ASSERT_TRUE(buffer.AddRecord(Sample(static_cast<time_t>(start.GetTime()), 7.5)));
    std::unique_ptr<CMySRGDynData> values(buffer.Detach(0));
    ASSERT_NE(values, nullptr);
    ASSERT_TRUE(buffer.Allocate(CReptDataBuf::ModeStandard, 1));
    EXPECT_EQ(values->GetValue(0), 7.5);
    EXPECT_NE(buffer.GetValueSeries(0), values.get());
}
