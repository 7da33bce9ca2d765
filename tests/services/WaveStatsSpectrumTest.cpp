// Wave statistics of synthetic records: sinusoids of known frequency and
// amplitude on a known mean depth. The expected values come from linear wave
// theory worked out in WaveRecordSupport.h: a sinusoid of pressure amplitude
// a seen through the response K is a surface wave of amplitude a / K, whose
// variance is (a / K)^2 / 2; m0 is C^2 times the sum of those variances and
// Hm0 = 4 sqrt(m0). Each sinusoid falls on a bin, so the discretisation only
// adds rounding and what the trend removal takes away.

#include "WaveRecordSupport.h"

#include "tests/core/CoreTestShell.h"
#include "services/CWaveStats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace wavetest;

constexpr int kSpectrumCount = 1024;
constexpr double kSpectrumSampleRate = 2.0; // bins of 1/512 Hz

struct SeaCase {
    const char* name;
    double depth;
    std::vector<Component> components;
    // The component whose period is the peak.
    int peakBin;
};

// The response the analysis should divide by: 1 outside the band, the
// theory's factor raised to the least attenuation inside it.
double ExpectedResponse(double f, double depth, const CWaveTuning& tuning)
{
    if (f < tuning.dMinSignificantFrequency || f > tuning.dMaxSignificantFrequency)
        return 1.0;
    return std::max(PressureResponse(f, depth, tuning.dSensorHeightFromBottom), tuning.dMinAttenuationFactor);
}

double ExpectedHm0(const SeaCase& sea, const CWaveTuning& tuning)
{
    const double integrationEdge = tuning.dMaxSignificantFrequency * 1.5;
    double m0 = 0.0;
    for (const Component& c : sea.components) {
        const double f = BinFrequency(c.nBin, kSpectrumCount, kSpectrumSampleRate);
        if (f >= integrationEdge)
            continue;
        const double surface = c.dAmplitude / ExpectedResponse(f, sea.depth, tuning);
        m0 += tuning.dCConstant * tuning.dCConstant * surface * surface / 2.0;
    }
    return 4.0 * std::sqrt(m0);
}

TEST(WaveStatsSpectrum, SinusoidalSeasGiveTheirHeightAndPeakPeriod)
{
    const CWaveTuning tuning = DefaultTuning();
    const SeaCase cases[] = {
        // 8 s swell in 5 m of water: inside the band, the response about 0.5.
        {"8 s swell, 5 m", 5.0, {{64, 0.25}}, 64},
        // 12.8 s swell in 12 m with a phase.
        {"12.8 s swell, 12 m", 12.0, {{40, 0.3, 1.1}}, 40},
        // Two swells: the larger amplitude sets the period, both the height.
        {"two swells", 8.0, {{50, 0.1, 0.3}, {90, 0.2, 2.0}}, 90},
        // 0.4 Hz lies above the band: no depth correction, but still below
        // 1.5 times the band's edge, so it counts in full.
        {"above the band", 6.0, {{205, 0.2}}, 205},
        // 0.6 Hz lies beyond 1.5 times the edge: a peak, but no height.
        {"beyond the integration", 6.0, {{307, 0.2}}, 307},
        // 3.3 s waves in 20 m reach the sensor at 0.2 % of their height: the
        // least attenuation factor stands in.
        {"deep water, least attenuation", 20.0, {{154, 0.01}}, 154},
        // A larger swell at 0.039 Hz lies in the lowest 5 % of the bins (up
        // to bin 25) and cannot be the peak; it counts in the height.
        {"slow drift below the search", 5.0, {{20, 0.5}, {64, 0.1}}, 64},
    };
    for (const SeaCase& sea : cases) {
        SCOPED_TRACE(sea.name);
        const std::vector<double> readings = PressureRecord(kSpectrumCount, kSpectrumSampleRate, sea.depth, sea.components);
        CWaveStats stats(kSpectrumCount, tuning);
        ASSERT_TRUE(stats.LoadSamples(readings.data(), kSpectrumSampleRate));
        double hm0 = -1.0;
        double tp = -1.0;
        ASSERT_TRUE(stats.CalcSpectralStats(hm0, tp));

        EXPECT_NEAR(tp, 1.0 / BinFrequency(sea.peakBin, kSpectrumCount, kSpectrumSampleRate), 1e-9);
        const double expected = ExpectedHm0(sea, tuning);
        // Hunt's approximation of the wave number stays well inside 1 %;
        // the trend removal of a sinusoid leaves a few millimetres in the
        // slowest bins.
        EXPECT_NEAR(hm0, expected, 0.01 * expected + 0.005) << "expected " << expected;
    }
}

TEST(WaveStatsSpectrum, TheLeastAttenuationCaseReallyIsBelowIt)
{
    const double f = BinFrequency(154, kSpectrumCount, kSpectrumSampleRate);
    EXPECT_LT(PressureResponse(f, 20.0, DefaultTuning().dSensorHeightFromBottom), 0.01);
}

