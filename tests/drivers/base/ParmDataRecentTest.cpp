#include "drivers/base/sampledb/CParmData.h"

#include "ParmDataTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace parmdatatest;

TEST(ParmDataRecent, AddSampleSetsTheCurrentValueAndKeepsOnlyGoodOnes)
{
    CParmData data(4);
    data.AddSample(Sample(10, 1.0));
    data.AddSample(Sample(20, 2.0, CTimeStampData::kNew));
    data.AddSample(Sample(30, 99.0, CTimeStampData::kNoData));
    EXPECT_EQ(data.GetLastRec().GetTime().GetTime(), 30);
    EXPECT_EQ(data.GetLastRec().GetStatus(), CTimeStampData::kNoData);
    EXPECT_EQ(data.GetRecentCount(), 2);
    EXPECT_EQ(data.GetRecentNextSlot(), 2);
    // The ring is not touched.
    EXPECT_EQ(data.GetWriteIndex(), 0);
    EXPECT_EQ(data.GetStatistic().GetCount(), 0);
}

TEST(ParmDataRecent, TheLastFourGoodValuesAreKept)
{
    CParmData data;
    for (int i = 1; i <= 6; ++i)
        data.PushRecent(Sample(i * 10, i));
    data.PushRecent(Sample(70, 7.0, CTimeStampData::kSuspect));
    EXPECT_EQ(data.GetRecentCount(), 4);
    EXPECT_EQ(data.GetRecentNextSlot(), 2);
    std::vector<double> values;
    for (int slot = 0; slot < CParmData::kNumRecent; ++slot)
        values.push_back(data.GetRecent(slot).GetValue());
    EXPECT_EQ(values, (std::vector<double>{5, 6, 3, 4}));
}

TEST(ParmDataRecent, AverageTruncatesToTwoDecimalsAfterAddingAHalfHundredth)
{
    struct Case {
        std::vector<double> values;
        double expected;
    };
    const Case cases[] = {
        {{1.004, 1.0}, 1.0},
        {{-1.234}, -1.22},
        {{1.0, 2.0, 3.0, 4.0}, 2.5},
        {{0.006}, 0.01},
        {{2.0, 2.0, 2.0, 2.0, 10.0}, 4.0},  // only the last four count
        {{-0.004}, 0.0},
    };
    for (const Case& c : cases) {
        CParmData data;
        for (double v : c.values)
            data.PushRecent(Sample(100, v));
        CTimeStampData average(0, CTime(777), 0.0);
        data.GetRecentAverage(average);
        EXPECT_FALSE(average.IsInvalid()) << c.values.front();
        EXPECT_NEAR(average.GetValue(), c.expected, 1e-9) << c.values.front();
        EXPECT_EQ(average.GetTime().GetTime(), 777) << "the caller stamps the time";
    }
}

TEST(ParmDataRecent, AverageOfNothingIsNotValid)
{
    CParmData data;
    data.PushRecent(Sample(10, 5.0, CTimeStampData::kError));
    CTimeStampData average(0, CTime(50), 3.0);
    data.GetRecentAverage(average);
    EXPECT_TRUE(average.IsInvalid());
    EXPECT_DOUBLE_EQ(average.GetValue(), 3.0);
}

TEST(ParmDataRecent, MarkerValuesAreKeptAsGiven)
{
    CParmData data;
    data.SetSecondRec(Sample(1, 1.5));
    data.SetMidnightRec(Sample(2, 2.5));
    data.SetPrevRec(Sample(3, 3.5));
    data.SetPrevAverage(Sample(4, 4.5));
    data.SetMidnightAverage(Sample(5, 5.5));
    EXPECT_DOUBLE_EQ(data.GetSecondRec().GetValue(), 1.5);
    EXPECT_DOUBLE_EQ(data.GetMidnightRec().GetValue(), 2.5);
    EXPECT_DOUBLE_EQ(data.GetPrevRec().GetValue(), 3.5);
    EXPECT_DOUBLE_EQ(data.GetPrevAverage().GetValue(), 4.5);
    EXPECT_DOUBLE_EQ(data.GetMidnightAverage().GetValue(), 5.5);
}

} // namespace
