// The nano-Q source with the link the program registers, against the
// simulated 1-Wire adapter and a logger with a rolled-over mission: the
// source detects the logger and stores the whole mission with the times
// and values of tests/sim/nanoq_mission.py's second reading. The link's
// timing is raised to the nano-Q's record of the timing table.

#include "tests/drivers/instruments/PolledStationTestSupport.h"
#include "tests/sim/NanoQMissionScript.h"

#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "drivers/korvane/smartsensors/CNanoQParmSrc.h"
#include "protocols/CCommNanoQ.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using polledsourcetest::PolledSourceTest;

const std::string kNanoQSourceSimDir = std::string(QUORIX_SOURCE_DIR) + "/tests/sim/";

class NanoQSourceLinkTest : public PolledSourceTest {
protected:
    NanoQSourceLinkTest()
    {
        SetNanoQLinkMaker(&MakeCommNanoQ);
        src = std::make_unique<CNanoQParmSrc>();
        created.m_pDevConfig = &working;
    }
    ~NanoQSourceLinkTest() override
    {
        src.reset();
        SetNanoQLinkMaker(nullptr);
    }

    CNanoQConfig working;
    CCreateDevContext created;
    std::unique_ptr<CNanoQParmSrc> src;
};

} // namespace

TEST_F(NanoQSourceLinkTest, SourceStoresTheRolledOverMissionThroughTheRegisteredLink)
{
    const std::string logger = (std::filesystem::temp_directory_path() /
                              ("nanoq_source_" + std::to_string(::getpid()) + ".json"))
                                 .string();
    ASSERT_TRUE(nanoqmission::Generate(logger));
    const std::vector<nanoqmission::Channel> channels = nanoqmission::Convert(logger);
    ASSERT_FALSE(channels.empty());
    ASSERT_EQ(channels[0].name, "temperature");
    ASSERT_EQ(channels[0].values.size(), 4096u);
    const long nFirst = channels[0].nFirst;
    const int nInterval = channels[0].nIntervalMinutes;
    const std::vector<double>& values = channels[0].values;

    sim = std::make_unique<CSimProcess>();
    std::string error;
    ASSERT_TRUE(sim->Start(kNanoQSourceSimDir + "onewire_sim.py", {"--logger", logger}, error)) << error;
    port = std::make_unique<CScopedComPort>(kComNumber, sim->PtyPath());
    CCommPortInfo info;
    info.SetPortIndex(kComNumber - 1);
    src->CopyPortInfo(info);

    CDWordArray nids;
    ASSERT_TRUE(src->detectDeviceParmList(nids, &created)) << shell.diag;
    ASSERT_EQ(nids.GetSize(), 1);
    EXPECT_EQ(nids.GetAt(0), MakeParmNID(CNanoQParmSrc::kTempGroup, 0));
    EXPECT_EQ(src->GetNanoQConfig().m_nModel, 5);
    EXPECT_FALSE(shell.DiagHas("NULL PORT."));
    ASSERT_TRUE(src->buildDeviceParmList(nids, 8));

    CInterogateDevContext context;
    LogInto(context, static_cast<long>(std::time(nullptr)));
    ASSERT_TRUE(src->interrogateDevData(&context)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), values.size());
    for (size_t k = 0; k < values.size(); k += 97) {
        EXPECT_EQ(storage.stored[k].time, nFirst + static_cast<long>(k) * nInterval * 60) << k;
        EXPECT_NEAR(storage.stored[k].value, values[k], 1e-3) << k;
    }
    EXPECT_EQ(storage.stored.back().time, nFirst + 4095L * 600);
    std::filesystem::remove(logger);
}

TEST_F(NanoQSourceLinkTest, LinkTimingIsRaisedToTheNanoQRecord)
{
    SetTiming(0, {2, 250, 100, 0, 50, 1510, 0, 0});
    SetTiming(1, {5, 100, 400, 0, 50, 100, 0, 0});
    CCommOption chain;
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    CCommNanoQ link;
    link.SetCommOption(&chain);
    link.LoadCommTiming();
    const int expected[8] = {5, 250, 400, 0, 50, 1510, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(link.GetTimingValue(i), expected[i]) << i;
}
