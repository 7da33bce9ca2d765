#include "comm/CCDPDSocket.h"
#include "comm/CCommBase.h"
#include "comm/CCommOption.h"
#include "platform/win/MessagePump.h"
#include "tests/comm/CommTestShell.h"
#include "tests/platform/win/SocketTestPump.h"
#include "tests/sim/TcpPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <poll.h>
#include <string>

namespace {

constexpr int kCommBaseTcpAcceptMs = 2000;
constexpr int kCommBaseTcpPeerReadMs = 2000;

class CommBaseTcpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_peer.Listen(error)) << error;
        CCommPortInfo info;
        info.SetIPAddr("127.0.0.1");
        info.SetIPPort(m_peer.Port());
        m_comm.CopyPortInfo(info);
    }

    void OpenAndAccept()
    {
        ASSERT_EQ(m_comm.Open(), 1);
        ASSERT_TRUE(m_peer.Accept(kCommBaseTcpAcceptMs));
    }

    // Waits until bytes the peer sent have reached this end's connection.
    bool WaitSocketReadable()
    {
        pollfd watched{m_comm.GetSocket()->GetHandle(), POLLIN, 0};
        return poll(&watched, 1, kCommBaseTcpPeerReadMs) > 0;
    }

    CCommTestShell m_shell;
    CTcpPeer m_peer;
    CCommBase m_comm;
};

} // namespace

