// SMS alerts: how a gateway's reply is judged, line by line, and whole
// sends against the simulated gateway on loopback, and against gateways
// that trickle or flood their reply (tests/sim/hostile_http.py).

#include "FloxwebTestSupport.h"

#include "comm/InetTransfer.h"
#include "services/SendSMSHttpRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace {

using namespace floxwebtest;

TEST(SMSReplyTest, OnlyALineBeginningWithTheKeyAndACodeFrom0To399IsSuccess)
{
    CCoreTestShell shell;
    const std::string longLine = std::string(200, 'x') + "STATUSCODE=200";
    struct ReplyCase {
        std::string reply;
        BOOL sent;
    } const cases[] = {
        {"ID: 1\nSTATUSCODE=200\nTIMESTAMP=x\n", TRUE},
        {"STATUSCODE=0", TRUE},
        {"STATUSCODE=399\r\n", TRUE},
        {"STATUSCODE=400\n", FALSE},
        {"STATUSCODE=401\n", FALSE},
        {"STATUSCODE=-1\n", FALSE},
        {"STATUSCODE=\n", FALSE},
        {"STATUSCODE=abc\n", FALSE},
        {"STATUSCODE=99999999999999999999\n", FALSE},
        {"Result: STATUSCODE=200\n", FALSE},            // the key after other text
        {"ERR: STATUSCODE=200\nSTATUSCODE=500\n", FALSE},
        {"note STATUSCODE=500\nSTATUSCODE=201\n", TRUE},
        {"statuscode=200\n", FALSE},
        {"ID: 1\nno status here\n", FALSE},
        {"", FALSE},
        {"\n\n\n", FALSE},
        {longLine + "\n", FALSE},                       // key beyond 128 characters
        {std::string("STATUSCODE=200") + std::string(300, 'y') + "\n", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadSMSGatewayReply(CString(c.reply.c_str())), c.sent) << c.reply;
}

TEST(SMSReplyTest, EachLineIsShownAsItsFirst128Characters)
{
    CCoreTestShell shell;
    const std::string line(300, 'z');
    EXPECT_FALSE(ReadSMSGatewayReply(CString((line + "\nSTATUSCODE=401\nTIMESTAMP=1\nafter\n").c_str())));
    EXPECT_TRUE(shell.DiagHas(std::string(128, 'z') + "\r\n")) << shell.diag;
    EXPECT_FALSE(shell.DiagHas(std::string(129, 'z')));
    EXPECT_TRUE(shell.DiagHas("STATUSCODE=401"));
    // Reading stops at the time stamp line.
    EXPECT_FALSE(shell.DiagHas("after"));
}

class SMSGatewayTest : public FloxwebClientFixture {
protected:
    bool StartGateway(const std::vector<std::string>& args = {})
    {
        std::string error;
        const bool started = m_gateway.Start(SimScript("sms_gateway.py"), args, error);
        EXPECT_TRUE(started) << error;
        Profile().m_strSMSURLFmt = ("http://127.0.0.1:" + std::to_string(m_gateway.TcpPort()) +
                                    "/http/sendmsg?api_id=402917&user=quorix&password=&to=%s&text=%s&from=Quorix")
                                       .c_str();
        return started;
    }

    CSimProcess m_gateway;
};

TEST_F(SMSGatewayTest, TheTextAndTheNumbersReachTheGatewayEscaped)
{
    ASSERT_TRUE(StartGateway());
    // A "+" left bare in a query is a space to the gateway.
    EXPECT_TRUE(SendSMSHttpRequest("+15551234567,15557654321&to=1", "Tank #2 & pump: level > 5 m, 20% \xC3\xBC"));
    EXPECT_TRUE(m_gateway.WaitEvent("SMS to=+15551234567,15557654321&to=1 text=Tank #2 & pump: level > 5 m, 20% "
                                    "\xC3\xBC api_id=402917 from=Quorix korvane=present",
                                    10000))
        << shell.diag;
    EXPECT_TRUE(shell.DiagHas("Begin SMS http request...\r\n"));
    EXPECT_TRUE(shell.DiagHas("STATUSCODE=200"));
}

TEST_F(SMSGatewayTest, RefusalsAndFailuresOfTheGatewayFailTheSend)
{
    const std::string noKey = testing::TempDir() + "/sms_nokey_" + std::to_string(::getpid()) + ".txt";
    std::ofstream(noKey) << "ID: 7\nOK\n";
    const std::vector<std::string> refusals[] = {
        {"--code", "401"},
        {"--code", "-1"},
        {"--reply", noKey},
        {"--http-status", "500"},
    };
    for (const auto& args : refusals) {
        m_gateway.Stop();
        ASSERT_TRUE(StartGateway(args));
        shell.diag.clear();
        EXPECT_FALSE(SendSMSHttpRequest("15551234567", "alarm")) << args[0] << " " << args[1];
        EXPECT_TRUE(m_gateway.HasEvent("SMS to=15551234567 text=alarm")) << args[0];
    }
    EXPECT_TRUE(shell.DiagHas("Fail sending SMS http request.")) << shell.diag;

    // Nobody listening: the transfer's own words go to the log as well.
    m_gateway.Stop();
    shell.diag.clear();
    EXPECT_FALSE(SendSMSHttpRequest("15551234567", "alarm"));
    EXPECT_TRUE(shell.DiagHas("Fail sending SMS http request.")) << shell.diag;
}

class SMSHostileGatewayTest : public SMSGatewayTest {
protected:
    bool StartHostile(const std::vector<std::string>& args)
    {
        std::string error;
        const bool started = m_gateway.Start(SimScript("hostile_http.py"), args, error);
        EXPECT_TRUE(started) << error;
        Profile().m_strSMSURLFmt =
            ("http://127.0.0.1:" + std::to_string(m_gateway.TcpPort()) + "/http/sendmsg?to=%s&text=%s").c_str();
        return started;
    }

    void TearDown() override { SetSmsTransferLimits(inet::TransferLimits{}); }
};

// The gateway's verdict comes first; an endless reply after it is left
// unread past 64 KB (the server sees the hang-up long before its 200 MB),
// and the verdict still counts.
TEST_F(SMSHostileGatewayTest, AnEndlessReplyIsReadOnlyToItsCap)
{
    ASSERT_TRUE(StartHostile({"--mode", "flood", "--head", "ID: 1\\nSTATUSCODE=200\\n"}));
    EXPECT_TRUE(SendSMSHttpRequest("15551234567", "alarm")) << shell.diag;
    ASSERT_TRUE(m_gateway.WaitEvent("DONE", 60000));
    const std::vector<std::string> done = m_gateway.EventsAfter("DONE sent=");
    ASSERT_EQ(done.size(), 1u);
    EXPECT_NE(done[0].find("client-gone"), std::string::npos) << done[0];
    EXPECT_LT(std::stoll(done[0]), 32LL * 1024 * 1024) << done[0];
}

// A few bytes a second pass the stall limit; the overall deadline ends the
// request (the server's own trickle lasts 40 s).
TEST_F(SMSHostileGatewayTest, ATricklingReplyEndsAtTheDeadline)
{
    ASSERT_TRUE(StartHostile({"--mode", "trickle"}));
    SetSmsTransferLimits(inet::TransferLimits{5, 5, 2, 3});
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendSMSHttpRequest("15551234567", "alarm"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_TRUE(shell.DiagHas("Fail sending SMS http request.")) << shell.diag;
    EXPECT_TRUE(m_gateway.WaitEvent("client-gone", 30000));
}

} // namespace
