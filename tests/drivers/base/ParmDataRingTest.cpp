#include "drivers/base/sampledb/CParmData.h"

#include "ParmDataTestSupport.h"
#include "TestParmAlarms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace parmdatatest;

TEST(ParmDataRing, ConstructionAndAllocationLeaveFreshSlots)
{
    CParmData none;
    EXPECT_EQ(none.GetRingSize(), 0);

    CParmData data(4);
    ASSERT_EQ(data.GetRingSize(), 4);
    EXPECT_EQ(data.GetWriteIndex(), 0);
    EXPECT_FALSE(data.IsRingFull());

    AppendTimes(data, {10, 20, 30, 40, 50});
    data.AllocRing(2);
    EXPECT_EQ(data.GetRingSize(), 2);
    EXPECT_EQ(data.GetWriteIndex(), 0);
    EXPECT_FALSE(data.IsRingFull());
    EXPECT_TRUE(IsEmptySample(data.GetSample(-1)));

    for (int capacity : {0, -5}) {
        data.AllocRing(capacity);
        EXPECT_EQ(data.GetRingSize(), 0) << capacity;
        data.AppendValue(CTime(60), 6.0, FALSE);
        EXPECT_EQ(data.AppendSample(Sample(70, 7.0), TRUE), 0) << capacity;
        EXPECT_TRUE(IsEmptySample(data.GetSample(0))) << capacity;
        EXPECT_TRUE(IsEmptySample(data.GetSample(-1))) << capacity;
    }
}

TEST(ParmDataRing, AppendingWrapsAndOverwritesTheOldest)
{
    CParmData data(3);
    AppendTimes(data, {10, 20, 30});
    EXPECT_EQ(data.GetWriteIndex(), 0);
    EXPECT_TRUE(data.IsRingFull());
    EXPECT_EQ(FilledSlots(data), (std::vector<long>{10, 20, 30}));

    AppendTimes(data, {40});
    EXPECT_EQ(FilledSlots(data), (std::vector<long>{40, 20, 30}));
    EXPECT_EQ(data.GetWriteIndex(), 1);
    EXPECT_TRUE(data.IsRingFull());
    EXPECT_DOUBLE_EQ(data.GetSample(0).GetValue(), 4.0);

    AppendTimes(data, {50, 60, 70});
    EXPECT_EQ(FilledSlots(data), (std::vector<long>{70, 50, 60}));
    EXPECT_EQ(data.GetWriteIndex(), 1);
}

TEST(ParmDataRing, GetSampleByIndex)
{
    struct Case {
        const char* what;
        int capacity;
        std::vector<long> times;
        int index;
        long expected;  // a time, or 0 for an empty sample
    };
    const Case cases[] = {
        {"wrapped: newest", 3, {10, 20, 30, 40}, -1, 40},
        {"wrapped: slot 0 is the newest now", 3, {10, 20, 30, 40}, 0, 40},
        {"wrapped: slot 1", 3, {10, 20, 30, 40}, 1, 20},
        {"wrapped: slot 2", 3, {10, 20, 30, 40}, 2, 30},
        {"wrapped: slot at the capacity", 3, {10, 20, 30, 40}, 3, 0},
        {"wrapped: slot far past the capacity", 3, {10, 20, 30, 40}, 1000, 0},
        {"full with write index 0: newest in the last slot", 3, {10, 20, 30}, -1, 30},
        {"full with write index 0: very negative index", 3, {10, 20, 30}, -100, 30},
        {"partly filled: slot past the samples", 5, {10, 20}, 2, 0},
        {"partly filled: slot 1", 5, {10, 20}, 1, 20},
        {"partly filled: newest", 5, {10, 20}, -1, 20},
        {"empty ring: newest", 4, {}, -1, 0},
        {"empty ring: slot 0", 4, {}, 0, 0},
        {"no ring", 0, {}, 0, 0},
        {"no ring: newest", 0, {}, -1, 0},
    };
    for (const Case& c : cases) {
        CParmData data(c.capacity);
        AppendTimes(data, c.times);
        const CTimeStampData s = data.GetSample(c.index);
        if (c.expected == 0)
            EXPECT_TRUE(IsEmptySample(s)) << c.what;
        else
            EXPECT_EQ(s.GetTime().GetTime(), c.expected) << c.what;
    }
}

