// The wave decoder of uploaded Pelk records: the burst the upload left in
// the temporary folder is copied into the parameter's raw wave folder and
// analysed, and its two results stand in the first two parameters. The
// wave analysis is a stand-in that gives fixed results and keeps what it
// was handed.

#include "PelkDecoderTestSupport.h"

#include "drivers/korvane/loggers/CWaveAnalysis.h"
#include "drivers/korvane/loggers/WaveRawData.h"

#include <sstream>

namespace pelkdecodertest {
namespace {

const DWORD kPelkWaveDecoderLevel = MakeParmNID(20, 0);
const DWORD kPeriod = MakeParmNID(21, 0);
const DWORD kPelkWaveDecoderPressure = MakeParmNID(22, 0);

class CFixedWaveAnalysis : public CWaveAnalysis {
public:
    CFixedWaveAnalysis(std::vector<double>& readings, int n) : m_readings(readings), m_n(n) {}
    BOOL LoadSamples(const double* pReadings, double /*dSampleRate*/) override
    {
        m_readings.assign(pReadings, pReadings + m_n);
        return TRUE;
    }
    BOOL CalcSpectralStats(double& dFirst, double& dSecond) override
    {
        dFirst = 0.75;
        dSecond = 6.5;
        return TRUE;
    }

private:
    std::vector<double>& m_readings;
    int m_n;
};

class PelkWaveDecoderTest : public PelkDecoderTest {
protected:
    PelkWaveDecoderTest()
    {
        SetWaveAnalysisFactory([this](int n) { return std::make_unique<CFixedWaveAnalysis>(readings, n); });
    }
    ~PelkWaveDecoderTest() override { SetWaveAnalysisFactory({}); }

    static std::string Stamp(long nTime) { return CTime(static_cast<__time64_t>(nTime)).Format("%y%m%d_%H%M%S").GetString(); }

    // The burst file the upload leaves for a record, with the readings.
    void WriteBurst(long nTime, const std::vector<double>& values)
    {
        std::ostringstream out;
        out << "; Korvane Technology, Inc.\r\n;\r\nFileVersion=1\r\nSampleRate=4\r\nSampleSize=1024\r\nSampleTime="
            << Stamp(nTime) << "\r\n";
        for (double value : values)
            out << value << "\r\n";
        std::filesystem::create_directories(home.Path() + "~tmp");
        CParmTempHome::WriteFile(std::string(src.GetWaveBasePath().GetString()) + "_" + Stamp(nTime) + ".csv",
                                 out.str());
    }
    std::string CopiedBurst(long nTime, int nParm) const
    {
        return home.Path() + "Wave/" + CTime(static_cast<__time64_t>(nTime)).Format("%Y-%m").GetString() + "/" +
               std::to_string(nParm) + ".raw/waverawdata_" + Stamp(nTime) + ".csv";
    }

    std::vector<double> readings;
};

TEST_F(PelkWaveDecoderTest, TideGaugeTakesTheBurstResults)
{
    AddChannel(7, {0x230000});                      // parm 0
    AddChannel(24, {kPelkWaveDecoderLevel, kPeriod, kPelkWaveDecoderPressure});   // parms 1-3
    FinishChannels();
    view.translations[1] = {1.0, 2.0};
    view.translations[3] = {0.0, 10.0};
    WriteBurst(kRecordTime, {1.0, 2.0, 3.0, 4.0});

    CRawRecords records;
    records.Record(kRecordTime).Float(12.0F).Float(1.5F).Float(2.5F).Float(3.5F);
    ASSERT_TRUE(Process(records));

    // The results stand unconverted; the third value is converted.
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 0.75);
    EXPECT_DOUBLE_EQ(OnlyOf(2).value, 6.5);
    EXPECT_DOUBLE_EQ(OnlyOf(3).value, 35.0);
    // The readings went through the first wave parameter's translation.
    EXPECT_EQ(readings, (std::vector<double>{3.0, 5.0, 7.0, 9.0}));
    EXPECT_TRUE(std::filesystem::exists(CopiedBurst(kRecordTime, 1)));
}

TEST_F(PelkWaveDecoderTest, WaveGaugeComputedByTheLoggerStoresItsValues)
{
    GetAppProfile().m_bCalculateWaveInPelk = TRUE;
    AddChannel(23, {kPelkWaveDecoderLevel, kPeriod});
    FinishChannels();
    view.translations[0] = {1.0, 2.0};
    WriteBurst(kRecordTime, {1.0, 2.0});

    CRawRecords records;
    records.Record(kRecordTime).Float(1.5F).Float(2.5F);
    ASSERT_TRUE(Process(records));
    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 4.0);
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 2.5);
    EXPECT_TRUE(readings.empty());

    // A wave gauge whose results the program computes.
    storage.stored.clear();
    GetAppProfile().m_bCalculateWaveInPelk = FALSE;
    WriteBurst(kRecordTime + 600, {1.0, 2.0});
    CRawRecords later;
    later.Record(kRecordTime + 600).Float(1.5F).Float(2.5F);
    ASSERT_TRUE(Process(later));
    EXPECT_DOUBLE_EQ(OnlyOf(0).value, 0.75);
    EXPECT_DOUBLE_EQ(OnlyOf(1).value, 6.5);
}

struct BurstFailure {
    const char* name;
    double result;
    const char* message;
};

TEST_F(PelkWaveDecoderTest, BurstsThatCannotBeAnalysedGiveTheirCodes)
{
    AddChannel(24, {kPelkWaveDecoderLevel, kPeriod});
    FinishChannels();
    long nTime = kRecordTime;
    auto run = [&](const BurstFailure& c) {
        SCOPED_TRACE(c.name);
        storage.stored.clear();
        shell.diag.clear();
        CRawRecords records;
        records.Record(nTime).Float(1.5F).Float(2.5F);
        ASSERT_TRUE(Process(records));
        EXPECT_DOUBLE_EQ(OnlyOf(0).value, c.result);
        EXPECT_DOUBLE_EQ(OnlyOf(1).value, c.result);
        EXPECT_TRUE(shell.DiagHas(c.message)) << shell.diag;
        nTime += 600;
    };

    run({"no burst file", WAVE_NO_TEMP_FILE, "Tmp raw wave data file '"});

    WriteBurst(nTime, {1.0, 2.0, 3.0});
    run({"three readings", WAVE_NOT_POWER_OF_TWO, ""});

    storage.refuseWaveFolder = TRUE;
    WriteBurst(nTime, {1.0, 2.0});
    run({"no folder", WAVE_NO_FOLDER, "Fail to create wave raw data folder '"});
    storage.refuseWaveFolder = FALSE;

    // A folder where the copy should go.
    WriteBurst(nTime, {1.0, 2.0});
    std::filesystem::create_directories(CopiedBurst(nTime, 0));
    run({"copy refused", WAVE_COPY_FAILED, "Fail to copy wave file from '"});
}

} // namespace
} // namespace pelkdecodertest
