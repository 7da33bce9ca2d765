// The CDOM sensor's link against the sensor of tests/sim/polled_sim.py,
// which prints its readings by itself: the line after the first one read,
// the source's poll through the link as the program registers it, and the
// damaged lines and the silence the poll refuses.

#include "tests/drivers/instruments/PolledStationTestSupport.h"

#include "drivers/base/sampledb/CParmData.h"
#include "drivers/korvane/smartsensors/CKorvaneCDOMParmSrc.h"
#include "protocols/CCommKorvaneCDOM.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "core/CTimeStampData.h"
#include "model/CParmNID.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using polledsourcetest::PolledSourceTest;

constexpr long kCDOMSampleTime = 1700000000;

DWORD CDOMChannel(int k)
{
    return k == 0 ? MakeParmNID(500, 0) : MakeParmNID(1097 + k, 0);
}

class CDOMLinkTest : public PolledSourceTest {
protected:
    CDOMLinkTest()
    {
        SetKorvaneCDOMLinkMaker(&MakeCommKorvaneCDOM);
        src = std::make_unique<CKorvaneCDOMParmSrc>();
        src->GetCommOption().AddConnection(new CCommConnection(CONN_DIRECT));
        CDWordArray nids;
        EXPECT_TRUE(src->detectDeviceParmList(nids, &created));
        CDWordArray project;
        project.Add(CDOMChannel(0));
        project.Add(CDOMChannel(3));
        EXPECT_TRUE(src->buildDeviceParmList(project, 8));
    }
    ~CDOMLinkTest() override { SetKorvaneCDOMLinkMaker(nullptr); }

    // The sensor's line time (timing value 6) of the base and of the
    // sensor's index.
    void SetLineTimes(int nBaseMs, int nSensorMs)
    {
        SetTiming(0, {1, 50, 50, 0, 50, 50, nBaseMs, 0});
        SetTiming(TIMING_DEV_PANA_DF868, {1, 50, 50, 0, 50, 50, nSensorMs, 0});
    }

    BOOL PollAt(long nTime)
    {
        CInterogateDevContext context;
        LogInto(context, nTime);
        return src->PollNLogDevData(&context);
    }

    CCreateDevContext created;
    std::unique_ptr<CKorvaneCDOMParmSrc> src;
};

TEST_F(CDOMLinkTest, LinkGivesTheWholeLineAfterTheFirst)
{
    SetLineTimes(100, 300);
    ASSERT_NO_FATAL_FAILURE(StartDevice("cdom", {}, *src));
    ASSERT_TRUE(sim->WaitEvent("LINE 1", kEventWaitMs));
    CCommKorvaneCDOM link;
    CCommOption chain;
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    ASSERT_TRUE(OpenCommLink(&link, &chain, src->GetPortInfo(), nullptr));
    EXPECT_EQ(link.GetTimingValue(CCommTiming::LONG_TIMEOUT_2), 300);
    std::vector<float> values;
    ASSERT_TRUE(link.RdCDOMData(values)) << shell.diag;
    ASSERT_EQ(values.size(), 11u);
    EXPECT_FLOAT_EQ(values[0], 1.5F);
    EXPECT_FLOAT_EQ(values[10], 11.5F);
    CString line;
    ASSERT_TRUE(link.ReadValueLine(line, src->GetCDOMConfig()));
    EXPECT_EQ(std::string(line.GetString()), "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5\r");
}

TEST_F(CDOMLinkTest, PollThroughTheRegisteredLinkStoresTheChannelsInUse)
{
    SetLineTimes(100, 100);
    ASSERT_NO_FATAL_FAILURE(StartDevice("cdom", {}, *src));
    ASSERT_TRUE(sim->WaitEvent("LINE 1", kEventWaitMs));
    ASSERT_TRUE(PollAt(kCDOMSampleTime)) << shell.diag;
    ASSERT_EQ(storage.stored.size(), 2u);
    EXPECT_DOUBLE_EQ(storage.stored[0].value, 1.5);
    EXPECT_DOUBLE_EQ(storage.stored[1].value, 4.5);
    EXPECT_EQ(storage.stored[1].time, kCDOMSampleTime);
    EXPECT_FALSE(src->isCommChannelOpen());
}

// Damaged lines and a silent sensor fail the poll; nothing is stored or
// invented and the samples of the poll before stay.
TEST_F(CDOMLinkTest, DamagedLinesAndSilenceFailThePoll)
{
    SetLineTimes(100, 100);
    const std::vector<std::vector<std::string>> cases = {
        {"--damaged", "1.5,2.5,3.5,abc,5.5,6.5,7.5,8.5,9.5,10.5,11.5"},
        {"--damaged", "1.5,2.5,3.5,,5.5,6.5,7.5,8.5,9.5,10.5,11.5"},
        {"--damaged", "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5"},
        {"--damaged", "1.5,2.5,3.5,4.5,5.5,6.5,7.5,8.5,9.5,10.5,11.5,12.5"},
        {"--damaged", "#\x7f!"},
        {"--silent"},
    };
    ASSERT_NO_FATAL_FAILURE(StartDevice("cdom", {}, *src));
    ASSERT_TRUE(sim->WaitEvent("LINE 1", kEventWaitMs));
    ASSERT_TRUE(PollAt(kCDOMSampleTime)) << shell.diag;
    const size_t nBefore = storage.stored.size();
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(StartDevice("cdom", args, *src));
        if (args[0] != "--silent") {
            ASSERT_TRUE(sim->WaitEvent("LINE 1", kEventWaitMs));
        }
        EXPECT_FALSE(PollAt(kCDOMSampleTime + 60));
        EXPECT_TRUE(shell.DiagHas("::pollNLogDevData() -  Error parsing data.")) << shell.diag;
        EXPECT_EQ(storage.stored.size(), nBefore);
        EXPECT_DOUBLE_EQ(src->GetParmData(1)->GetLastRec().GetValue(), 4.5);
        EXPECT_FALSE(src->isCommChannelOpen());
    }
}

} // namespace