TEST(ParmDataRing, AppendValueGivesTheSlotACleanStatus)
{
    CParmData data(1);
    // A sample that arrived flagged and new, then plain values over it.
    ASSERT_EQ(data.AppendSample(Sample(10, 1.0, CTimeStampData::kSuspect | CTimeStampData::kNew), TRUE), 1);
    EXPECT_EQ(data.GetSample(0).GetStatus(), CTimeStampData::kSuspect | CTimeStampData::kNew);

    data.AppendValue(CTime(20), 2.0, FALSE);
    EXPECT_EQ(data.GetSample(0).GetStatus(), 0u);
    data.AppendValue(CTime(30), 3.0, TRUE);
    EXPECT_EQ(data.GetSample(0).GetStatus(), CTimeStampData::kNew);
    data.AppendValue(CTime(40), 4.0, FALSE);
    EXPECT_EQ(data.GetSample(0).GetStatus(), 0u);
    EXPECT_DOUBLE_EQ(data.GetSample(0).GetValue(), 4.0);
}

TEST(ParmDataRing, AppendSampleCopiesTheWholeSampleAndRefusesAFullRingUnlessOverwriting)
{
    CParmData data(2);
    EXPECT_EQ(data.AppendSample(Sample(10, 1.5, CTimeStampData::kBad), FALSE), 1);
    EXPECT_EQ(data.AppendSample(Sample(20, 2.5), FALSE), 1);
    EXPECT_TRUE(data.IsRingFull());
    EXPECT_EQ(data.GetSample(0).GetStatus(), CTimeStampData::kBad);
    EXPECT_EQ(data.GetStatistic().GetCount(), 2);

    EXPECT_EQ(data.AppendSample(Sample(30, 3.5), FALSE), 0);
    EXPECT_EQ(FilledSlots(data), (std::vector<long>{10, 20}));
    EXPECT_EQ(data.GetStatistic().GetCount(), 2);
    EXPECT_DOUBLE_EQ(data.GetStatistic().GetSum(), 4.0);

    EXPECT_EQ(data.AppendSample(Sample(30, 3.5), TRUE), 1);
    EXPECT_EQ(FilledSlots(data), (std::vector<long>{30, 20}));
    EXPECT_EQ(data.GetStatistic().GetCount(), 3);
}

TEST(ParmDataRing, StatisticCountsEveryValidAppendedSample)
{
    CParmData data(2);  // smaller than the number of samples: the statistic keeps them all
    for (double v : {2.0, 4.0, 9.0})
        data.AppendValue(CTime(100 + static_cast<long>(v)), v, FALSE);
    data.AppendSample(Sample(200, 1000.0, CTimeStampData::kNotValid), TRUE);
    data.AppendSample(Sample(210, 1.0, CTimeStampData::kSuspect), TRUE);

    CStatisticObj& stat = data.GetStatistic();
    stat.Calculate();
    EXPECT_EQ(stat.GetCount(), 4);
    EXPECT_DOUBLE_EQ(stat.GetSum(), 16.0);
    EXPECT_DOUBLE_EQ(stat.GetMean(), 4.0);
    // Population deviation of 2, 4, 9, 1: mean 4, squares 4, 0, 25, 9.
    EXPECT_NEAR(stat.GetStdDev(), std::sqrt(38.0 / 4.0), 1e-12);
    EXPECT_DOUBLE_EQ(stat.GetMax().GetValue(), 9.0);
    EXPECT_DOUBLE_EQ(stat.GetMin().GetValue(), 1.0);

    data.ClearRing();
    EXPECT_EQ(data.GetStatistic().GetCount(), 4);
    EXPECT_EQ(data.GetWriteIndex(), 0);
    EXPECT_FALSE(data.IsRingFull());
    EXPECT_TRUE(IsEmptySample(data.GetSample(-1)));
}

TEST(ParmDataRing, EveryAppendedSampleIsCheckedByTheAlarms)
{
    CTestParmAlarmFactory factory;
    CParmData data(2);
    ASSERT_NE(data.GetAlarmList(), nullptr);
    data.AppendValue(CTime(10), 1.0, TRUE);
    data.AppendSample(Sample(20, 2.0, CTimeStampData::kError), TRUE);
    EXPECT_EQ(data.AppendSample(Sample(30, 3.0), FALSE), 0);

    const auto& checked = TestAlarmList(data.GetAlarmList()).checked;
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(checked[0].GetTime().GetTime(), 10);
    EXPECT_EQ(checked[0].GetStatus(), CTimeStampData::kNew);
    EXPECT_EQ(checked[1].GetStatus(), CTimeStampData::kError);
}

