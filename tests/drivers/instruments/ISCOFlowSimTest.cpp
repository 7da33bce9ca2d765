// The 750 flow and daily volume through the whole path: the simulated flow
// logger of tests/sim/isco_sim.py on a pseudo-terminal holds a velocity, a
// level and a second level partition over a month end; detection sets up
// flow and volume, an interrogation uploads the partitions, the parser feeds
// the flow files and the computation stores flow and volume.

#include "ISCOTestSupport.h"
#include "PolledSourceTestSupport.h"

#include "comm/CCommTimingTable.h"
#include "core/ProgramPaths.h"
#include "model/CPCLogSetting.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace iscotest;

constexpr int kISCOFlowCom = 67;
// 2024-01-31 23:45 UTC, in seconds and in ISCO minutes.
constexpr long kJan31At2345 = 1706744700L;
constexpr DWORD kJan31At2345Minutes = (1706744700UL - 220924800UL) / 60;
constexpr long kFiveMinutes = 300;

// Hand-computed, with the levels as the instrument stores them (0.0001 m):
// the pipe of 0.6096 m (radius 1 ft) at 0.1524 m = 0.5 ft and 2 ft/s
// carries 2 x (acos(0.5) - 0.5 sqrt(0.75)) = 1.2283697 ft3/s; the weir at
// 0.0914 m = 0.2998688 ft gives 1.55 x 0.2998688^2.58 = 0.0693129 ft3/s
// (the 750 level 0.0305 m = 0.1000656 ft is a third of it, under 0.7).
constexpr double kSimPipeFlow = 1.2283697;
constexpr double kSimWeirFlow = 0.0693129;

// The library of the ISCO tests, with the volume's unit (group 0x41, unit
// 1) beside the others.
std::vector<TestGroup> ISCOFlowGroups()
{
    std::vector<TestGroup> groups = ISCOGroups();
    TestGroup& volume = groups[0x41];
    volume.units.clear();
    for (int u = 0; u < 2; ++u)
        volume.units.push_back({"v" + std::to_string(u), "v" + std::to_string(u), 3, 0, 0, 1, 0, 1, -1e9, 1e9});
    return groups;
}

std::string JoinValues(const std::vector<double>& values)
{
    std::string out;
    for (double value : values)
        out += (out.empty() ? "" : ", ") + std::to_string(value);
    return out;
}

// nSamples five-minute samples from January 31 23:45: velocity 2 ft/s, the
// pipe at 0.1524 m except at midnight, where the levels give the weir.
std::string ISCOFlowFixture(int nSamples)
{
    std::vector<double> velocity;
    std::vector<double> level;
    std::vector<double> level2;
    for (int i = 0; i < nSamples; ++i) {
        const bool bMidnight = i == 3;
        velocity.push_back(2.0);
        level.push_back(bMidnight ? 0.0305 : 0.1524);
        level2.push_back(bMidnight ? 0.0914 : 0.3048);
    }
    const std::string start = std::to_string(kJan31At2345Minutes);
    auto partition = [&](const char* name, const std::vector<double>& values, const char* scaling) {
        return std::string(R"({"name": ")") + name + R"(", "interval": 5, "created": )" + start + R"(, "values": [)" +
               JoinValues(values) + "], " + scaling + "}";
    };
    return R"({"status": {"model": "4250", "site": "PIPE"},
  "partitions": [)" +
           partition("Velocity", velocity, R"("scale": 0.001, "offset": 32.511)") + ",\n" +
           partition("Level", level, R"("scale": 0.0001)") + ",\n" +
           partition("Level2", level2, R"("scale": 0.0001)") + R"(],
  "device": {"conv_type": 5, "conv_category": 0, "diameter": 0.6096}
})";
}

class ISCOFlowSimTest : public ISCOTest {
protected:
    ISCOFlowSimTest() : fixture(home.Path() + "isco750.json")
    {
        WriteLibrary(home, ISCOFlowGroups(), 6);
        EXPECT_TRUE(parmDB.Load());
        std::filesystem::create_directories(home.Path() + "~tmp");
        for (int d = 0; d < CCommTimingTable::NumDevices; ++d) {
            for (int t = 0; t < CCommTimingTable::NumConnTypes; ++t) {
                CCommTiming* pRecord = timingSettings.timing.GetRecord(d, t);
                pRecord->SetValue(CCommTiming::RETRY_COUNT, 2);
                pRecord->SetValue(CCommTiming::RETRY_PAUSE, 20);
                pRecord->SetValue(CCommTiming::RESPONSE_START_TIMEOUT, 10);
                pRecord->SetValue(CCommTiming::TX_CHAR_SPACING, 0);
                pRecord->SetValue(CCommTiming::RX_CHAR_TIMEOUT, 1500);
                pRecord->SetValue(CCommTiming::LONG_TIMEOUT_1, 1500);
                pRecord->SetValue(CCommTiming::LONG_TIMEOUT_2, 3000);
            }
        }
        source.SetDeviceID(12);
        context.m_nFlags = CInterogateDevContext::kLogRequested;
        context.m_bManual = 1;
        context.m_pDataStorage = &storage;
        context.m_pszProject = "/tmp/isco750.qpr";
    }

