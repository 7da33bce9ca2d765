// One logger exchange against the simulated logger through a real
// pseudo-terminal: acknowledgement, the faults a line or a logger can
// produce, retries, the sequence wrap, a cancel, the pass-through.

#include "comm/CCommKorvane.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using KorvaneTransactionClock = std::chrono::steady_clock;

long KorvaneTransactionElapsedMs(KorvaneTransactionClock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(KorvaneTransactionClock::now() - since).count());
}

class KorvaneTransactionTest : public ::testing::Test {
protected:
    void Open(const std::vector<std::string>& simArgs)
    {
        std::string error;
        ASSERT_TRUE(m_link.Start(simArgs, error)) << error;
        CCommPortInfo info;
        m_link.FillPortInfo(info);
        ASSERT_TRUE(OpenCommLink(&m_comm, &m_chain, info, nullptr));
    }

    BOOL Identify(int nAddress, CPelkPacket* pPacket = nullptr)
    {
        CPelkPacket local;
        CPelkPacket& packet = pPacket != nullptr ? *pPacket : local;
        packet.Init();
        packet.SetCmd(1);
        packet.SetArgs(nullptr, 0);
        m_comm.PrepPacket(packet, nAddress);
        return m_comm.Transact(packet);
    }

    CKorvaneTestShell m_shell;
    CSimLink m_link;
    CCommOption m_chain; // one direct hop
    CCommKorvane m_comm;
};

} // namespace

TEST_F(KorvaneTransactionTest, IdentifiesTheLoggerAndRemembersItsModel)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=3,id=4660,model=612,ver=3/7"}));
    WORD deviceID = 0, model = 0, firmware = 0, hardware = 0;
    int address = 3;
    ASSERT_TRUE(m_comm.IdentifyDevice(deviceID, model, firmware, hardware, address));
    EXPECT_EQ(deviceID, 4660);
    EXPECT_EQ(model, 612);
    EXPECT_EQ(hardware, 3); // models 612..799: byte 4 is the hardware, byte 5 the build
    EXPECT_EQ(firmware, 7);
    EXPECT_EQ(m_comm.GetModelCode(), 612);
    EXPECT_TRUE(m_link.sim.HasEvent("RX 3 cmd=1 n=0"));
    EXPECT_TRUE(m_shell.DiagHas("3:ACK\r\n"));
}

// What the line or the logger does to a reply, and what the transaction
// makes of it: the outcome, the last error, the tries it took.
TEST_F(KorvaneTransactionTest, FaultsEndWithTheirLastErrorAfterTheRightNumberOfTries)
{
    struct CFaultCase {
        const char* fault;
        BOOL bAcked;
        int nLastError;
        int nTries;
        const char* diag;
    };
    const std::vector<CFaultCase> cases = {
        {"noise:12", TRUE, PELK_ERR_NONE, 1, "ACK"},
        {"foreign", TRUE, PELK_ERR_NONE, 1, "Unmatched ADDR: host 100;rcv 101\r\n"},
        {"silencex1", TRUE, PELK_ERR_NONE, 2, "RETRY!"},
        {"badseq", FALSE, PELK_ERR_NO_RESPONSE, 2, "Unmatched SEQ: snd 0;rcv 2\r\n"},
        {"silence", FALSE, PELK_ERR_NO_RESPONSE, 2, "Fail sending CMD"},
        {"garbage", FALSE, PELK_ERR_NO_RESPONSE, 2, "Fail sending CMD"},
        {"drop", FALSE, PELK_ERR_NO_RESPONSE, 2, "Fail sending CMD"},
        {"checksum", FALSE, PELK_ERR_CHECKSUM, 1, "Fail Checksum"},
        {"nak:260", FALSE, PELK_ERR_NAK, 1, "NAK"},
        {"code:0x33", FALSE, PELK_ERR_UNKNOWN_CODE, 1, "Unknown ECODE"},
    };
    for (const CFaultCase& c : cases) {
        SCOPED_TRACE(c.fault);
        CKorvaneTestShell shell;
        CSimLink link;
        std::string error;
        ASSERT_TRUE(link.Start({"--fault", c.fault}, error)) << error;
        CCommOption chain;
        CCommPortInfo info;
        link.FillPortInfo(info);
        CCommKorvane comm;
        ASSERT_TRUE(OpenCommLink(&comm, &chain, info, nullptr));
        CPelkPacket packet;
        packet.SetCmd(1);
        packet.SetArgs(nullptr, 0);
        comm.PrepPacket(packet, 1);
        EXPECT_EQ(comm.Transact(packet), c.bAcked);
        EXPECT_EQ(packet.GetLastError(), c.nLastError);
        EXPECT_EQ(link.sim.CountEvents("RX 1 cmd=1"), c.nTries);
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        if (c.nLastError == PELK_ERR_NAK) {
            EXPECT_STREQ(comm.GetNakErrorText(packet), "Bad profiler command");
        }
        EXPECT_EQ(comm.Close(), 1);
    }
}