TEST(ParmDataRing, ResizeKeepsTheSamplesInTimeOrder)
{
    struct Case {
        const char* what;
        int capacity;
        std::vector<long> times;
        int newCapacity;
        std::vector<long> filled;
        int writeIndex;
        BOOL full;
    };
    const Case cases[] = {
        {"grow a wrapped ring", 3, {10, 20, 30, 40}, 5, {20, 30, 40}, 3, FALSE},
        {"grow a full ring with write index 0", 3, {10, 20, 30}, 4, {10, 20, 30}, 3, FALSE},
        {"grow a partly filled ring", 4, {10, 20}, 6, {10, 20}, 2, FALSE},
        {"grow an empty ring: its fresh slots come along", 3, {}, 5, {kFresh, kFresh, kFresh}, 3, FALSE},
        {"grow from no ring", 0, {}, 4, {}, 0, FALSE},
        {"shrink a wrapped ring", 4, {10, 20, 30, 40, 50, 60}, 3, {40, 50, 60}, 0, TRUE},
        {"shrink a ring holding more than fits", 5, {10, 20, 30, 40}, 3, {20, 30, 40}, 0, TRUE},
        {"shrink a ring holding exactly what fits", 5, {10, 20, 30}, 3, {10, 20, 30}, 0, TRUE},
        {"shrink a ring holding less than fits", 5, {10, 20}, 3, {10, 20}, 2, FALSE},
        {"shrink to nothing", 3, {10, 20}, 0, {}, 0, FALSE},
        {"a negative size is nothing", 3, {10, 20}, -2, {}, 0, FALSE},
        {"same size: unchanged", 3, {10, 20, 30, 40}, 3, {40, 20, 30}, 1, TRUE},
    };
    for (const Case& c : cases) {
        CParmData data(c.capacity);
        AppendTimes(data, c.times);
        data.ResizeRing(c.newCapacity);
        EXPECT_EQ(data.GetRingSize(), std::max(c.newCapacity, 0)) << c.what;
        EXPECT_EQ(FilledSlots(data), c.filled) << c.what;
        EXPECT_EQ(data.GetWriteIndex(), c.writeIndex) << c.what;
        EXPECT_EQ(data.IsRingFull(), c.full) << c.what;
    }
}

TEST(ParmDataRing, ResizedRingKeepsAppendingInOrder)
{
    CParmData data(3);
    AppendTimes(data, {10, 20, 30, 40});
    data.ResizeRing(2);
    AppendTimes(data, {50});
    EXPECT_EQ(FilledSlots(data), (std::vector<long>{50, 40}));
    EXPECT_EQ(data.GetSample(-1).GetTime().GetTime(), 50);
}

TEST(ParmDataRing, CompactionDropsInvalidSamplesAndStepsBackInTime)
{
    struct Case {
        const char* what;
        int capacity;
        std::vector<CTimeStampData> appended;
        std::vector<long> filled;
        int writeIndex;
        BOOL full;
    };
    const CTimeStampData invalid20 = Sample(20, 2.0, CTimeStampData::kNotValid);
    const Case cases[] = {
        {"step back", 3, {Sample(10, 1), Sample(30, 3), Sample(20, 2)}, {10, 30}, 2, FALSE},
        {"not-valid sample", 4, {Sample(10, 1), invalid20, Sample(30, 3)}, {10, 30}, 2, FALSE},
        {"other flags are kept", 4, {Sample(10, 1, CTimeStampData::kSuspect), Sample(30, 3)}, {10, 30}, 2, FALSE},
        {"time 0 and before", 4, {Sample(0, 1), Sample(-5, 1), Sample(5, 2)}, {5}, 1, FALSE},
        {"repeated time", 4, {Sample(10, 1), Sample(10, 2), Sample(20, 3)}, {10, 20}, 2, FALSE},
        {"wrapped ring in order", 3, {Sample(10, 1), Sample(20, 2), Sample(30, 3), Sample(40, 4)}, {20, 30, 40}, 0, TRUE},
        {"wrapped ring with a step back", 3, {Sample(10, 1), Sample(50, 2), Sample(30, 3), Sample(40, 4)}, {50}, 1, FALSE},
        {"nothing to keep", 3, {invalid20}, {}, 0, FALSE},
        {"empty ring", 3, {}, {}, 0, FALSE},
    };
    for (const Case& c : cases) {
        CParmData data(c.capacity);
        for (const CTimeStampData& s : c.appended)
            data.AppendSample(s, TRUE);
        data.CompactRing();
        EXPECT_EQ(FilledSlots(data), c.filled) << c.what;
        EXPECT_EQ(data.GetWriteIndex(), c.writeIndex) << c.what;
        EXPECT_EQ(data.IsRingFull(), c.full) << c.what;
        EXPECT_EQ(data.GetRingSize(), c.capacity) << c.what;
    }
}

} // namespace
