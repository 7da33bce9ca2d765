#include "core/CStatisticObj.h"
#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace archivebytes;

namespace {

CTimeStampData StatisticsSample(double value, __time64_t time = 1000, DWORD status = 0)
{
    return CTimeStampData(status, CTime(time), value);
}

TEST(StatisticObj, AccumulatesAndIgnoresNotValidSamples)
{
    CStatisticObj stat;
    stat.AddValue(StatisticsSample(99.0, 50, CTimeStampData::kNotValid));
    EXPECT_EQ(stat.GetCount(), 0);
    EXPECT_TRUE(stat.GetMin().IsInvalid()) << "a not-valid sample leaves the extremes alone";

    stat.AddValue(StatisticsSample(2.0, 300));
    stat.AddValue(StatisticsSample(4.0, 100, CTimeStampData::kSuspect));
    stat.AddValue(StatisticsSample(4.0, 200));            // a tie keeps the first maximum
    stat.AddValue(StatisticsSample(2.0, 400, CTimeStampData::kNoData));
    stat.AddValue(StatisticsSample(4.0, 200));            // equal time: earliest and latest stay
    stat.Calculate();

    EXPECT_EQ(stat.GetCount(), 5);
    EXPECT_DOUBLE_EQ(stat.GetSum(), 16.0);
    EXPECT_DOUBLE_EQ(stat.GetMean(), 3.2);
    EXPECT_NEAR(stat.GetStdDev(), std::sqrt(56.0 / 5 - 3.2 * 3.2), 1e-12) << "population deviation";
    EXPECT_EQ(stat.GetMin().GetTime().GetTime(), 300) << "ties keep the first minimum";
    EXPECT_EQ(stat.GetMax().GetTime().GetTime(), 100) << "ties keep the first maximum";
    EXPECT_EQ(stat.GetMinStatus(), CTimeStampData::kSuspect | CTimeStampData::kNoData)
        << "extremes carry the flags of the samples added";
    EXPECT_EQ(stat.GetFirstTime().GetTime(), 100);
    EXPECT_EQ(stat.GetLast().GetTime().GetTime(), 400);
}

TEST(StatisticObj, OneSampleAndSummary)
{
    CStatisticObj stat;
    stat.AddValue(StatisticsSample(7.25));
    stat.Calculate();
    EXPECT_EQ(stat.GetMean(), 7.25);
    EXPECT_EQ(stat.GetStdDev(), 0.0);

    stat.SetSummary(10, 50.0, 5.0, 9.0, 1.0, 2.0);
    EXPECT_EQ(stat.GetCount(), 10);
    EXPECT_EQ(stat.GetMin().GetValue(), 1.0);
    EXPECT_EQ(stat.GetMin().GetStatus(), 0u);
    EXPECT_EQ(stat.GetMax().GetValue(), 9.0);
    EXPECT_TRUE(stat.GetFirst().IsInvalid());
}

TEST(StatisticObj, DirectionsAverageAcrossNorth)
{
    const struct {
        std::vector<double> directions;
        double mean;
    } cases[] = {
        {{350.0, 10.0}, 0.0},
        {{80.0, 100.0}, 90.0},
        {{170.0, 190.0}, 180.0},
        {{260.0, 280.0}, -90.0}, // results stay in -180..180
    };
    for (const auto& c : cases) {
        CStatisticObj stat;
        stat.SetDirectionMode(TRUE);
        for (double d : c.directions)
            stat.AddValue(StatisticsSample(d));
        stat.Calculate();
        const double diff = std::remainder(stat.GetMeanDirection() - c.mean, 360.0);
        EXPECT_NEAR(diff, 0.0, 1e-4) << c.directions[0] << "," << c.directions[1] << " -> "
                                     << stat.GetMeanDirection();
        EXPECT_GE(stat.GetMeanDirection(), -180.0);
        EXPECT_LE(stat.GetMeanDirection(), 180.0);
    }
    CStatisticObj reset;
    reset.SetDirectionMode(TRUE);
    reset.Reset();
    EXPECT_FALSE(reset.IsDirectionMode());
}

TEST(StatisticObj, ArchiveHoldsCountSumsAndExtremesOnly)
{
    CStatisticObj stat;
    stat.AddValue(StatisticsSample(1.0, 10));
    stat.AddValue(StatisticsSample(3.0, 20));
    stat.Calculate();
    const auto bytes = Store([&](CArchive& ar) { stat.Serialize(ar); });
    ASSERT_EQ(bytes.size(), 4u + 4 + 4 * 8 + 2 * 20);
    std::vector<BYTE> head;
    PutInt(head, 1);
    PutInt(head, 2);
    PutDouble(head, 4.0);
    PutDouble(head, 10.0);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 24), head);

    CStatisticObj loaded;
    Load(bytes, [&](CArchive& ar) { loaded.Serialize(ar); });
    EXPECT_EQ(loaded.GetCount(), 2);
    EXPECT_EQ(loaded.GetMean(), 2.0);
    EXPECT_EQ(loaded.GetStdDev(), 1.0);
    EXPECT_EQ(loaded.GetMax().GetValue(), 3.0);
    EXPECT_EQ(loaded.GetMin().GetTime().GetTime(), 10);
}

} // namespace
