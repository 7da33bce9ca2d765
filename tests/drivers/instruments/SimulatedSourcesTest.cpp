// The five simulated instruments with the program's random-number
// generator seeded: the readings each draws and where they go, that no
// link is opened, and interrogations into storage that repeat with the
// seed and add one new set each.

#include "PolledSourceTestSupport.h"

#include "drivers/instruments/isco/CISCO6700ParmSrc.h"
#include "drivers/instruments/lab/CATIPartCounterParmSrc.h"
#include "drivers/instruments/sondes/CModbusParmSrc.h"
#include "drivers/instruments/sondes/CSondeParmSrc.h"
#include "drivers/instruments/weather/CMAWSParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"

#include "core/CAppRandom.h"
#include "core/ProgramPaths.h"
#include "model/CNonPNPConfig.h"
#include "settings/CAppProfile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace polledtest;

constexpr long kSimReadTime = 1700000000;
constexpr std::uint32_t kSimSeed = 4242;

std::vector<DWORD> SimNIDs(const CDWordArray& nids)
{
    std::vector<DWORD> out;
    for (int i = 0; i < nids.GetSize(); ++i)
        out.push_back(nids[i]);
    return out;
}

// The draws a fresh generator with the seed gives for the bounds.
std::vector<int> SeededDraws(std::uint32_t nSeed, const std::vector<std::pair<int, int>>& bounds)
{
    CAppRandom random;
    random.Seed(nSeed);
    std::vector<int> draws;
    for (const auto& [lo, hi] : bounds)
        draws.push_back(random.Draw(lo, hi));
    return draws;
}

bool IsTenth(double value)
{
    return std::fabs(value * 10.0 - std::round(value * 10.0)) < 1e-3;
}

class SimulatedSourcesTest : public PolledSourceTest {
protected:
    SimulatedSourcesTest()
    {
        std::vector<TestGroup> groups = PolledGroups();
        for (int u = 1; u <= 14; ++u)
            groups[16].units.push_back({"u" + std::to_string(u), "u" + std::to_string(u), 2, 0, 0, 1, 0, 1, -1e9, 1e9});
        WriteLibrary(home, groups, 6);
        EXPECT_TRUE(parmDB.Load());
        GetAppRandom().Seed(kSimSeed);
        // The settings' defaults.
        CAppProfile& profile = settings.GetAppProfile();
        profile.m_strMAWSCfgFile = "_kv04.maw";
        for (DWORD nid : {DWORD{0x30000}, DWORD{0xA0000}, DWORD{0x40000}, DWORD{0x120000}})
            profile.m_SimulateSondeNID.Add(nid);
    }

    static std::vector<double> Newest(const CBaseParmSrc& source)
    {
        std::vector<double> values;
        for (int i = 0; i < source.GetParmDataCount(); ++i)
            values.push_back(source.GetParmData(i)->GetSample(-1).GetValue());
        return values;
    }

    BOOL ReadAt(CBaseParmSrc& source, long nTime)
    {
        CTime when(nTime);
        return source.rdDeviceParmLogData(&when, 0, 0, nullptr);
    }
};

