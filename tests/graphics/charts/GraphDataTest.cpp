// The report graph data: axis ranges, the rounded and four-division scales,
// shared ranges of compatible series and the colour rules.

#include "graphics/charts/CGraphData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// One series with count points between dMin and dMax.
void SetSeries(CGraphData& data, int i, int count, double dMin, double dMax, BYTE rounded = 0, int nDecimals = 0)
{
    data.m_times[i].clear();
    data.m_values[i].clear();
    for (int k = 0; k < count; ++k) {
        data.m_times[i].push_back(1700000000.0 + 60 * k);
        data.m_values[i].push_back(dMin + (dMax - dMin) * k / std::max(count - 1, 1));
    }
    data.m_pointCounts[i] = count;
    data.m_minima[i] = dMin;
    data.m_maxima[i] = dMax;
    data.m_rounded[i] = rounded;
    data.m_decimals[i] = nDecimals;
}

struct ScaleCase {
    const char* name;
    BOOL rounded;
    int nDecimals;
    double lo;
    double hi;
    double wantLow;
    double wantHigh;
    int wantIntervals;
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class RoundedScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(RoundedScale, GivesTheAxisRangeAndIntervals)
{
    const ScaleCase& c = GetParam();
    CGraphData data(1, 4);
    data.m_dWorkMin = c.lo;
    data.m_dWorkMax = c.hi;
    EXPECT_EQ(data.ComputeAxisTicks(c.rounded, c.nDecimals), c.wantIntervals);
    EXPECT_DOUBLE_EQ(data.m_dWorkMin, c.wantLow);
    EXPECT_DOUBLE_EQ(data.m_dWorkMax, c.wantHigh);
}

INSTANTIATE_TEST_SUITE_P(
    CGraphData, RoundedScale,
    ::testing::Values(
        // 0..10, 0 decimals: high 11, step 3, ticks 0 3 6 9 12.
        ScaleCase{"zero_to_ten", TRUE, 0, 0.0, 10.0, 0.0, 12.0, 4},
        // 0.25 wide with 1 decimal: the step falls back to 0.1; 0, 0.1 ... 0.3 is
        // three intervals, raised to four.
        ScaleCase{"below_three_units", TRUE, 1, 0.0, 0.25, 0.0, 0.4, 4},
        // A flat range is lifted one unit and steps by one unit.
        ScaleCase{"flat", TRUE, 0, 5.0, 5.0, 5.0, 7.0, 2},
        // Decimals -1 (the reset value) round to tens; the lift of 1/f is then
        // ten units, so the top goes to 200 and steps of 30 need 8 intervals.
        ScaleCase{"tens", TRUE, -1, 3.0, 95.0, 0.0, 240.0, 8},
        ScaleCase{"four_divisions", FALSE, 0, 2.0, 10.0, 2.0, 10.0, 4},
        ScaleCase{"four_divisions_empty", FALSE, 0, 7.0, 7.0, 7.0, 11.0, 4},
        // Values that are no numbers leave the range of a series without points.
        ScaleCase{"nan", TRUE, 0, std::nan(""), 10.0, -3.0, 0.0, 4},
        ScaleCase{"infinite", TRUE, 0, 0.0, std::numeric_limits<double>::infinity(), -3.0, 0.0, 4},
        ScaleCase{"overflowing_span", FALSE, 0, -1e308, 1e308, -3.0, 0.0, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CGraphData, AxisRangesFollowThePointCount)
{
    CGraphData data(4, 8);
    SetSeries(data, 0, 2, 4.0, 4.0);        // 2 equal points: +-1
    SetSeries(data, 1, 0, 1.0, 2.0);        // no points: 0 down to -3
    SetSeries(data, 2, 5, 0.0, 10.0, 1, 0); // rounded: 0..12
    SetSeries(data, 3, 1, 2.0, 8.0);        // 1 point, a real range: kept
    data.ComputeAxisRanges();
    EXPECT_DOUBLE_EQ(data.m_minima[0], 3.0);
    EXPECT_DOUBLE_EQ(data.m_maxima[0], 5.0);
    EXPECT_DOUBLE_EQ(data.m_minima[1], -3.0);
    EXPECT_DOUBLE_EQ(data.m_maxima[1], 0.0);
    EXPECT_DOUBLE_EQ(data.m_minima[2], 0.0);
    EXPECT_DOUBLE_EQ(data.m_maxima[2], 12.0);
    EXPECT_DOUBLE_EQ(data.m_minima[3], 2.0);
    EXPECT_DOUBLE_EQ(data.m_maxima[3], 8.0);
}

TEST(CGraphData, CompatibleSeriesShareTheWidestRangeOnlyWithTheShareFlag)
{
    for (int share : {0, 1}) {
        CGraphData data(3, 8);
        SetSeries(data, 0, 5, 0.0, 10.0);
        SetSeries(data, 1, 5, 5.0, 20.0);
        SetSeries(data, 2, 5, 50.0, 60.0);
        // Series 0 and 1 measure the same parameter; series 2 another unit.
        data.m_parmIds = {0x00010002, 0x00010002, 0x00010003};
        data.m_bShareCompatible = share;
        data.ComputeAxisRanges();
        SCOPED_TRACE(share);
        EXPECT_DOUBLE_EQ(data.m_minima[0], 0.0);
        EXPECT_DOUBLE_EQ(data.m_maxima[0], share ? 20.0 : 10.0);
        EXPECT_DOUBLE_EQ(data.m_minima[1], share ? 0.0 : 5.0);
        EXPECT_DOUBLE_EQ(data.m_maxima[1], 20.0);
        EXPECT_DOUBLE_EQ(data.m_minima[2], 50.0);
        EXPECT_DOUBLE_EQ(data.m_maxima[2], 60.0);
    }
}

TEST(CGraphData, ASeriesWithoutPointsDoesNotWidenItsCompatiblePartner)
{
    CGraphData data(2, 8);
    SetSeries(data, 0, 5, 0.0, 10.0);
    SetSeries(data, 1, 0, 0.0, 0.0);
    data.m_parmIds = {0x00010002, 0x00010002};
    data.m_bShareCompatible = 1;
    data.ComputeAxisRanges();
    EXPECT_DOUBLE_EQ(data.m_minima[0], 0.0);
    EXPECT_DOUBLE_EQ(data.m_minima[1], -3.0);
}

TEST(CGraphData, VaryColorPermutesAndLiftsTheChannels)
{
    // Red on rows 1 and 2: green, then 0x008080.
    EXPECT_EQ(CGraphData::VaryColor(0x0000FF, 1), 0x00FF00u);
    EXPECT_EQ(CGraphData::VaryColor(0x0000FF, 2), 0x008080u);
    // Row 6 of the second round (K = 2): R = G + 64, G = B + 128, B = 2R + 128
    // with 255 taken off while 256 or more.
    EXPECT_EQ(CGraphData::VaryColor(0x102030, 13), static_cast<COLORREF>(((2 * 0x30 + 128) << 16) |
                                                                          ((0x10 + 128) << 8) | (0x20 + 64)));
    EXPECT_EQ(CGraphData::VaryColor(0x0000FF, -1), 0x0000FFu);
}

TEST(CGraphData, MakeColorsDistinctKeepsRepeatsAndTheBackgroundApart)
{
    CGraphData data(4, 2);
    data.m_crBackground = 0xFFFFFF;
    data.m_colors = {0x0000FF, 0x0000FF, 0x0000FF, 0xFFFFFF};
    data.MakeColorsDistinct();
    EXPECT_EQ(data.m_colors[0], 0x0000FFu);
    EXPECT_EQ(data.m_colors[1], 0x00FF00u);
    EXPECT_EQ(data.m_colors[2], 0x008080u);
    // The background colour is never a series colour.
    EXPECT_NE(data.m_colors[3], 0xFFFFFFu);
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(data.m_colors[i], data.m_colors[j]) << i << " " << j;
    }
}

TEST(CGraphData, ResetRestoresDefaultsButKeepsScalingChoices)
{
    CGraphData data(2, 4);
    SetSeries(data, 1, 3, 1.0, 2.0, 1, 3);
    data.m_colors[1] = 0x123456;
    data.m_legends[1] = "pH";
    data.m_ownAxis[1] = 0;
    data.m_nAxisCount = 2;
    data.m_bShareCompatible = 1;
    data.m_parmIds = {1, 2};
    data.m_dStartTime = 5;
    data.Reset();
    EXPECT_TRUE(data.m_times[1].empty());
    EXPECT_EQ(data.m_pointCounts[1], 0);
    EXPECT_EQ(data.m_colors[1], 0u);
    EXPECT_TRUE(data.m_legends[1].IsEmpty());
    EXPECT_DOUBLE_EQ(data.m_minima[1], -1.0);
    EXPECT_DOUBLE_EQ(data.m_maxima[1], 0.0);
    EXPECT_EQ(data.m_decimals[1], -1);
    EXPECT_DOUBLE_EQ(data.m_thickness[1], 1.0);
    EXPECT_EQ(data.m_ownAxis[1], 1);
    EXPECT_EQ(data.m_bShareCompatible, 0);
    EXPECT_TRUE(data.m_parmIds.empty());
    EXPECT_DOUBLE_EQ(data.m_dStartTime, 0.0);
    EXPECT_EQ(data.m_rounded[1], 1);
    EXPECT_EQ(data.m_nAxisCount, 2);
}

TEST(CGraphData, NoSeriesOrNoCapacityHoldsNoArrays)
{
    for (auto [n, capacity] : {std::pair{0, 10}, std::pair{3, 0}, std::pair{-1, -1}}) {
        CGraphData data(n, capacity);
        EXPECT_EQ(data.GetSeriesCount(), 0);
        EXPECT_TRUE(data.m_colors.empty());
        data.Reset();
        data.ComputeAxisRanges();
        data.MakeColorsDistinct();
    }
}

TEST(CGraphData, ColourFractionsForThePdfOperators)
{
    EXPECT_DOUBLE_EQ(CGraphData::RedFraction(0x7D0F02), 2 / 255.0);
    EXPECT_DOUBLE_EQ(CGraphData::GreenFraction(0x7D0F02), 15 / 255.0);
    EXPECT_DOUBLE_EQ(CGraphData::BlueFraction(0x7D0F02), 125 / 255.0);
}

}  // namespace
