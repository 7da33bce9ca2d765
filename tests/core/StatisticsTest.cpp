#include "core/CStatisticObj.h"
#include "tests/core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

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

// A block of samples taken in one call must leave every figure exactly as
// adding its samples one by one would, less those whose value is no
// number, in plain and in direction mode, and carry on from what the
// object held before.
TEST(StatisticObj, ABlockOfSamplesCountsAsTheSamplesAddedOneByOne)
{
    const double nan = std::nan("");
    const double inf = HUGE_VAL;
    const std::vector<CTimeStampData> block = {
        StatisticsSample(5.0, 500, CTimeStampData::kSuspect),
        StatisticsSample(1.0, 520),
        StatisticsSample(9.0, 530, CTimeStampData::kNotValid),
        StatisticsSample(nan, 510),
        StatisticsSample(1.0, 490, CTimeStampData::kBad),
        StatisticsSample(-inf, 540),
        StatisticsSample(7.0, 480),
        StatisticsSample(7.0, 560, CTimeStampData::kNoData),
        StatisticsSample(3.0, 550),
    };
    for (const bool bDirections : {false, true}) {
        for (const std::size_t head : {std::size_t{0}, std::size_t{3}}) {
            SCOPED_TRACE(::testing::Message() << "directions " << bDirections << ", head " << head);
            CStatisticObj one;
            CStatisticObj whole;
            one.SetDirectionMode(bDirections);
            whole.SetDirectionMode(bDirections);
            // What came before the block, one by one on both sides.
            for (std::size_t i = 0; i < head; ++i) {
                one.AddValue(block[i]);
                whole.AddValue(block[i]);
            }
            for (std::size_t i = head; i < block.size(); ++i)
                if (std::isfinite(block[i].GetValue()))
                    one.AddValue(block[i]);
            whole.AddFiniteValues(block.data() + head, static_cast<int>(block.size() - head));
            one.Calculate();
            whole.Calculate();
            EXPECT_EQ(whole.GetCount(), one.GetCount());
            EXPECT_EQ(whole.GetSum(), one.GetSum());
            EXPECT_EQ(whole.GetStdDev(), one.GetStdDev());
            EXPECT_EQ(whole.GetMeanDirection(), one.GetMeanDirection());
            const auto same = [](const CTimeStampData& a, const CTimeStampData& b) {
                EXPECT_EQ(a.GetStatus(), b.GetStatus());
                EXPECT_EQ(a.GetTime().GetTime(), b.GetTime().GetTime());
                EXPECT_EQ(a.GetValue(), b.GetValue());
            };
            same(whole.GetMin(), one.GetMin());
            same(whole.GetMax(), one.GetMax());
            same(whole.GetFirst(), one.GetFirst());
            same(whole.GetLast(), one.GetLast());
        }
    }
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