TEST_F(CommBaseTcpTest, NestedOpensShareOneConnectionUntilTheLastClose)
{
    OpenAndAccept();
    EXPECT_TRUE(m_comm.IsOpen());
    EXPECT_TRUE(m_comm.IsCarrierDetect());
    EXPECT_EQ(m_comm.GetLinkMode(), CCommBase::LINK_TCP);
    const std::string port = std::to_string(m_peer.Port());
    EXPECT_TRUE(m_shell.DiagHas("Successfully created socket\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("Connecting to 127.0.0.1:" + port + "...\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("Successfully connected socket: 127.0.0.1:" + port + "\r\n"));

    EXPECT_EQ(m_comm.Open(), 1);
    EXPECT_EQ(m_comm.GetOpenCount(), 2);
    EXPECT_FALSE(m_peer.Accept(100)); // no second connection
    EXPECT_EQ(m_comm.Close(), 1);
    EXPECT_TRUE(m_comm.IsOpen());
    EXPECT_EQ(m_comm.WriteString("still here", 0), 0);
    EXPECT_EQ(m_peer.Read(10, kCommBaseTcpPeerReadMs), "still here");

    m_peer.CloseConnection(); // lets the close's drain end at once
    EXPECT_EQ(m_comm.Close(), 1);
    EXPECT_FALSE(m_comm.IsOpen());
    EXPECT_FALSE(m_comm.IsCarrierDetect());
    EXPECT_EQ(m_comm.Close(), 0);
    BYTE byte = 0;
    EXPECT_EQ(m_comm.ReadChar(byte, 10), COMM_NOT_OPEN);
    EXPECT_EQ(m_comm.GetLastResult(), COMM_NOT_OPEN);
}

TEST_F(CommBaseTcpTest, RefusedConnectLeavesTheLinkClosedWithTheSystemCode)
{
    CCommPortInfo info;
    info.Copy(m_comm.GetPortInfo());
    m_peer.StopListening();
    m_comm.CopyPortInfo(info);
    EXPECT_EQ(m_comm.Open(), 0);
    EXPECT_FALSE(m_comm.IsOpen());
    EXPECT_EQ(m_comm.GetOpenCount(), 0);
    const std::string expected =
        "Fail to connect to socket: 127.0.0.1:" + std::to_string(info.GetIPPort()) + ".  ECode=111\r\n";
    EXPECT_TRUE(m_shell.DiagHas(expected)) << m_shell.diag;
    EXPECT_EQ(m_comm.WriteChar('x', 0), COMM_NOT_OPEN);

    // An unknown host name fails the same way.
    info.SetIPAddr("no-such-host.invalid");
    m_comm.CopyPortInfo(info);
    EXPECT_EQ(m_comm.Open(), 0);
    EXPECT_FALSE(m_comm.IsOpen());
}

TEST_F(CommBaseTcpTest, ByteReadsFillTheHistoryAndKeepTheirTcpMeaning)
{
    OpenAndAccept();
    ASSERT_TRUE(m_peer.Send("\r\nOK\r\nline\rA123456789"));
    BYTE byte = 0;
    for (int i = 0; i < 4; ++i)
        ASSERT_GE(m_comm.ReadChar(byte, 1000), 0);
    EXPECT_TRUE(m_comm.GetRxRing().EndsWith("OK"));
    ASSERT_GE(m_comm.ReadCharNoWait(byte), 0);
    ASSERT_GE(m_comm.ReadCharNoWait(byte), 0);
    EXPECT_EQ(byte, '\n');

    // A line keeps its terminator over TCP and does not touch the history.
    char line[16] = {};
    EXPECT_EQ(m_comm.ReadString(line, sizeof(line), 0), 0);
    EXPECT_EQ(std::string(line), "line\r");
    EXPECT_TRUE(m_comm.GetRxRing().EndsWith("OK\r\n"));

    BYTE block[10] = {};
    EXPECT_EQ(m_comm.ReadBuffer(block, 10, 0), 10);
    EXPECT_EQ(m_comm.GetLastResult(), 10);
    EXPECT_EQ(std::string(block, block + 10), "A123456789");

    // ReadChar takes a time-out of 0 literally over TCP: no wait.
    {
        CCountingPump pump;
        EXPECT_EQ(m_comm.ReadChar(byte, 0), CCDPDSocket::CDPD_EMPTY);
        EXPECT_EQ(pump.Waits(), 0);
    }
    // The block read waits the default time-out per byte and keeps what came.
    ASSERT_TRUE(m_peer.Send("xy"));
    BYTE partial[4] = {};
    EXPECT_EQ(m_comm.ReadBuffer(partial, 4, 100), CCDPDSocket::CDPD_TIMEOUT);
    EXPECT_EQ(std::string(partial, partial + 2), "xy");
    EXPECT_EQ(m_comm.GetLastResult(), CCDPDSocket::CDPD_TIMEOUT);
    m_peer.CloseConnection();
}

TEST_F(CommBaseTcpTest, WritesReachThePeer)
{
    OpenAndAccept();
    const BYTE bytes[] = {0x00, 0xA5, 0x5A, 0xFF};
    EXPECT_EQ(m_comm.WriteBuffer(bytes, 4, 0), 0);
    EXPECT_EQ(m_comm.WriteString("AT\r", 0), 0);
    EXPECT_EQ(m_comm.WriteStringNoWait("+++"), 0);
    EXPECT_EQ(m_comm.WriteChar('Z', 0), 0);
    EXPECT_EQ(m_comm.WriteCharNoWait('!'), 0);
    EXPECT_EQ(m_peer.Read(12, kCommBaseTcpPeerReadMs), std::string("\x00\xA5\x5A\xFF", 4) + "AT\r+++Z!");
    m_peer.CloseConnection();
}

TEST_F(CommBaseTcpTest, SettingsCannotChangeUnderAnOpenTcpLink)
{
    OpenAndAccept();
    CCommPortInfo other;
    other.SetBaudRate(19200);
    EXPECT_EQ(m_comm.SetPortInfo(other), 1);
    EXPECT_EQ(m_comm.GetPortInfo().GetBaudRate(), 9600);
    EXPECT_STREQ(m_comm.GetPortInfo().GetIPAddr(), "127.0.0.1");
    // Modem lines and breaks do not exist on a TCP link.
    m_comm.SetDTR(FALSE);
    m_comm.SetRTS(FALSE);
    m_comm.SendBreak(10);
    EXPECT_EQ(m_comm.GetSerialPort(), nullptr);
    m_peer.CloseConnection();
}

TEST_F(CommBaseTcpTest, PeerCloseMidConversationFailsReadsAndTheLinkStillCloses)
{
    OpenAndAccept();
    ASSERT_TRUE(m_peer.Send("partial"));
    m_peer.CloseConnection();
    BYTE block[32] = {};
    EXPECT_EQ(m_comm.ReadBuffer(block, 32, 100), CCDPDSocket::CDPD_PEER_CLOSED);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block)), "partial");
    EXPECT_TRUE(m_comm.IsLinkLost());
    // The first write after the close may still be taken; once the peer's
    // reset is back, writes fail instead of raising a signal.
    int result = 0;
    for (int attempt = 0; attempt < 10 && result == 0; ++attempt) {
        result = m_comm.WriteString("anyone?", 100);
        BYTE byte = 0;
        m_comm.ReadChar(byte, 50);
    }
    EXPECT_EQ(result, CCDPDSocket::CDPD_WRITE_TIMEOUT);
    EXPECT_EQ(m_comm.Close(), 1);
    EXPECT_FALSE(m_comm.IsOpen());
}

