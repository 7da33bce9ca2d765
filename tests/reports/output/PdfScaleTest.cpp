// The value scales of the PDF graphs and the thinning of long traces to
// about 4000 points.

#include "reports/output/PdfAxisScale.h"
#include "reports/output/PdfTracePoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>

namespace {

constexpr double kScaleNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kScaleInf = std::numeric_limits<double>::infinity();

struct NiceCase {
    const char* name = "";
    double dMax = 0;
    double dMin = 0;
    int nDecimals = 0;
    int nFixed = 0;
    double bottom = 0;
    double top = 0;
    double major = 0;
    double minor = 0;
    bool illegal = false;
};

void PrintTo(const NiceCase& c, std::ostream* os) { *os << c.name; }

class NiceScale : public ::testing::TestWithParam<NiceCase> {};

TEST_P(NiceScale, GivesTheRoundedEndsAndIntervals)
{
    const NiceCase& c = GetParam();
    const CPdfAxisScale scale = NicePdfAxisScale(c.dMax, c.dMin, c.nDecimals, c.nFixed);
    EXPECT_EQ(scale.illegal, c.illegal);
    if (c.illegal)
        return;
    EXPECT_NEAR(scale.bottom, c.bottom, 1e-9);
    EXPECT_NEAR(scale.top, c.top, 1e-9);
    EXPECT_NEAR(scale.major, c.major, 1e-9);
    EXPECT_NEAR(scale.minor, c.minor, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    PdfAxisScale, NiceScale,
    ::testing::Values(
        // One value: the unit step of the last digit, two intervals above the data.
        NiceCase{"single_value_two_decimals", 10.123, 10.123, 2, 0, 10.12, 10.143, 0.01, 0.005},
        // 0 ... 9 in steps of 3 needs 3 intervals: the top goes to 4.
        NiceCase{"three_intervals_raised_to_four", 9, 0, 0, 0, 0, 12, 3, 1.5},
        // 0 ... 5 in steps of 1 needs 5: raised to 8.
        NiceCase{"five_intervals_raised_to_eight", 5, 0, 0, 0, 0, 8, 1, 0.5},
        // Negative data: the top is counted from the data minimum.
        NiceCase{"negative_range", -1, -10, 0, 0, -10, 2, 3, 1.5},
        // The configured count divides the rounded range instead.
        NiceCase{"configured_count", 9, 0, 0, 5, 0, 10, 2, 1},
        // Tens: decimals -1 round to whole tens.
        NiceCase{"tens", 95, 12, -1, 0, 10, 172, 20, 10},
        // The data lies more than ten times beyond the rounded top.
        NiceCase{"far_beyond_the_rounded_top", -1.05e6, -1.1e6, -3, 0, 0, 0, 0, 0, true}));

struct FixedCase {
    const char* name = "";
    double dMax = 0;
    double dMin = 0;
    int nFixed = 0;
    double bottom = 0;
    double top = 0;
    double major = 0;
};

void PrintTo(const FixedCase& c, std::ostream* os) { *os << c.name; }

class FixedScale : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedScale, RunsFromMinimumToMaximum)
{
    const FixedCase& c = GetParam();
    const CPdfAxisScale scale = FixedPdfAxisScale(c.dMax, c.dMin, c.nFixed);
    EXPECT_FALSE(scale.illegal);
    EXPECT_DOUBLE_EQ(scale.bottom, c.bottom);
    EXPECT_DOUBLE_EQ(scale.top, c.top);
    EXPECT_DOUBLE_EQ(scale.major, c.major);
    EXPECT_DOUBLE_EQ(scale.minor, c.major / 2);
}

INSTANTIATE_TEST_SUITE_P(PdfAxisScale, FixedScale,
                         ::testing::Values(FixedCase{"four_divisions", 10, 2, 0, 2, 10, 2},
                                           FixedCase{"configured_count", 10, 0, 5, 0, 10, 2},
                                           FixedCase{"flat_range_gets_four_units", 3, 3, 0, 3, 7, 1},
                                           FixedCase{"reversed_range_gets_four_units", 1, 3, 0, 3, 7, 1},
                                           // A negative count from the settings file
                                           // would turn the axis over.
                                           FixedCase{"negative_count_is_automatic", 8, 0, -2, 0, 8, 2}));

// NaN or infinite data, and decimals far outside any sensible count, leave a
// scale that can be drawn: the empty trace's -3 ... 0.
TEST(PdfAxisScale, DataWithoutNumbersGetsTheEmptyTraceScale)
{
    struct Case {
        double dMax;
        double dMin;
        int nDecimals;
    };
    const Case cases[] = {{kScaleNaN, 1, 2}, {1, kScaleNaN, 2}, {kScaleInf, 0, 0}, {0, -kScaleInf, 0}, {1e308, -1e308, 0},
                          {5, 1, 400}, {5, 1, -400}};
    for (const Case& c : cases) {
        for (bool nice : {true, false}) {
            const CPdfAxisScale scale =
                nice ? NicePdfAxisScale(c.dMax, c.dMin, c.nDecimals, 0) : FixedPdfAxisScale(c.dMax, c.dMin, 0);
            ASSERT_TRUE(std::isfinite(scale.top) && std::isfinite(scale.bottom) && std::isfinite(scale.major))
                << c.dMax << " " << c.dMin << " " << c.nDecimals;
            EXPECT_GT(scale.top, scale.bottom);
            EXPECT_GT(scale.major, 0.0);
            EXPECT_FALSE(scale.illegal);
        }
    }
}

// ---------------------------------------------------------------------------
// Trace points

std::vector<CPdfTracePoint> Samples(int n, double start = 1.7e9)
{
    std::vector<CPdfTracePoint> samples;
    for (int k = 0; k < n; ++k)
        samples.push_back({start + 60.0 * k, std::sin(k * 0.01) * 10 + (k % 7)});
    return samples;
}

TEST(PdfTracePoints, LongReportsKeepLowestAndHighestOfEachBucket)
{
    struct Case {
        int nRecords;
        int nSamples;
        std::size_t nPoints;
    };
    const Case cases[] = {
        {4000, 4000, 4000},     // every sample up to 4000 records
        {10000, 10000, 4000},   // buckets of 5, two points each
        {10001, 10001, 4000},   // a last incomplete bucket adds nothing
        {9999, 9999, 4998},     // buckets of 4: 2499 full ones, the last 3 samples dropped
        {10000, 7000, 2800},    // a column with fewer samples than the longest
    };
    for (const Case& c : cases) {
        const std::vector<CPdfTracePoint> points = PdfTracePoints(Samples(c.nSamples), c.nRecords);
        EXPECT_EQ(points.size(), c.nPoints) << c.nRecords << " records, " << c.nSamples << " samples";
    }
}

TEST(PdfTracePoints, BucketGivesLowAndHighInRecordOrderLaterEqualWinning)
{
    // Two buckets of 3 samples (6000 records / 2000).
    std::vector<CPdfTracePoint> samples = {
        {1e9 + 0, 5}, {1e9 + 1, 9}, {1e9 + 2, 1},     // high before low
        {1e9 + 3, 2}, {1e9 + 4, 2}, {1e9 + 5, 7},     // equal lows: the later one
    };
    const std::vector<CPdfTracePoint> points = PdfTracePoints(samples, 6000);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].time, 1e9 + 1);
    EXPECT_EQ(points[0].value, 9);
    EXPECT_EQ(points[1].time, 1e9 + 2);
    EXPECT_EQ(points[1].value, 1);
    EXPECT_EQ(points[2].time, 1e9 + 4);
    EXPECT_EQ(points[3].time, 1e9 + 5);
}

TEST(PdfTracePoints, SamplesWithoutTimeAreLeftOut)
{
    // Short report: the early sample alone goes.
    std::vector<CPdfTracePoint> samples = {{100, 1}, {1e9, 2}, {1e9 + 60, 3}};
    EXPECT_EQ(PdfTracePoints(samples, 3).size(), 2u);
    // Long report: a bucket whose low or high has no time loses both points.
    std::vector<CPdfTracePoint> bucketed = {{100, 0}, {1e9, 5}, {1e9 + 1, 3}, {1e9 + 2, 1}, {1e9 + 3, 4},
                                            {1e9 + 4, 2}};
    const std::vector<CPdfTracePoint> points = PdfTracePoints(bucketed, 6000);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].value, 1);
    EXPECT_EQ(points[1].value, 4);
}

}  // namespace