    void Start(int nSamples)
    {
        std::ofstream(fixture, std::ios::trunc) << ISCOFlowFixture(nSamples);
        sim = std::make_unique<CSimProcess>();
        std::string error;
        ASSERT_TRUE(sim->Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/isco_sim.py", {"--fixture", fixture},
                               error))
            << error;
        com = std::make_unique<CScopedComPort>(kISCOFlowCom, sim->PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kISCOFlowCom - 1);
        info.SetBaudRate(9600);
        source.CopyPortInfo(info);
        ASSERT_TRUE(source.initializeIODevice());
    }

    // Detects the memory partitions and takes every parameter.
    void Detect(std::vector<DWORD>& got)
    {
        CPCLogSetting options;
        options.m_bLogToPC = FALSE;
        options.m_dLevelOffset = 0.0;
        CCreateDevContext create;
        create.m_pDevConfig = &options;
        CDWordArray nids;
        ASSERT_TRUE(source.detectDeviceParmList(nids, &create)) << shell.diag;
        for (int i = 0; i < nids.GetSize(); ++i)
            got.push_back(nids.GetAt(i));
        ASSERT_TRUE(source.buildDeviceParmList(nids, 4));
        source.createLogQueues(nids.GetSize(), 64);
    }

    std::vector<parmsrctest::StoredSample> StoredOf(int nParm) const
    {
        std::vector<parmsrctest::StoredSample> out;
        for (const auto& s : storage.stored) {
            if (s.parmIndex == nParm)
                out.push_back(s);
        }
        return out;
    }

    CScopedTimeZone utc{"UTC"};
    polledtest::CPolledTimingSettings timingSettings;
    std::string fixture;
    std::unique_ptr<CSimProcess> sim;
    std::unique_ptr<CScopedComPort> com;
    CISCO6700ParmSrc source;
    CInterogateDevContext context;
};

TEST_F(ISCOFlowSimTest, InterrogationsStoreFlowAndDailyVolumeOverAMonthEnd)
{
    ASSERT_NO_FATAL_FAILURE(Start(6));
    std::vector<DWORD> nids;
    ASSERT_NO_FATAL_FAILURE(Detect(nids));
    ASSERT_EQ(nids, (std::vector<DWORD>{0x3E0003, 0x3C0000, 0x7C0000, 0x100000, 4259841})) << shell.diag;
    ASSERT_EQ(source.GetConfig().m_bFlowComputation, 1);

    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    auto flows = StoredOf(3);
    auto volumes = StoredOf(4);
    ASSERT_EQ(flows.size(), 6U) << shell.diag;
    ASSERT_EQ(volumes.size(), 6U);
    const std::vector<double> expectFlows{kSimPipeFlow, kSimPipeFlow, kSimPipeFlow,
                                          kSimWeirFlow, kSimPipeFlow, kSimPipeFlow};
    // The day's volume: 0 with no flow before, then flow x 300 s; February
    // 1 starts again with the weir's 300 s.
    const std::vector<double> expectVolumes{0.0,
                                            300 * kSimPipeFlow,
                                            600 * kSimPipeFlow,
                                            300 * kSimWeirFlow,
                                            300 * kSimWeirFlow + 300 * kSimPipeFlow,
                                            300 * kSimWeirFlow + 600 * kSimPipeFlow};
    for (size_t i = 0; i < flows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(flows[i].time, kJan31At2345 + static_cast<long>(i) * kFiveMinutes);
        EXPECT_NEAR(flows[i].value, expectFlows[i], 1e-5);
        EXPECT_EQ(volumes[i].time, flows[i].time);
        EXPECT_NEAR(volumes[i].value, expectVolumes[i], 1e-3);
    }
    EXPECT_NEAR(source.GetConfig().m_dDailyVolume, expectVolumes.back(), 1e-3);
    EXPECT_FALSE(std::filesystem::exists(source.GetFlowFilePath(CISCO6700ParmSrc::kFlowVelocity).GetString()));

    // Two more samples: only they give flow, the volume goes on.
    std::ofstream(fixture, std::ios::trunc) << ISCOFlowFixture(8);
    ASSERT_TRUE(source.interrogateDevData(&context)) << shell.diag;
    flows = StoredOf(3);
    volumes = StoredOf(4);
    ASSERT_EQ(flows.size(), 8U) << shell.diag;
    EXPECT_EQ(flows.back().time, kJan31At2345 + 7 * kFiveMinutes);
    // 300 x 0.0693129 + 1200 x 1.2283697.
    EXPECT_NEAR(volumes.back().value, 1494.8375, 1e-3);
}

} // namespace