TEST_F(KorvaneTransactionTest, ReplyToSequence255CarriesZero)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    m_comm.SetSequence(255);
    CPelkPacket packet;
    ASSERT_TRUE(Identify(1, &packet));
    EXPECT_EQ(packet.GetRequest()[3], 255);
    EXPECT_EQ(packet.GetResponse()[3], 0);
    ASSERT_TRUE(Identify(1, &packet));
    EXPECT_EQ(packet.GetRequest()[3], 0);
}

// A request for an address no logger on the line has goes unanswered.
TEST_F(KorvaneTransactionTest, WrongAddressEndsWithNoResponseAfterEveryTry)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1"}));
    CPelkPacket packet;
    EXPECT_FALSE(Identify(2, &packet));
    EXPECT_EQ(packet.GetLastError(), PELK_ERR_NO_RESPONSE);
    EXPECT_TRUE(m_shell.DiagHas("2:RETRY!"));
    EXPECT_FALSE(m_link.sim.HasEvent("RX"));
    ASSERT_TRUE(Identify(1)); // the logger that is there still answers
}

TEST_F(KorvaneTransactionTest, ReplyTooShortForTheCommandFailsAndLeavesOutputsAlone)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1,idlen=4"}));
    WORD deviceID = 11, model = 22, firmware = 33, hardware = 44;
    int address = 1;
    EXPECT_FALSE(m_comm.IdentifyDevice(deviceID, model, firmware, hardware, address));
    EXPECT_FALSE(m_comm.RdDeviceID(deviceID, model, firmware, hardware, address));
    EXPECT_EQ(deviceID, 11);
    EXPECT_EQ(model, 22);
    EXPECT_EQ(hardware, 44);
    EXPECT_EQ(m_comm.GetModelCode(), 0);
}

// A cancel in the progress window ends the wait for a silent logger at once
// instead of after every try.
TEST_F(KorvaneTransactionTest, CancelMidTransactionEndsWithNoResponseAndNoFurtherTry)
{
    m_shell.numPelkRetry = 5;
    ASSERT_NO_FATAL_FAILURE(Open({"--fault", "silence"}));
    CTestProgress progress;
    const KorvaneTransactionClock::time_point start = KorvaneTransactionClock::now();
    progress.pressWhen = [&] { return KorvaneTransactionElapsedMs(start) > 150; };
    m_comm.SetStatusWnd(&progress);
    CPelkPacket packet;
    EXPECT_FALSE(Identify(1, &packet));
    EXPECT_EQ(packet.GetLastError(), PELK_ERR_NO_RESPONSE);
    EXPECT_EQ(m_link.sim.CountEvents("RX 1 cmd=1"), 1);
    m_comm.SetStatusWnd(nullptr);
    EXPECT_EQ(m_comm.Close(), 1);
    EXPECT_EQ(CCommBase::GetPortOwner(CSimLink::ComNumber - 1), nullptr);
}

TEST_F(KorvaneTransactionTest, RefusedArgumentsNeverReachTheLine)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    std::vector<BYTE> args(300, 0x55);
    CPelkPacket packet;
    packet.SetCmd(59);
    EXPECT_FALSE(packet.SetArgs(args.data(), 300));
    m_comm.PrepPacket(packet, 1);
    EXPECT_FALSE(m_comm.Transact(packet));
    EXPECT_EQ(packet.GetLastError(), PELK_ERR_REQUEST_TOO_LONG);
    EXPECT_FALSE(m_comm.FillFlashBuf(1, args.data(), 256));
    ASSERT_TRUE(Identify(1)); // the link is still in step
    EXPECT_EQ(m_link.sim.CountEvents("RX 1"), 1);
}

TEST_F(KorvaneTransactionTest, UnacknowledgedCommandAdvancesTheSequence)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    EXPECT_TRUE(m_comm.WrSwPwrSchedule(3, 4, 1));
    EXPECT_TRUE(m_link.sim.WaitEvent("SWPWRSCHED 1 0304", 2000));
    EXPECT_TRUE(m_shell.DiagHas("1: [UNACK]"));
    CPelkPacket packet;
    ASSERT_TRUE(Identify(1, &packet));
    EXPECT_EQ(packet.GetRequest()[3], 1);
}