// The height scales with C and the correction follows the sensor's height
// above the bottom: a sensor higher up sees more of the surface.
TEST(WaveStatsSpectrum, FollowsTheTuning)
{
    const SeaCase sea{"8 s swell, 5 m", 5.0, {{64, 0.25}}, 64};
    const std::vector<double> readings = PressureRecord(kSpectrumCount, kSpectrumSampleRate, sea.depth, sea.components);
    CWaveTuning tuning = DefaultTuning();
    tuning.dCConstant = 1.0;
    tuning.dSensorHeightFromBottom = 2.0;
    CWaveStats stats(kSpectrumCount, tuning);
    ASSERT_TRUE(stats.LoadSamples(readings.data(), kSpectrumSampleRate));
    double hm0 = 0.0;
    double tp = 0.0;
    ASSERT_TRUE(stats.CalcSpectralStats(hm0, tp));
    const double expected = ExpectedHm0(sea, tuning);
    EXPECT_NEAR(hm0, expected, 0.01 * expected);
    EXPECT_LT(hm0, ExpectedHm0(sea, DefaultTuning()) / 1.25);
}

// A steady depth has no waves: the height is 0 and the peak period that of
// whichever bin the rounding leaves largest, but a number.
TEST(WaveStatsSpectrum, CalmWaterHasNoHeight)
{
    const std::vector<double> readings(kSpectrumCount, 4.0);
    CWaveStats stats(kSpectrumCount, DefaultTuning());
    ASSERT_TRUE(stats.LoadSamples(readings.data(), kSpectrumSampleRate));
    double hm0 = -1.0;
    double tp = -1.0;
    ASSERT_TRUE(stats.CalcSpectralStats(hm0, tp));
    EXPECT_NEAR(hm0, 0.0, 1e-6);
    EXPECT_TRUE(std::isfinite(tp));
    EXPECT_GT(tp, 0.0);
}

// A gap in a wave record is filled and the statistics barely move.
TEST(WaveStatsSpectrum, AFewMissingReadingsAreBridged)
{
    const SeaCase sea{"8 s swell, 5 m", 5.0, {{64, 0.25}}, 64};
    std::vector<double> readings = PressureRecord(kSpectrumCount, kSpectrumSampleRate, sea.depth, sea.components);
    for (int i : {0, 100, 101, 500, kSpectrumCount - 1})
        readings[static_cast<size_t>(i)] = std::nan("");
    CWaveStats stats(kSpectrumCount, DefaultTuning());
    ASSERT_TRUE(stats.LoadSamples(readings.data(), kSpectrumSampleRate));
    double hm0 = 0.0;
    double tp = 0.0;
    ASSERT_TRUE(stats.CalcSpectralStats(hm0, tp));
    EXPECT_NEAR(tp, 8.0, 1e-9);
    const double expected = ExpectedHm0(sea, DefaultTuning());
    EXPECT_NEAR(hm0, expected, 0.02 * expected);
}

struct RefusedRecord {
    const char* name;
    std::vector<double> readings;
    const char* message;
};

// Records that load but give no statistics: the outputs stay as they were.
TEST(WaveStatsSpectrum, RecordsWithoutStatisticsAreRefused)
{
    const RefusedRecord cases[] = {
        // Two readings leave one bin, inside the lowest 5 %: no peak, and
        // no period (it would come out negative).
        {"two readings", {5.0, 5.2}, "too short for a spectral peak"},
        {"one reading", {5.0}, "single reading"},
        // The mean reading is the water depth the theory needs.
        {"mean depth 0", {-0.5, 0.5, -0.5, 0.5, -0.5, 0.5, -0.5, 0.5}, "no water depth"},
        {"mean depth below 0", {-2.0, -1.5, -2.0, -1.5, -2.0, -1.5, -2.0, -1.5}, "no water depth"},
    };
    for (const RefusedRecord& c : cases) {
        SCOPED_TRACE(c.name);
        CCoreTestShell shell;
        const int n = static_cast<int>(c.readings.size());
        CWaveStats stats(n, DefaultTuning());
        ASSERT_TRUE(stats.LoadSamples(c.readings.data(), 2.0));
        double hm0 = 7.0;
        double tp = 7.0;
        EXPECT_FALSE(stats.CalcSpectralStats(hm0, tp));
        EXPECT_EQ(hm0, 7.0);
        EXPECT_EQ(tp, 7.0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
    }
}

// Settings edited by hand can hold anything: the integration limit is
// bounded by the spectrum whatever the band's edge says.
TEST(WaveStatsSpectrum, OddBandEdgesStayInsideTheSpectrum)
{
    const std::vector<double> readings = PressureRecord(kSpectrumCount, kSpectrumSampleRate, 5.0, {{64, 0.25}});
    for (double edge : {1e30, -1.0, std::nan(""), HUGE_VAL}) {
        SCOPED_TRACE(edge);
        CWaveTuning tuning = DefaultTuning();
        tuning.dMaxSignificantFrequency = edge;
        CWaveStats stats(kSpectrumCount, tuning);
        ASSERT_TRUE(stats.LoadSamples(readings.data(), kSpectrumSampleRate));
        double hm0 = -1.0;
        double tp = -1.0;
        ASSERT_TRUE(stats.CalcSpectralStats(hm0, tp));
        EXPECT_TRUE(std::isfinite(hm0));
        EXPECT_NEAR(tp, 8.0, 1e-9);
    }
}

} // namespace
