// Records of every channel kind uploaded from the simulated logger
// (tests/sim/pelk_sim.py) over a pseudo-terminal and decoded: each stored
// sample is compared with the value the simulator says it logged, for the
// float records of firmware 8.00 and the scaled records of older firmware,
// with profile blocks and wave bursts.

#include "PelkDecoderTestSupport.h"

#include "drivers/korvane/loggers/CWaveAnalysis.h"
#include "drivers/korvane/loggers/ProfileBlockFile.h"
#include "drivers/korvane/loggers/WaveRawData.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace pelkdecodertest {
namespace {

constexpr int kLoggerAddress = 5;
constexpr long kPelkDecoderUploadLogStart = 1700000100; // 2023-11-14 22:15:00 on the logger's clock
constexpr int kLogStep = 900;
constexpr int kBurstSamples = 16;

// One line of the simulator's values file: a parameter without a logged
// value is empty.
struct SimRecord {
    long stamp = 0;
    std::vector<std::optional<double>> values;
};

std::vector<SimRecord> ReadSimValues(const std::string& path)
{
    std::vector<SimRecord> records;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        SimRecord record;
        fields >> record.stamp;
        std::string token;
        while (fields >> token) {
            if (token == "-")
                record.values.emplace_back();
            else
                record.values.emplace_back(std::stod(token));
        }
        records.push_back(record);
    }
    return records;
}

// A channel as both sides see it.
struct LoggedChannel {
    int type;
    std::vector<DWORD> nids;
    int kind = 0;
    double first = 0.0;  // resolution: a packed string's group count
    double second = 0.0; // first constant: a profiler's cell count
};

// The analysis keeps the readings of each burst it is given, and gives the
// burst's first reading and the count as its results.
class CReadingWaveAnalysis : public CWaveAnalysis {
public:
    CReadingWaveAnalysis(std::vector<std::vector<double>>& bursts, int n) : m_bursts(bursts), m_n(n) {}
    BOOL LoadSamples(const double* pReadings, double /*dSampleRate*/) override
    {
        m_bursts.emplace_back(pReadings, pReadings + m_n);
        return TRUE;
    }
    BOOL CalcSpectralStats(double& dFirst, double& dSecond) override
    {
        dFirst = m_bursts.back().front();
        dSecond = m_n;
        return TRUE;
    }

private:
    std::vector<std::vector<double>>& m_bursts;
    int m_n;
};

class PelkDecoderUploadTest : public PelkSourceFixture<CKorvaneTestShell> {
protected:
    PelkDecoderUploadTest()
    {
        valuesPath = home.Path() + "logged.txt";
        std::filesystem::create_directories(home.Path() + "~tmp");
        src.SetDeviceID(4660);
        SetWaveAnalysisFactory([this](int n) { return std::make_unique<CReadingWaveAnalysis>(bursts, n); });
    }
    ~PelkDecoderUploadTest() override { SetWaveAnalysisFactory({}); }

    void AddChannels(const std::vector<LoggedChannel>& channels)
    {
        for (const LoggedChannel& logged : channels) {
            C420maConfig& channel = AddChannel(logged.type, logged.nids, static_cast<DWORD>(logged.kind));
            channel.m_Scaling.dWorking = logged.first;
            channel.m_Scaling.dOutLow = logged.second;
        }
        FinishChannels();
    }

    static std::string LogChannels(const std::vector<LoggedChannel>& channels)
    {
        std::ostringstream out;
        for (size_t i = 0; i < channels.size(); ++i) {
            const LoggedChannel& logged = channels[i];
            out << (i > 0 ? "/" : "") << logged.type << ":" << logged.nids.size() << ":" << logged.kind << ":";
            for (size_t j = 0; j < logged.nids.size(); ++j)
                out << (j > 0 ? "+" : "") << std::hex << logged.nids[j] << std::dec;
            out << ":" << logged.first << ":" << logged.second;
        }
        return out.str();
    }

    // Starts the simulated logger (its model word is its firmware) with
    // the channels' log memory, reached over a pseudo-terminal.
    void Start(const std::vector<LoggedChannel>& channels, int nFirmware, int nRecords)
    {
        AddChannels(channels);
        const std::string device = "addr=" + std::to_string(kLoggerAddress) + ",model=" + std::to_string(nFirmware) +
                                   ",ver=1/5,id=4660,logch=" + LogChannels(channels) + ",logfw=" +
                                   std::to_string(nFirmware) + ",logn=" + std::to_string(nRecords) +
                                   ",logstart=" + std::to_string(kPelkDecoderUploadLogStart) + ",logstep=" + std::to_string(kLogStep) +
                                   ",logvalues=" + valuesPath + ",burst=" + std::to_string(kBurstSamples);
        link = std::make_unique<CSimLink>();
        std::string error;
        ASSERT_TRUE(link->Start({"--device", device}, error)) << error;
        CCommPortInfo info;
        link->FillPortInfo(info);
        src.CopyPortInfo(info);
        CCommOption& chain = src.GetCommOption();
        while (chain.GetConnectionCount() > 0)
            chain.RemoveConnection(0);
        chain.AddConnection(new CCommConnection(CONN_DIRECT));
        chain.SetTimeout(2);
        src.SetDeviceAddress(kLoggerAddress);
    }