TEST_F(SimulatedSourcesTest, TheSimulatedCounterDrawsItsCountsInOrderAndNeverOpensItsLink)
{
    CSimATIPartCounterParmSrc counter;
    CDWordArray nids;
    ASSERT_TRUE(counter.detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(SimNIDs(nids), std::vector<DWORD>(CATIPartCounterParmSrc::kCounterNIDs.begin(),
                                                 CATIPartCounterParmSrc::kCounterNIDs.end()));
    EXPECT_TRUE(counter.detectDevicePresent());
    ASSERT_TRUE(Choose(counter, SimNIDs(nids)));
    ASSERT_TRUE(ReadAt(counter, kSimReadTime));
    // c0 is fixed; c1 to c7 are drawn in that order.
    const std::vector<int> c = SeededDraws(
        kSimSeed, {{510, 600}, {410, 500}, {410, 500}, {110, 400}, {610, 800}, {50, 100}, {95, 102}});
    EXPECT_EQ(Newest(counter), (std::vector<double>{double(c[0] - c[1]), double(c[2] - c[3]), double(c[4]), 60.0,
                                                    double(c[6])}));
    EXPECT_FALSE(counter.GetLink()->IsOpen());
}

TEST_F(SimulatedSourcesTest, TheSimulatedSamplerDrawsForEveryPositionAndStoresTheChosenOnes)
{
    CSimISCO6700ParmSrc sampler;
    CDWordArray nids;
    ASSERT_TRUE(sampler.detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(SimNIDs(nids), (std::vector<DWORD>{0x003C0000, 0x00110000, 0x003E0000, 0x00440000, 0x002E0000,
                                                   0x000A0000, 0x00040000, 0x00120000}));
    EXPECT_TRUE(sampler.detectDevicePresent());
    // Three of the eight: positions 0, 3 and 7.
    ASSERT_TRUE(Choose(sampler, {0x003C0000, 0x00440000, 0x00120000}));
    ASSERT_TRUE(ReadAt(sampler, kSimReadTime));
    const std::vector<int> draws = SeededDraws(kSimSeed, std::vector<std::pair<int, int>>(9, {0, 1000}));
    const auto raw = [&draws](size_t i) { return static_cast<double>(static_cast<float>(draws[i] / 10.0)); };
    EXPECT_EQ(Newest(sampler), (std::vector<double>{raw(0), raw(3), raw(7)}));
    // Eight were drawn: the next draw is the ninth.
    EXPECT_EQ(GetAppRandom().Draw(0, 1000), draws[8]);
    EXPECT_FALSE(sampler.GetLink()->IsOpen());
}

TEST_F(SimulatedSourcesTest, TheSimulatedStationDrawsItsSevenParametersAndOnlyLooksForItsScript)
{
    CSimMAWSParmSrc station;
    CDWordArray nids;
    ASSERT_TRUE(station.detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(SimNIDs(nids), (std::vector<DWORD>{0x00260000, 0x00280000, 0x00290000, 0x002E0000, 0x002F0000,
                                                  0x00300000, 0x00370000}));
    EXPECT_TRUE(station.detectDevicePresent());
    ASSERT_TRUE(Choose(station, SimNIDs(nids)));
    ASSERT_TRUE(ReadAt(station, kSimReadTime));
    const std::vector<int> draws = SeededDraws(kSimSeed, std::vector<std::pair<int, int>>(7, {0, 1000}));
    for (size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(Newest(station)[i], static_cast<double>(static_cast<float>(draws[i] / 10.0))) << i;

    const std::string script = std::string(MakeProgramPath("_kv04.maw", PATH_SYSTEM));
    EXPECT_FALSE(station.wrDevSetupScript());
    EXPECT_EQ(shell.boxes, std::vector<std::string>{"Missing MAWS configuration file '" + script + "'."});
    std::ofstream(script) << "# template\n";
    shell.boxes.clear();
    EXPECT_TRUE(station.wrDevSetupScript());
    EXPECT_TRUE(shell.boxes.empty());
    // An empty setting names the folder, not a template.
    settings.GetAppProfile().m_strMAWSCfgFile = "";
    EXPECT_FALSE(station.wrDevSetupScript());
}

TEST_F(SimulatedSourcesTest, TheSimulatedModbusDeviceTakesItsListAsProgrammed)
{
    CSimModbusParmSrc device;
    CNonPNPConfig listed;
    listed.m_NIDs.Add(0x00030000);
    listed.m_NIDs.Add(0x00120000);
    CCreateDevContext created;
    created.m_pDevConfig = &listed;
    CDWordArray nids;
    ASSERT_TRUE(device.detectDeviceParmList(nids, &created)) << shell.diag;
    EXPECT_EQ(SimNIDs(nids), (std::vector<DWORD>{0x00030000, 0x00120000}));
    EXPECT_TRUE(device.wrDeviceParmList());
    EXPECT_EQ(device.getCommSuccessRate(), -1);
    ASSERT_TRUE(Choose(device, SimNIDs(nids)));
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(ReadAt(device, kSimReadTime + 60 * i));
        for (double value : Newest(device)) {
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 100.0);
            EXPECT_TRUE(IsTenth(value)) << value;
        }
    }
    EXPECT_FALSE(device.GetModbusLink().IsOpen());
}

TEST_F(SimulatedSourcesTest, TheSimulatedSondeWritesDatesAndTimesAsTheSondeDoes)
{
    CAppProfile& profile = settings.GetAppProfile();
    profile.m_SimulateSondeNID.RemoveAll();
    for (DWORD nid : {DWORD{0x00010000}, DWORD{0x00020000}, DWORD{0x00030000}})
        profile.m_SimulateSondeNID.Add(nid);
    CSimSondeParmSrc sonde;
    CDWordArray nids;
    ASSERT_TRUE(sonde.detectDeviceParmList(nids, nullptr));
    EXPECT_EQ(SimNIDs(nids), (std::vector<DWORD>{0x00010000, 0x00020000, 0x00030000}));
    ASSERT_TRUE(Choose(sonde, SimNIDs(nids)));
    EXPECT_TRUE(sonde.StartSensor());
    EXPECT_TRUE(sonde.KeepSensorWarm());
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(sonde.ReadData(CTime(kSimReadTime + 60 * i)));
        const std::vector<double> values = Newest(sonde);
        const int date = static_cast<int>(values[0]);
        EXPECT_EQ(date / 10000, 99);
        EXPECT_GE(date / 100 % 100, 1);
        EXPECT_LE(date / 100 % 100, 12);
        EXPECT_GE(date % 100, 1);
        EXPECT_LE(date % 100, 30);
        const int time = static_cast<int>(values[1]);
        EXPECT_LE(time / 10000, 23);
        EXPECT_LE(time / 100 % 100, 59);
        EXPECT_LE(time % 100, 59);
        EXPECT_TRUE(IsTenth(values[2]));
    }
    EXPECT_TRUE(sonde.StopSensor());
    EXPECT_FALSE(sonde.GetLink()->IsOpen());
    // The first date drew the day, then the month.
    GetAppRandom().Seed(kSimSeed);
    ASSERT_TRUE(sonde.ReadData(CTime(kSimReadTime)));
    const std::vector<int> first = SeededDraws(kSimSeed, {{1, 30}, {1, 12}});
    EXPECT_EQ(Newest(sonde)[0], 990000.0 + 100 * first[1] + first[0]);
}

// ---- every kind through its interrogation into storage

struct SimKind {
    const char* name;
    std::function<std::unique_ptr<CBaseParmSrc>()> make;
    std::vector<DWORD> chosen;
};

std::vector<SimKind> SimKinds()
{
    return {
        {"counter", [] { return std::make_unique<CSimATIPartCounterParmSrc>(); }, {0x00490000, 0x0010000E}},
        {"sampler", [] { return std::make_unique<CSimISCO6700ParmSrc>(); }, {0x003C0000, 0x00120000}},
        {"station", [] { return std::make_unique<CSimMAWSParmSrc>(); }, {0x00260000, 0x00370000}},
        {"Modbus device", [] { return std::make_unique<CSimModbusParmSrc>(); }, {0x00030000, 0x00120000}},
        {"sonde", [] { return std::make_unique<CSimSondeParmSrc>(); }, {0x00030000, 0x000A0000}},
    };
}

TEST_F(SimulatedSourcesTest, InterrogationsRepeatWithTheSeedAndAddOneNewSetEach)
{
    CNonPNPConfig listed;
    listed.m_NIDs.Add(0x00030000);
    listed.m_NIDs.Add(0x00120000);
    for (const SimKind& kind : SimKinds()) {
        SCOPED_TRACE(kind.name);
        std::vector<std::vector<double>> runs;
        for (int run = 0; run < 2; ++run) {
            GetAppRandom().Seed(kSimSeed);
            storage.stored.clear();
            std::unique_ptr<CBaseParmSrc> source = kind.make();
            CCreateDevContext created;
            created.m_pDevConfig = &listed;
            CDWordArray nids;
            ASSERT_TRUE(source->detectDeviceParmList(nids, &created)) << shell.diag;
            ASSERT_TRUE(Choose(*source, kind.chosen));
            for (long t : {kSimReadTime, kSimReadTime + 900}) {
                CInterogateDevContext context;
                LogInto(context, t);
                ASSERT_TRUE(source->interrogateDevData(&context)) << shell.diag;
            }
            // Two parameters, two sets: the second interrogation added its
            // own set at its own time and nothing of the first again.
            ASSERT_EQ(storage.stored.size(), 4u);
            EXPECT_EQ(storage.stored[0].time, kSimReadTime);
            EXPECT_EQ(storage.stored[1].time, kSimReadTime);
            EXPECT_EQ(storage.stored[2].time, kSimReadTime + 900);
            EXPECT_EQ(storage.stored[3].time, kSimReadTime + 900);
            std::vector<double> values;
            for (const auto& sample : storage.stored)
                values.push_back(sample.value);
            runs.push_back(values);
            // The poll without logging keeps the reading as current values.
            CInterogateDevContext poll;
            poll.m_SampleTime = CTime(kSimReadTime + 1800);
            ASSERT_TRUE(source->PollNLogDevData(&poll));
            EXPECT_EQ(storage.stored.size(), 4u);
            EXPECT_EQ(source->GetParmData(0)->GetLastRec().GetTime().GetTime(), kSimReadTime + 1800);
        }
        EXPECT_EQ(runs[0], runs[1]);
    }
}

} // namespace
