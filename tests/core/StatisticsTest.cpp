#include "core/CStatisticObj.h"
#include "tests/core/ArchiveBytes.h"
#include "tests/core/StatisticsExpect.h"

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

// A block taken in one lean pass must leave every figure exactly as adding
// its samples one by one would, whatever the tally held before; a block
// that is not all valid numbers at rising times is refused untouched.
TEST(StatisticObj, ARisingBlockAddsAsOneByOneAndAnyOtherIsRefusedUntouched)
{
    const double nan = std::nan("");
    const DWORD suspect = CTimeStampData::kSuspect;
    const DWORD noComm = CTimeStampData::kNoComm;
    const DWORD bad = CTimeStampData::kBad;
    const std::vector<CTimeStampData> none;
    // Sums whose order shows in their last digits.
    const std::vector<CTimeStampData> fine = {
        StatisticsSample(0.1, 1000),  StatisticsSample(1e16, 1060), StatisticsSample(0.7, 1120),
        StatisticsSample(-1e16, 1180), StatisticsSample(0.3, 1240), StatisticsSample(1.0 / 3, 1300),
    };
    const struct {
        const char* what;
        std::vector<CTimeStampData> before;
        std::vector<CTimeStampData> block;
        __time64_t after;
        bool taken;
    } cases[] = {
        {"a fresh tally", none, fine, 1, true},
        {"after other samples", {StatisticsSample(5.0, 900, bad), StatisticsSample(-2.0, 950)}, fine, 950, true},
        {"one sample", {StatisticsSample(5.0, 900)}, {StatisticsSample(6.0, 960, suspect)}, 900, true},
        {"no sample", {StatisticsSample(5.0, 900)}, none, 900, true},
        {"flags before, at and after the extremes",
         none,
         {StatisticsSample(3.0, 100, noComm), StatisticsSample(1.0, 160), StatisticsSample(0.5, 220, suspect),
          StatisticsSample(9.0, 280), StatisticsSample(4.0, 340, bad), StatisticsSample(0.5, 400)},
         1,
         true},
        {"a flagged first sample that is both extremes",
         {StatisticsSample(5.0, 900)},
         {StatisticsSample(7.0, 1000, suspect), StatisticsSample(6.0, 1060), StatisticsSample(6.5, 1120, bad)},
         900,
         true},
        {"ties keep the first extremes, minus zero is zero",
         none,
         {StatisticsSample(0.0, 100), StatisticsSample(-0.0, 160, suspect), StatisticsSample(2.0, 220),
          StatisticsSample(2.0, 280, bad), StatisticsSample(0.0, 340)},
         1,
         true},
        // The order filter starts each file afresh: a file may hold times
        // before the latest sample of the files before it.
        {"times before the latest so far",
         {StatisticsSample(1.0, 5000), StatisticsSample(2.0, 6000)},
         {StatisticsSample(3.0, 4000), StatisticsSample(4.0, 4500), StatisticsSample(0.5, 5500)},
         1,
         true},
        {"times between the earliest and the latest so far",
         {StatisticsSample(1.0, 5000), StatisticsSample(2.0, 3000), StatisticsSample(2.5, 6000)},
         {StatisticsSample(3.0, 4000), StatisticsSample(4.0, 6000), StatisticsSample(0.5, 6500)},
         1,
         true},
        {"the first time not after the one before",
         none,
         {StatisticsSample(1.0, 1000), StatisticsSample(2.0, 1060)},
         1000,
         false},
        {"a repeated time", none, {StatisticsSample(1.0, 1000), StatisticsSample(2.0, 1000)}, 1, false},
        {"a time going back",
         none,
         {StatisticsSample(1.0, 1000), StatisticsSample(2.0, 1060), StatisticsSample(3.0, 1030)},
         1,
         false},
        {"a value that is no number",
         {StatisticsSample(1.0, 900)},
         {StatisticsSample(1.0, 1000), StatisticsSample(nan, 1060), StatisticsSample(3.0, 1120)},
         1,
         false},
        {"finite values whose sum is too large for a number",
         none,
         {StatisticsSample(1e308, 1000), StatisticsSample(1e308, 1060)},
         1,
         false},
        {"an infinite last value", none, {StatisticsSample(1.0, 1000), StatisticsSample(-HUGE_VAL, 1060)}, 1, false},
        {"an infinite first value", none, {StatisticsSample(HUGE_VAL, 1000), StatisticsSample(1.0, 1060)}, 1, false},
        {"a not-valid sample",
         none,
         {StatisticsSample(1.0, 1000), StatisticsSample(2.0, 1060, CTimeStampData::kNotValid | suspect)},
         1,
         false},
        {"a not-valid first sample",
         {StatisticsSample(1.0, 900)},
         {StatisticsSample(1.0, 1000, CTimeStampData::kNotValid), StatisticsSample(2.0, 1060)},
         1,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CStatisticObj one;
        for (const CTimeStampData& sample : c.before)
            one.AddValue(sample);
        CStatisticObj::CTally tally = one.GetTally();
        const BOOL taken = tally.AddRising(c.block.data(), static_cast<int>(c.block.size()), c.after);
        EXPECT_EQ(taken != FALSE, c.taken);
        if (c.taken)
            for (const CTimeStampData& sample : c.block)
                one.AddValue(sample);
        ExpectSameTally(tally, one.GetTally());
    }
}