// Clearing drops what has arrived, in the ring and still in the connection,
// without waiting for the line to go quiet: every logger exchange starts
// with one.
TEST_F(CommBaseTcpTest, ClearingDropsWhatHasArrivedWithoutWaitingForQuiet)
{
    OpenAndAccept();
    ASSERT_TRUE(m_peer.Send("stale"));
    BYTE byte = 0;
    ASSERT_EQ(m_comm.ReadChar(byte, 1000), 's'); // the rest has arrived with it
    ASSERT_TRUE(m_peer.Send("more"));
    ASSERT_TRUE(WaitSocketReadable());
    EXPECT_EQ(m_comm.ClearRxBuffer(), 1);
    EXPECT_EQ(m_comm.GetSocket()->GetQuietWaitCount(), 0);
    EXPECT_EQ(m_comm.ReadCharNoWait(byte), CCDPDSocket::CDPD_EMPTY);
    ASSERT_TRUE(m_peer.Send("Z"));
    EXPECT_EQ(m_comm.ReadChar(byte, 1000), 'Z');
    m_peer.CloseConnection();
}

namespace {

// A message pump whose first wait lets the peer send a late reply, as if it
// were still crossing the network when the drain began.
class CLateReplyPump final : public CMessagePump {
public:
    CLateReplyPump(CTcpPeer& peer, std::string reply) : m_peer(peer), m_reply(std::move(reply))
    {
        AfxSetMessagePump(this);
    }
    ~CLateReplyPump() override { AfxSetMessagePump(nullptr); }

    BOOL WaitEvents(int fd, DWORD timeoutMs) override
    {
        if (!m_bSent) {
            m_bSent = true;
            m_peer.Send(m_reply);
        }
        pollfd watched{fd, POLLIN, 0};
        return poll(fd >= 0 ? &watched : nullptr, fd >= 0 ? 1 : 0, static_cast<int>(timeoutMs)) > 0 ? TRUE : FALSE;
    }

private:
    CTcpPeer& m_peer;
    std::string m_reply;
    bool m_bSent = false;
};

} // namespace

// After a failed exchange the drain waits for a quiet line, so a reply that
// comes late is dropped with what had arrived before it.
TEST_F(CommBaseTcpTest, DrainingAfterAFailureDropsALateReplyToo)
{
    OpenAndAccept();
    ASSERT_TRUE(m_peer.Send("early"));
    ASSERT_TRUE(WaitSocketReadable());
    {
        CLateReplyPump pump(m_peer, "late reply");
        EXPECT_EQ(m_comm.DrainRxUntilQuiet(), 1);
    }
    EXPECT_EQ(m_comm.GetSocket()->GetQuietWaitCount(), 1);
    BYTE byte = 0;
    EXPECT_EQ(m_comm.ReadCharNoWait(byte), CCDPDSocket::CDPD_EMPTY);
    ASSERT_TRUE(m_peer.Send("Z"));
    EXPECT_EQ(m_comm.ReadChar(byte, 1000), 'Z');
    m_peer.CloseConnection();
}