    // Every value the simulator logged stored once at its record's time in
    // its parameter, parameters without a logged value not stored, and the
    // wave parameters holding the results of their bursts.
    void ExpectStoredAsLogged(const std::vector<SimRecord>& records, const std::set<int>& waveResults = {}) const
    {
        std::map<std::pair<int, long>, double> expected;
        for (const SimRecord& record : records) {
            for (size_t i = 0; i < record.values.size(); ++i) {
                if (record.values[i])
                    expected[{static_cast<int>(i), record.stamp}] = *record.values[i];
            }
        }
        std::map<std::pair<int, long>, int> seen;
        for (const parmsrctest::StoredSample& sample : storage.stored) {
            const std::pair<int, long> key{sample.parmIndex, sample.time};
            ++seen[key];
            if (waveResults.count(sample.parmIndex))
                continue;
            const auto found = expected.find(key);
            if (found == expected.end()) {
                ADD_FAILURE() << "stored but not logged: parameter " << key.first << " at " << key.second;
                continue;
            }
            EXPECT_NEAR(sample.value, found->second, 1e-6 * std::max(1.0, std::fabs(found->second)))
                << "parameter " << key.first << " at " << key.second;
        }
        for (const auto& [key, count] : seen)
            EXPECT_EQ(count, 1) << "parameter " << key.first << " at " << key.second;
        for (const auto& [key, value] : expected)
            EXPECT_TRUE(seen.count(key)) << "logged but not stored: parameter " << key.first << " at " << key.second;
    }

    CTestOrraSettings orraSettings;
    std::unique_ptr<CSimLink> link;
    std::string valuesPath;
    std::vector<std::vector<double>> bursts;
};

const DWORD kTemperature = 0x30000;
const DWORD kPelkDecoderUploadBattery = 0x230000;
const DWORD kDissolvedOxygen = 0xA0000;
const DWORD kRain = 0x2E0002;
const DWORD kPlain = MakeParmNID(5, 0);
const DWORD kOther = MakeParmNID(6, 0);

// Old firmware: scaled values of their logged widths, channels that log
// only their first parameter, a current profiler's block in the middle of
// the record, a packed node string and dissolved oxygen.
TEST_F(PelkDecoderUploadTest, ScaledRecordsOfOldFirmwareAreStoredAsLogged)
{
    const std::vector<LoggedChannel> channels = {
        {0, {kTemperature, kPlain}},                          // parms 0, 1: the first logged
        {11, {kPlain}, PROFILE_KIND_CURRENT_PROFILER, 0, 2},  // parm 2: 36 + 18 bytes
        {7, {kPelkDecoderUploadBattery}},                                      // parm 3
        {6, {kRain}},                                         // parm 4
        {19, {kPlain}},                                       // parm 5: a temperature
        {27, {kPlain, kPlain, kPlain, kOther, kOther, kOther}, 0, 2}, // parms 6-11
        {14, {kDissolvedOxygen, kTemperature}},               // parms 12, 13
        {3, {kTemperature, kTemperature, kTemperature}},      // parms 14-16
        {8, {kPlain, kOther}},                                // parms 17, 18: floats
        {25, {kTemperature}},                                 // parm 19: scaled direct
        {10, {kPelkDecoderUploadBattery, kPlain}},                             // parms 20, 21: four bytes each
    };
    Start(channels, 750, 30);
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;

    const std::vector<SimRecord> logged = ReadSimValues(valuesPath);
    ASSERT_EQ(logged.size(), 30u);
    ExpectStoredAsLogged(logged);
    EXPECT_TRUE(StoredOf(1).empty());

    // The profiler's blocks, as the simulator logged them, in the
    // device's profile file.
    std::ifstream blocks(valuesPath + ".profile");
    std::string expected;
    long stamp = 0;
    int channel = 0;
    std::string hex;
    while (blocks >> stamp >> channel >> hex) {
        CRawRecords bytes;
        bytes.U32(static_cast<DWORD>(stamp));
        expected += bytes.Text();
        for (size_t i = 0; i + 1 < hex.size(); i += 2)
            expected.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(CParmTempHome::ReadFile(home.Path() + "Lake.Nortek/4660_aquadopp_profiler_velocity.apv"), expected);
}

// Firmware 8.00: every value a float, SDI-12 and wave channels among them;
// the tide gauge's first two parameters take its burst's results.
TEST_F(PelkDecoderUploadTest, FloatRecordsWithWaveBurstsAreStoredAsLogged)
{
    const std::vector<LoggedChannel> channels = {
        {24, {kPlain, kOther, kPlain}}, // parms 0-2, results in 0 and 1
        {8, {kPlain, kOther}},          // parms 3, 4
        {12, {kPlain}},                 // parm 5
        {0, {kTemperature, kPlain}},    // parms 6, 7: both logged
    };
    Start(channels, 800, 12);
    ASSERT_TRUE(src.interrogateDevData(&context)) << shell.diag;

    const std::vector<SimRecord> logged = ReadSimValues(valuesPath);
    ASSERT_EQ(logged.size(), 12u);
    ExpectStoredAsLogged(logged, {0, 1});

    // Each burst reached the analysis as the simulator sent it, and the
    // results were stored in place of the first two values.
    ASSERT_EQ(bursts.size(), logged.size());
    for (size_t r = 0; r < logged.size(); ++r) {
        SCOPED_TRACE(logged[r].stamp);
        std::ifstream burstFile(valuesPath + ".burst" + std::to_string(logged[r].stamp));
        std::vector<double> sent;
        double value = 0;
        while (burstFile >> value)
            sent.push_back(value);
        ASSERT_EQ(sent.size(), static_cast<size_t>(kBurstSamples));
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_NEAR(bursts[r][i], sent[i], 1e-4);
        EXPECT_NEAR(StoredOf(0)[r].value, sent.front(), 1e-4);
        EXPECT_DOUBLE_EQ(StoredOf(1)[r].value, kBurstSamples);
    }
}

} // namespace
} // namespace pelkdecodertest
