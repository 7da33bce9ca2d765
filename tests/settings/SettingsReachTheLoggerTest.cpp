// Values stored in the settings file change what goes to a logger: the
// program's start-up registers the loaded settings with the communication
// layer, and a log poll or a channel program then runs against a simulated
// logger on a pseudo-terminal, whose log of requests shows the bytes.

#include "settings/CSettingsSet.h"

#include "SettingsTestHome.h"

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CLoggerLogLayout.h"
#include "comm/CommChain.h"
#include "core/ProgramPaths.h"
#include "platform/win/PrivateProfile.h"
#include "tests/comm/LoggerLogRecords.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace loggerlog;

constexpr int kComNumber = 62;
constexpr int kAddress = 1;
constexpr long kBase = 1700000000;

struct StoredKey {
    const char* section;
    const char* key;
    const char* value;
};

// A log of nCount records a minute apart after kBase.
std::string LogRecords(int nCount)
{
    std::vector<long> times;
    for (int i = 0; i < nCount; ++i)
        times.push_back(kBase + 60L * (i + 1));
    const std::vector<unsigned char> bytes = FloatRecords(times);
    return std::string(bytes.begin(), bytes.end());
}

// One float channel and a wave gauge, which logs nothing itself but has a
// burst behind every record.
CLoggerLogLayout WaveGaugeLayout()
{
    CLoggerLogLayout layout;
    layout.nFirmware = 800;
    layout.nLogIntervalSec = 60;
    CLoggerChannelLayout channel;
    channel.nAdType = 0;
    channel.parmNIDs = {0x30000};
    layout.channels.push_back(channel);
    layout.channels.push_back(CLoggerChannelLayout{23, 0, {}, 0, 0});
    return layout;
}

// An analog channel and a slave logger.
void FillChannels(CPelkChannelList& list)
{
    auto analog = std::make_unique<CPelkChannelCfg>();
    analog->nids = {0x00120003};
    analog->channelCode = 0x05;
    analog->adType = 0;
    analog->resolution = 0.5;
    list.channels.push_back(std::move(analog));
    auto slave = std::make_unique<CPelkChannelCfg>();
    slave->nids = {1, 2};
    slave->subType = 1;
    slave->adType = 21;
    slave->resolution = 7;
    list.channels.push_back(std::move(slave));
}

class SettingsReachTheLoggerTest : public ::testing::Test {
protected:
    // Writes the keys into the settings file and starts the settings as the
    // program does.
    void StartSettings(const std::vector<StoredKey>& keys)
    {
        const std::string ini = MakeExeNamedFilePath("INI");
        std::remove(ini.c_str());
        for (const StoredKey& stored : keys)
            ASSERT_TRUE(WritePrivateProfileString(stored.section, stored.key, stored.value, ini.c_str()));
        m_settings = std::make_unique<CSettingsSet>();
        m_settings->StartUp();
    }

    void OpenLogger(const std::string& script, const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/" + script, args, error)) << error;
        m_port = std::make_unique<CScopedComPort>(kComNumber, m_sim.PtyPath());
        m_comm = std::make_unique<CCommOrra>();
        CCommPortInfo info;
        info.SetPortIndex(kComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(m_comm.get(), &m_chain, info, nullptr));
    }

    void CloseAll()
    {
        while (m_comm && m_comm->IsOpen() && m_comm->Close() != 0) {
        }
        m_comm.reset();
        m_port.reset();
        m_sim.Stop();
        m_settings.reset();
    }

    void TearDown() override { CloseAll(); }

    // The requests of one command as hex argument bytes, in order.
    std::vector<std::string> Ops(int nCmd) const
    {
        std::vector<std::string> found;
        const std::string prefix = "OP " + std::to_string(nCmd) + " ";
        for (const std::string& line : m_sim.Events()) {
            if (line.rfind(prefix, 0) == 0)
                found.push_back(line.substr(prefix.size()));
        }
        return found;
    }

    // The upload requests in order: "38t" with the start time, "38" without,
    // "141" for moving the upload pointer.
    std::vector<std::string> UploadOrder() const
    {
        std::vector<std::string> order;
        for (const std::string& line : m_sim.Events()) {
            if (line.rfind("OP 38 ", 0) == 0)
                order.push_back(line.size() > 6 ? "38t" : "38");
            else if (line.rfind("OP 141", 0) == 0)
                order.push_back("141");
        }
        return order;
    }

    CSettingsTestHome home;
    std::unique_ptr<CSettingsSet> m_settings;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    std::unique_ptr<CCommOrra> m_comm;
};

TEST_F(SettingsReachTheLoggerTest, StoredLogPollingOptionsChangeTheUploadRequests)
{
    struct Case {
        const char* what;
        std::vector<StoredKey> stored;
        std::vector<std::string> order;
        size_t bursts;
    };
    const Case cases[] = {
        {"built-in", {}, {"38t", "38t", "38t"}, 6},
        {"time only with the first request",
         {{"General", "PelkUploadAlwaysSendTime", "0"}},
         {"38t", "38", "141", "38"},
         6},
        {"waves computed by the logger", {{"Wave", "CalculateWaveInPelk", "1"}}, {"38t", "38t", "38t"}, 0},
    };
    const std::string log = home.Path("log.bin");
    CCoreTempDir::WriteFile(log, LogRecords(6));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartSettings(c.stored));
        ASSERT_NO_FATAL_FAILURE(
            OpenLogger("orra_sim.py", {"--device", "addr=1,log=" + log + ",recsize=8,block=4,burst=4"}));
        const std::string raw = home.Path("raw.bin");
        const std::string waves = home.Path("wave");
        EXPECT_EQ(m_comm->pollPelkLogData(raw.c_str(), waves.c_str(), kAddress, WallClock(kBase), WaveGaugeLayout()),
                  6);
        EXPECT_EQ(UploadOrder(), c.order);
        EXPECT_EQ(Ops(171).size(), c.bursts);
        CloseAll();
    }
}

TEST_F(SettingsReachTheLoggerTest, StoredProgrammingOptionsChangeTheProgramRecords)
{
    // lParam2 of the slave logger's record: its resolution, and bit 8 in the
    // slave measurement mode.
    struct Case {
        const char* what;
        std::vector<StoredKey> stored;
        size_t programRequests;
        std::string slaveParam2;
    };
    const Case cases[] = {
        {"built-in", {}, 1, "07000000"},
        {"one record per packet", {{"Device", "AlwaysProgSinglePelkRec", "1"}}, 2, "07000000"},
        {"slave measurement mode", {{"Device", "SlavePelkMeasMode", "1"}}, 1, "07010000"},
        {"another slave mode", {{"Device", "SlavePelkMeasMode", "2"}}, 1, "07000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(StartSettings(c.stored));
        ASSERT_NO_FATAL_FAILURE(OpenLogger("prog_sim.py", {"--latency", "1", "--device", "addr=1"}));
        CPelkChannelList list;
        FillChannels(list);
        ASSERT_TRUE(m_comm->WrProgRecs(list, kAddress, 300, TRUE));
        const std::vector<std::string> requests = Ops(114);
        ASSERT_EQ(requests.size(), c.programRequests);
        // The slave logger's record ends the last request either way.
        EXPECT_EQ(requests.back().substr(requests.back().size() - 8), c.slaveParam2);
        CloseAll();
    }
}

} // namespace