TEST_F(CommBaseTcpTest, DestroyingAnOpenObjectClosesTheConnection)
{
    auto comm = std::make_unique<CCommBase>();
    comm->CopyPortInfo(m_comm.GetPortInfo());
    ASSERT_EQ(comm->Open(), 1);
    ASSERT_EQ(comm->Open(), 1);
    ASSERT_TRUE(m_peer.Accept(kCommBaseTcpAcceptMs));
    comm.reset();
    EXPECT_TRUE(m_peer.WaitEndOfStream(kCommBaseTcpPeerReadMs));
}

TEST(CommBaseSatellite, AChainWithAnIridiumHopOpensNothing)
{
    CCommTestShell shell;
    CCommOption chain;
    chain.SetSingleConnection(new CCommConnection(CONN_IRIDIUM));
    CCommBase comm;
    comm.GetPortInfo().SetCommOption(&chain);
    EXPECT_EQ(comm.GetLinkMode(), CCommBase::LINK_SATELLITE);
    EXPECT_EQ(comm.Open(), 1);
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(comm.GetOpenCount(), 0);
    EXPECT_EQ(comm.Close(), 0);
    EXPECT_FALSE(comm.IsCarrierDetect());
    BYTE byte = 0;
    EXPECT_EQ(comm.ReadChar(byte, 0), COMM_NOT_OPEN);
    EXPECT_EQ(comm.WriteString("x", 0), COMM_NOT_OPEN);
    EXPECT_EQ(comm.ClearRxBuffer(), 0);
    CCommPortInfo other;
    EXPECT_EQ(comm.SetPortInfo(other), 1);
    EXPECT_EQ(comm.GetPortInfo().GetHandshake(), HANDSHAKE_XONXOFF);
    EXPECT_EQ(CCommBase::GetPortOwner(0), nullptr);
}

TEST(CommBaseDefaults, NewObjectHoldsTheDocumentedState)
{
    CCommTestShell shell;
    int owner = 0;
    CCommBase comm(&owner);
    EXPECT_EQ(comm.GetOwner(), &owner);
    EXPECT_EQ(comm.GetDefTimeout(), 213u);
    EXPECT_EQ(comm.GetStringTerminator(), 13);
    EXPECT_EQ(comm.GetLastResult(), 0);
    EXPECT_EQ(comm.GetOpenCount(), 0);
    EXPECT_EQ(comm.GetPortInfo().GetHandshake(), HANDSHAKE_XONXOFF);
    EXPECT_EQ(comm.GetPortInfo().GetIPPort(), 12345);
    EXPECT_EQ(comm.GetLinkMode(), CCommBase::LINK_SERIAL);
    EXPECT_FALSE(comm.IsOpen());
    EXPECT_EQ(comm.Close(), 0);
    EXPECT_EQ(comm.WriteCharNoWait('x'), COMM_NOT_OPEN);
    comm.SetDefTimeout(500);
    EXPECT_EQ(comm.GetDefTimeout(), 500u);

    // CopyPortInfo keeps the object's own chain link.
    CCommOption chain;
    comm.GetPortInfo().SetCommOption(&chain);
    CCommPortInfo info;
    info.SetDefaultsOTT(2);
    comm.CopyPortInfo(info);
    EXPECT_EQ(comm.GetPortIndex(), 2);
    EXPECT_EQ(comm.GetPortInfo().GetCommOption(), &chain);
}