// Behind a logger route the command travels as a pass-through; the relay's
// reply time-out is the link's, not the route record's zero.
TEST_F(KorvaneTransactionTest, PassThroughReachesTheLoggerBehindTheRoute)
{
    struct CRelayCase {
        BOOL bUnacknowledged;
        const char* fault;
        BOOL bAcked;
        int nLastError;
        const char* diag;
    };
    const std::vector<CRelayCase> cases = {
        {TRUE, nullptr, TRUE, PELK_ERR_NONE, "Passthru ACK"},
        {FALSE, nullptr, TRUE, PELK_ERR_NONE, "Passthru ACK"},
        {TRUE, "nak:46#7", FALSE, PELK_ERR_NAK, "Passthru NAK"},
        {TRUE, "checksum#7", FALSE, PELK_ERR_CHECKSUM, "Fail passthru Checksum"},
        {TRUE, "silence#7", FALSE, PELK_ERR_NO_RESPONSE, "Fail RECV pass thru resp"},
    };
    for (const CRelayCase& c : cases) {
        SCOPED_TRACE(c.diag);
        CKorvaneTestShell shell;
        shell.useUnAck = c.bUnacknowledged;
        CSimLink link;
        std::vector<std::string> args{"--device", "addr=1", "--device", "addr=7,behind=1/2,id=77"};
        if (c.fault != nullptr)
            args.insert(args.end(), {"--fault", c.fault});
        std::string error;
        ASSERT_TRUE(link.Start(args, error)) << error;
        CCommOption chain;
        auto* pRoute = new CCommConnection(CONN_PELK_ROUTE);
        pRoute->SetNumber("1 2");
        chain.AddConnection(pRoute);
        CCommPortInfo info;
        link.FillPortInfo(info);
        CCommKorvane comm;
        ASSERT_TRUE(OpenCommLink(&comm, &chain, info, nullptr));
        EXPECT_EQ(comm.GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT), CKorvaneTestShell::ReplyTimeoutMs);
        int nFirstPort = 0, nError = 0;
        BOOL bNoAction = FALSE;
        ASSERT_TRUE(OpenConnection(nFirstPort, nError, bNoAction, &comm, &chain, info, nullptr));
        EXPECT_EQ(comm.GetRelayAddr(), 1);
        EXPECT_EQ(comm.GetRelayPort(), 2);

        CPelkPacket packet;
        packet.SetCmd(1);
        packet.SetArgs(nullptr, 0);
        comm.PrepPacket(packet, 7);
        EXPECT_EQ(comm.Transact(packet), c.bAcked);
        EXPECT_EQ(packet.GetLastError(), c.nLastError);
        EXPECT_TRUE(shell.DiagHas(c.diag)) << shell.diag;
        EXPECT_TRUE(link.sim.HasEvent(std::string("PASSTHRU 1 port=2 ack=") + (c.bUnacknowledged ? "0" : "1")));
        EXPECT_TRUE(link.sim.HasEvent("RX 7 cmd=1"));
        if (c.bAcked) {
            EXPECT_EQ(packet.GetRespArg(0) | (packet.GetRespArg(1) << 8), 77);
        }
        EXPECT_TRUE(CloseConnection(&comm, &chain, nullptr));
        EXPECT_TRUE(link.sim.WaitEvent("ROUTE 1 close", 2000));
        comm.Close();
    }
}

// An inner frame of 249 arguments is 256 bytes: it cannot travel as the
// pass-through's arguments and is refused before the relay hears of it.
TEST_F(KorvaneTransactionTest, InnerFrameTooLongForThePassThroughIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--device", "addr=1", "--device", "addr=7,behind=1/2"}));
    auto* pRoute = new CCommConnection(CONN_PELK_ROUTE);
    pRoute->SetNumber("1 2");
    m_chain.AddConnection(pRoute);
    ASSERT_TRUE(m_comm.OpenPortRoute(1, 2, FALSE, 0, 0, 0));
    m_comm.SetRelayAddr(1);
    m_comm.SetRelayPort(2);
    std::vector<BYTE> args(249, 1);
    CPelkPacket packet;
    packet.SetCmd(130);
    ASSERT_TRUE(packet.SetArgs(args.data(), 249));
    m_comm.PrepPacket(packet, 7);
    EXPECT_FALSE(m_comm.Transact(packet));
    EXPECT_EQ(packet.GetLastError(), PELK_ERR_REQUEST_TOO_LONG);
    packet.Init();
    packet.SetCmd(130);
    ASSERT_TRUE(packet.SetArgs(args.data(), 248));
    m_comm.PrepPacket(packet, 7);
    EXPECT_TRUE(m_comm.Transact(packet));
    EXPECT_FALSE(m_link.sim.HasEvent("len=256"));
    EXPECT_TRUE(m_link.sim.HasEvent("len=255"));
}
