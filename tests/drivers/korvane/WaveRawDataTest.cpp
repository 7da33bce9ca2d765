// Reading a raw wave data file: its header, burst time and readings, and
// the result codes of each way it can fail. The wave analysis is a stand-in
// that keeps what it was given.

#include "drivers/korvane/loggers/CWaveAnalysis.h"
#include "drivers/korvane/loggers/WaveRawData.h"

#include "tests/core/ScopedTimeZone.h"
#include "tests/model/ParmTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct AnalysisCalls {
    int nMade = 0;
    int nReadings = 0;
    double dRate = 0.0;
    std::vector<double> readings;
    BOOL loadResult = TRUE;
    BOOL statsResult = TRUE;
};

class CTestWaveAnalysis : public CWaveAnalysis {
public:
    CTestWaveAnalysis(AnalysisCalls& calls, int n) : m_calls(calls), m_n(n) {}
    BOOL LoadSamples(const double* pReadings, double dSampleRate) override
    {
        m_calls.readings.assign(pReadings, pReadings + m_n);
        m_calls.dRate = dSampleRate;
        return m_calls.loadResult;
    }
    BOOL CalcSpectralStats(double& dFirst, double& dSecond) override
    {
        if (!m_calls.statsResult)
            return FALSE;
        dFirst = 1.25;
        dSecond = 8.5;
        return TRUE;
    }

private:
    AnalysisCalls& m_calls;
    int m_n;
};

class WaveRawDataTest : public ::testing::Test {
protected:
    WaveRawDataTest()
    {
        shell.logDiagnosticData = TRUE;
        SetWaveAnalysisFactory([this](int n) {
            ++calls.nMade;
            calls.nReadings = n;
            return std::make_unique<CTestWaveAnalysis>(calls, n);
        });
    }
    ~WaveRawDataTest() override { SetWaveAnalysisFactory({}); }

    static std::string Header(const std::string& rate = "4", const std::string& time = "240315_093000")
    {
        return "; Korvane Technology, Inc.\r\n; Wave/Tide Gauge System Raw Data.\r\n"
               "; Note: SampleRate is in Hz\r\n;\r\nFileVersion=1\r\nSampleRate=" +
               rate + "\r\nSampleSize=1024\r\nSampleTime=" + time + "\r\n";
    }
    static std::string Lines(int nCount, double dFirst = 0.0)
    {
        std::ostringstream out;
        out.setf(std::ios::fixed);
        out.precision(4);
        for (int i = 0; i < nCount; ++i)
            out << dFirst + i * 0.001 << "\r\n";
        return out.str();
    }
    std::string Write(const std::string& text)
    {
        const std::string path = home.Path() + "waverawdata_240315_093000.csv";
        CParmTempHome::WriteFile(path, text);
        return path;
    }
    CWaveBurstResult Read(const std::string& text, const WaveReadingTranslation& translate = {})
    {
        const std::string path = Write(text);
        return ReadWaveRawDataFile(path.c_str(), translate);
    }

    CScopedTimeZone zone{"Europe/Berlin"};
    CParmTestShell shell;
    CParmTempHome home;
    AnalysisCalls calls;
};

TEST_F(WaveRawDataTest, AnalysesAPowerOfTwoBurst)
{
    const CWaveBurstResult result = Read(Header("2.5") + Lines(1023, 10.0) + "#\r\n");
    EXPECT_EQ(result.nCode, WAVE_OK);
    EXPECT_DOUBLE_EQ(result.dFirst, 1.25);
    EXPECT_DOUBLE_EQ(result.dSecond, 8.5);
    EXPECT_EQ(result.burstTime, CTime(2024, 3, 15, 9, 30, 0));
    ASSERT_EQ(calls.nReadings, 1024);
    EXPECT_DOUBLE_EQ(calls.dRate, 2.5);
    EXPECT_DOUBLE_EQ(calls.readings.front(), 10.0);
    EXPECT_DOUBLE_EQ(calls.readings[1022], 11.022);
    EXPECT_DOUBLE_EQ(calls.readings.back(), kMissingWaveReading);
}

TEST_F(WaveRawDataTest, ReadingsPassTheTranslationAndMissingOnesDoNot)
{
    const CWaveBurstResult result =
        Read(Header() + "1.5\r\n#\r\n-2.0\r\n 7 # gap\r\n", [](double x) { return 2.0 * x + 1.0; });
    EXPECT_EQ(result.nCode, WAVE_OK);
    EXPECT_EQ(calls.readings, (std::vector<double>{4.0, kMissingWaveReading, -3.0, kMissingWaveReading}));
}

TEST_F(WaveRawDataTest, CenturyOfTheTwoDigitYear)
{
    EXPECT_EQ(Read(Header("4", "700102_000000") + Lines(2)).burstTime, CTime(1970, 1, 2, 0, 0, 0));
    EXPECT_EQ(Read(Header("4", "691231_235959") + Lines(2)).burstTime, CTime(2069, 12, 31, 23, 59, 59));
}

