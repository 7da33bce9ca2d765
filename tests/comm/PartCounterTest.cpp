// The particle counter link: the reply forms and their counts, and the
// command dialogue against tests/sim/partcounter_sim.py on a pseudo-terminal.

#include "comm/CCommATIPartCounter.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPartCounterComNumber = 63;

TEST(PartCounterParse, ReplyFormsAndTokens)
{
    const std::string counts41 = " 0001 0002 0003 0004 0005 0006 0007 000A ";
    struct Case {
        std::string reply;
        int channel;
        bool ok;
    } const cases[] = {
        {"COUNT=" + counts41, 3, true},
        {"COUNT=" + counts41 + " ", 3, false},                       // 42 characters
        {"COUNT= 03" + counts41, 3, true},                           // 44, the channel first
        {"COUNT= 04" + counts41, 3, false},                          // another channel
        {"COUNT= 12" + counts41, 12, true},                          // decimal, as it was sent
        {"COUNT= 0C" + counts41, 12, false},                         // not decimal
        {"COUNT 0001 0002 0003 0004 0005 0006 0007 000A ", 3, false}, // no "="
        {"COUNT= 0001 0002 0003 0004 0005 0006 0007 000G ", 3, false},
        {"COUNT= 0001 0002 0003 0004 0005 0006 0007 ", 3, false},
    };
    CKorvaneTestShell shell;
    CCommATIPartCounter counter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        CDWordArray values;
        ASSERT_EQ(c.ok, counter.ParseCounts(values, c.reply.c_str(), c.channel) == TRUE);
        if (c.ok) {
            ASSERT_EQ(8, values.GetSize());
            EXPECT_EQ(1u, values[0]);
            EXPECT_EQ(10u, values[7]);
        }
    }
}

class PartCounterTest : public ::testing::Test {
protected:
    void Open(const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/partcounter_sim.py", args, error))
            << error;
        m_port = std::make_unique<CScopedComPort>(kPartCounterComNumber, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kPartCounterComNumber - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_counter, &m_chain, info, nullptr));
        m_counter.m_nRetryPauseMs = 100;
    }

    CKorvaneTestShell m_shell;
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain;
    CCommATIPartCounter m_counter;
};

TEST_F(PartCounterTest, ChannelsAboveNineReadBack)
{
    Open({"--counts", "10,20,30,40,50,60,70,FFFF"});
    for (int channel : {3, 12, 27}) {
        CDWordArray counts;
        ASSERT_TRUE(m_counter.ReadCounts(counts, channel)) << channel;
        ASSERT_EQ(8, counts.GetSize());
        EXPECT_EQ(0x10u, counts[0]);
        EXPECT_EQ(0xFFFFu, counts[7]);
    }
    EXPECT_TRUE(m_sim.HasEvent("CMD S03"));
    EXPECT_TRUE(m_sim.HasEvent("CMD S12"));
    EXPECT_TRUE(m_counter.IsPresent());
    EXPECT_TRUE(m_sim.HasEvent("CMD S00"));
}

TEST_F(PartCounterTest, SilentCounterIsTriedTwiceThenTimesOut)
{
    Open({"--silent", "2"});
    CString reply;
    EXPECT_FALSE(m_counter.SendCmd(reply, 5));
    EXPECT_EQ(2, m_sim.CountEvents("CMD S05"));
    EXPECT_TRUE(m_shell.StatusHas("Comm timeout."));
    // The third command is answered.
    EXPECT_TRUE(m_counter.IsPresent());
}

TEST_F(PartCounterTest, UnparsableReplyFailsTheReading)
{
    Open({"--hex-channel"});
    CDWordArray counts;
    EXPECT_FALSE(m_counter.ReadCounts(counts, 12));
    EXPECT_TRUE(m_shell.StatusHas("Fail parsing parameter IDs."));
}

} // namespace
