// Loading a raw wave record: which readings count, how gaps are filled, when
// a record is rejected, and what input is refused without a crash.

#include "WaveRecordSupport.h"

#include "tests/core/CoreTestShell.h"
#include "services/CWaveStats.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using wavetest::DefaultTuning;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// How the raw wave file marks a missing reading.
constexpr double kMissing = -9999999.0;

// A record of n valid readings 1, 2, 3, ... with the given ones replaced.
std::vector<double> Record(std::initializer_list<std::pair<int, double>> replaced, int n = 16)
{
    std::vector<double> readings;
    for (int i = 0; i < n; ++i)
        readings.push_back(i + 1.0);
    for (const auto& [index, value] : replaced)
        readings[static_cast<size_t>(index)] = value;
    return readings;
}

std::vector<double> Cleaned(const CWaveStats& stats, int n)
{
    return std::vector<double>(stats.GetCleanedSamples(), stats.GetCleanedSamples() + n);
}

TEST(WaveStatsLoad, GapsTakeTheMeanOfTheNextValidReadingAndTheFilledOneBefore)
{
    CWaveStats stats(16, DefaultTuning());
    const std::vector<double> readings = Record({{1, kMissing}, {2, kMissing}});
    ASSERT_TRUE(stats.LoadSamples(readings.data(), 2.0));
    const std::vector<double> cleaned = Cleaned(stats, 16);
    EXPECT_DOUBLE_EQ(cleaned[0], 1.0);
    EXPECT_DOUBLE_EQ(cleaned[1], 2.5);
    EXPECT_DOUBLE_EQ(cleaned[2], 3.25);
    EXPECT_DOUBLE_EQ(cleaned[3], 4.0);
    EXPECT_TRUE(stats.IsLoaded());
}

TEST(WaveStatsLoad, EndsTakeTheNearestValidReading)
{
    CWaveStats stats(32, DefaultTuning());
    const std::vector<double> readings = Record({{0, kNaN}, {1, 5000.0}, {30, kMissing}, {31, -kInf}}, 32);
    ASSERT_TRUE(stats.LoadSamples(readings.data(), 2.0));
    const std::vector<double> cleaned = Cleaned(stats, 32);
    // The first two are invalid: the third reading stands in both.
    EXPECT_DOUBLE_EQ(cleaned[0], 3.0);
    EXPECT_DOUBLE_EQ(cleaned[1], 3.0);
    // The last two are invalid: the last valid reading (30, at 29) fills
    // the end first, so the gap before it lies between two 30s.
    EXPECT_DOUBLE_EQ(cleaned[31], 30.0);
    EXPECT_DOUBLE_EQ(cleaned[30], 30.0);
    EXPECT_DOUBLE_EQ(cleaned[29], 30.0);
}

struct ValidityCase {
    const char* name;
    double reading;
    bool valid;
};

TEST(WaveStatsLoad, ValidReadingsLieStrictlyInsideAThousand)
{
    const ValidityCase cases[] = {
        {"999.999", 999.999, true},     {"-999.999", -999.999, true}, {"1000", 1000.0, false},
        {"-1000", -1000.0, false},      {"NaN", kNaN, false},         {"infinity", kInf, false},
        {"missing mark", kMissing, false},
    };
    for (const ValidityCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWaveStats stats(16, DefaultTuning());
        const std::vector<double> readings = Record({{5, c.reading}});
        ASSERT_TRUE(stats.LoadSamples(readings.data(), 2.0));
        // An invalid reading is filled from 5 and 7.
        EXPECT_DOUBLE_EQ(Cleaned(stats, 16)[5], c.valid ? c.reading : 6.0);
    }
}

TEST(WaveStatsLoad, AQuarterOfInvalidReadingsRejectsTheRecord)
{
    CCoreTestShell shell;
    for (int nInvalid : {3, 4, 16}) {
        SCOPED_TRACE(nInvalid);
        std::vector<double> readings = Record({});
        for (int i = 0; i < nInvalid; ++i)
            readings[static_cast<size_t>(i * 16 / nInvalid)] = kNaN;
        CWaveStats stats(16, DefaultTuning());
        const bool accepted = nInvalid < 4;
        EXPECT_EQ(stats.LoadSamples(readings.data(), 2.0), accepted);
        EXPECT_EQ(stats.IsRejected(), !accepted);
        EXPECT_EQ(stats.IsLoaded(), accepted);
        if (!accepted) {
            double hm0 = 7.0;
            double tp = 7.0;
            EXPECT_FALSE(stats.CalcSpectralStats(hm0, tp));
            EXPECT_EQ(hm0, 7.0);
            EXPECT_EQ(tp, 7.0);
            EXPECT_TRUE(shell.DiagHas("Wave record rejected: " + std::to_string(nInvalid) + " of its 16")) << shell.diag;
        }
    }
}

struct RefusedLoad {
    const char* name;
    int n;
    bool giveReadings;
    double sampleRate;
    const char* message;
};

// Input a caller should not give is refused with a reason, never read past
// its end or divided by.
TEST(WaveStatsLoad, RefusesWhatCannotBeAnalysed)
{
    const RefusedLoad cases[] = {
        {"three readings", 3, true, 2.0, "not a power of two"},
        {"a thousand readings", 1000, true, 2.0, "not a power of two"},
        {"no readings", 16, false, 2.0, "no readings"},
        {"zero sample rate", 16, true, 0.0, "sample rate"},
        {"negative sample rate", 16, true, -4.0, "sample rate"},
        {"sample rate NaN", 16, true, kNaN, "sample rate"},
        {"infinite sample rate", 16, true, kInf, "sample rate"},
    };
    for (const RefusedLoad& c : cases) {
        SCOPED_TRACE(c.name);
        CCoreTestShell shell;
        std::vector<double> readings(static_cast<size_t>(c.n), 5.0);
        CWaveStats stats(c.n, DefaultTuning());
        EXPECT_FALSE(stats.LoadSamples(c.giveReadings ? readings.data() : nullptr, c.sampleRate));
        EXPECT_FALSE(stats.IsLoaded());
        EXPECT_FALSE(stats.IsRejected());
        double hm0 = 7.0;
        double tp = 7.0;
        EXPECT_FALSE(stats.CalcSpectralStats(hm0, tp));
        EXPECT_EQ(hm0, 7.0);
        EXPECT_EQ(tp, 7.0);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
    }
}

TEST(WaveStatsLoad, NoReadingsAreTakenWithoutDataAndGiveNoStatistics)
{
    CWaveStats stats(0, DefaultTuning());
    EXPECT_TRUE(stats.LoadSamples(nullptr, 2.0));
    EXPECT_FALSE(stats.IsLoaded());
    EXPECT_EQ(stats.GetCleanedSamples(), nullptr);
    double hm0 = 7.0;
    double tp = 7.0;
    EXPECT_FALSE(stats.CalcSpectralStats(hm0, tp));
    EXPECT_EQ(hm0, 7.0);
}

} // namespace