TEST_F(WaveRawDataTest, CountsThatAreNoPowerOfTwoAreNotAnalysed)
{
    for (int nCount : {0, 3, 1000, 1025}) {
        SCOPED_TRACE(nCount);
        const CWaveBurstResult result = Read(Header() + Lines(nCount));
        EXPECT_EQ(result.nCode, WAVE_NOT_POWER_OF_TWO);
        EXPECT_DOUBLE_EQ(result.dFirst, -9.0);
        EXPECT_DOUBLE_EQ(result.dSecond, -9.0);
    }
    EXPECT_EQ(calls.nMade, 0);
}

TEST_F(WaveRawDataTest, ReadsNoMoreThan4096Readings)
{
    const CWaveBurstResult result = Read(Header() + Lines(5000));
    EXPECT_EQ(result.nCode, WAVE_OK);
    EXPECT_EQ(calls.nReadings, kMaxWaveReadings);
}

struct FailureCase {
    const char* name;
    std::string text;
    int code;
    const char* message;
};

TEST_F(WaveRawDataTest, EachFailureHasItsCodeAndMessage)
{
    const std::string lines = Lines(4);
    const std::string version = "FileVersion=1\r\n";
    const std::string rate = "SampleRate=4\r\n";
    const std::string size = "SampleSize=1024\r\n";
    const FailureCase cases[] = {
        {"no version", rate + size + "SampleTime=240315_093000\r\n" + lines, WAVE_NO_FILE_VERSION,
         "Fail to read file version from wave data file '"},
        {"no rate", version + size + "SampleTime=240315_093000\r\n" + lines, WAVE_NO_SAMPLE_RATE,
         "Fail to read sample rate from wave data file '"},
        {"rate not a number", version + "SampleRate=fast\r\n" + size + lines, WAVE_NO_SAMPLE_RATE,
         "Fail to read sample rate from wave data file '"},
        {"rate zero", version + "SampleRate=0\r\n" + size + lines, WAVE_NO_SAMPLE_RATE,
         "Fail to read sample rate from wave data file '"},
        {"no size", version + rate + "SampleTime=240315_093000\r\n" + lines, WAVE_NO_SAMPLE_SIZE,
         "Fail to read sample size from wave data file '"},
        {"no time", version + rate + size + lines, WAVE_NO_SAMPLE_TIME,
         "Fail to read sample time from wave data file '"},
        {"time cut short", version + rate + size + "SampleTime=240315_09\r\n" + lines, WAVE_BAD_SAMPLE_TIME,
         "Fail to parse sample time from wave data file '"},
        {"month 13", version + rate + size + "SampleTime=241315_093000\r\n" + lines, WAVE_BAD_SAMPLE_TIME,
         "Fail to parse sample time from wave data file '"},
        {"February 30", version + rate + size + "SampleTime=240230_093000\r\n" + lines, WAVE_BAD_SAMPLE_TIME,
         "Fail to parse sample time from wave data file '"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        shell.diag.clear();
        const CWaveBurstResult result = Read(c.text);
        EXPECT_EQ(result.nCode, c.code);
        EXPECT_DOUBLE_EQ(result.dFirst, c.code);
        EXPECT_DOUBLE_EQ(result.dSecond, c.code);
        EXPECT_TRUE(shell.DiagHas(std::string(c.message) + home.Path() + "waverawdata_240315_093000.csv' "))
            << shell.diag;
    }
    EXPECT_EQ(calls.nMade, 0);
}

TEST_F(WaveRawDataTest, MissingFileAndFailedAnalysis)
{
    const std::string missing = home.Path() + "none.csv";
    const CWaveBurstResult none = ReadWaveRawDataFile(missing.c_str(), {});
    EXPECT_EQ(none.nCode, WAVE_OPEN_FAILED);
    EXPECT_DOUBLE_EQ(none.dSecond, -5.0);
    EXPECT_TRUE(shell.DiagHas("Fail to open raw wave data file '" + missing + "'"));

    calls.loadResult = FALSE;
    EXPECT_EQ(Read(Header() + Lines(8)).nCode, WAVE_ANALYSIS_FAILED);
    calls.loadResult = TRUE;
    calls.statsResult = FALSE;
    const CWaveBurstResult stats = Read(Header() + Lines(8));
    EXPECT_EQ(stats.nCode, WAVE_STATISTICS_FAILED);
    EXPECT_DOUBLE_EQ(stats.dFirst, -13.0);

    SetWaveAnalysisFactory({});
    EXPECT_EQ(Read(Header() + Lines(8)).nCode, WAVE_ANALYSIS_FAILED);
    EXPECT_TRUE(shell.DiagHas("No wave analysis is available"));
}

} // namespace
