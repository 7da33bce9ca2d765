// The wave statistics as the logger drivers reach them: through the
// registered factory, tuned by the application settings, on the readings
// of a raw wave data file.

#include "WaveRecordSupport.h"

#include "drivers/korvane/loggers/CWaveAnalysis.h"
#include "drivers/korvane/loggers/WaveRawData.h"
#include "services/CWaveStats.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

namespace {

using namespace wavetest;

constexpr int kCount = 1024;
constexpr double kSampleRate = 2.0;

class WaveStatsFactoryTest : public ::testing::Test {
protected:
    WaveStatsFactoryTest()
    {
        CAppProfile& profile = settings.GetAppProfile();
        profile.m_fCConstant = 1.0f;
        profile.m_fSensorHeightFromBottom = 1.5f;
        profile.m_fMinAttenuationFactor = 0.2f;
        SetSettingsServices(&settings);
        SetWaveAnalysisFactory(&MakeWaveStats);
    }
    ~WaveStatsFactoryTest() override
    {
        SetWaveAnalysisFactory({});
        SetSettingsServices(nullptr);
    }

    CSettingsSet settings;
};

TEST_F(WaveStatsFactoryTest, TheRawWaveFileIsAnalysedWithTheSettingsTuning)
{
    const std::vector<double> readings = PressureRecord(kCount, kSampleRate, 6.0, {{64, 0.3}});
    CBurstFile burst(kSampleRate, readings);

    const CWaveBurstResult result = ReadWaveRawDataFile(burst.Path().c_str(), {});

    ASSERT_EQ(result.nCode, WAVE_OK);
    const double f = BinFrequency(64, kCount, kSampleRate);
    const double surface = 0.3 / PressureResponse(f, 6.0, 1.5);
    const double expectedHm0 = 4.0 * std::sqrt(surface * surface / 2.0);
    EXPECT_NEAR(result.dFirst, expectedHm0, 0.01 * expectedHm0);
    EXPECT_NEAR(result.dSecond, 8.0, 1e-9);
}

// What the analysis refuses reaches the wave channel as its failure codes.
TEST_F(WaveStatsFactoryTest, RefusalsBecomeTheChannelsCodes)
{
    std::vector<double> rejected = PressureRecord(kCount, kSampleRate, 6.0, {{64, 0.3}});
    for (int i = 0; i < kCount / 4; ++i)
        rejected[static_cast<size_t>(i)] = 2000.0;
    CBurstFile rejectedBurst(kSampleRate, rejected);
    EXPECT_EQ(ReadWaveRawDataFile(rejectedBurst.Path().c_str(), {}).nCode, WAVE_ANALYSIS_FAILED);

    const std::vector<double> dry(kCount, 0.0);
    CBurstFile dryBurst(kSampleRate, dry);
    const CWaveBurstResult result = ReadWaveRawDataFile(dryBurst.Path().c_str(), {});
    EXPECT_EQ(result.nCode, WAVE_STATISTICS_FAILED);
    EXPECT_EQ(result.dFirst, WAVE_STATISTICS_FAILED);
    EXPECT_EQ(result.dSecond, WAVE_STATISTICS_FAILED);
}

} // namespace
