#include "comm/CCDPDSocket.h"
#include "tests/comm/CommTestShell.h"
#include "tests/platform/win/SocketTestPump.h"
#include "tests/sim/TcpPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

using CDPDSocketClock = std::chrono::steady_clock;

constexpr int kAcceptMs = 2000;
constexpr int kPeerReadMs = 2000;

long ElapsedMs(CDPDSocketClock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(CDPDSocketClock::now() - since).count());
}

std::string CDPDSocketRandomBytes(size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(byte(generator));
    return bytes;
}

class CDPDSocketTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_peer.Listen(error)) << error;
        ASSERT_TRUE(m_socket.Create());
        ASSERT_TRUE(m_socket.Connect("127.0.0.1", static_cast<UINT>(m_peer.Port())));
        ASSERT_TRUE(m_peer.Accept(kAcceptMs));
    }

    // Lets the ring take what the peer sent, until it holds count bytes.
    bool WaitRingCount(int count)
    {
        auto limit = CDPDSocketClock::now() + std::chrono::seconds(2);
        while (CDPDSocketClock::now() < limit) {
            m_socket.OnReceive(0);
            if (m_socket.GetRxCount() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::string ReadAll(int count, DWORD timeoutMs)
    {
        std::vector<BYTE> buffer(static_cast<size_t>(count));
        int nRead = 0;
        int result = m_socket.ReadBuffer(buffer.data(), count, timeoutMs, &nRead);
        EXPECT_EQ(result, 0);
        return std::string(buffer.begin(), buffer.begin() + nRead);
    }

    CCommTestShell m_shell;
    CTcpPeer m_peer;
    CCDPDSocket m_socket;
};

} // namespace

TEST_F(CDPDSocketTest, ReadStringStopsAfterTheTerminatorAndLeavesTheRest)
{
    ASSERT_TRUE(m_peer.Send("AB\rD"));
    BYTE buffer[16] = {};
    int nRead = 0;
    EXPECT_EQ(m_socket.ReadString(buffer, sizeof(buffer), 13, 1000, &nRead), 0);
    EXPECT_EQ(nRead, 3);
    EXPECT_EQ(std::string(buffer, buffer + 3), "AB\r");
    EXPECT_EQ(m_socket.RdByte(0), 'D');

    // A capacity reached before the terminator ends the read too.
    ASSERT_TRUE(m_peer.Send("12345\r"));
    EXPECT_EQ(m_socket.ReadString(buffer, 4, 13, 1000, &nRead), 0);
    EXPECT_EQ(std::string(buffer, buffer + nRead), "1234");
}

TEST_F(CDPDSocketTest, ExpiredReadsGiveTheirCodesAfterTheirTimeOuts)
{
    struct Case {
        DWORD timeoutMs;
        int expected;
        bool emptyLine;
    };
    const std::vector<Case> cases = {
        {0, CCDPDSocket::CDPD_EMPTY, false},
        {100, CCDPDSocket::CDPD_TIMEOUT, false},
        {213, CCDPDSocket::CDPD_EMPTY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeoutMs);
        m_shell.diag.clear();
        auto start = CDPDSocketClock::now();
        EXPECT_EQ(m_socket.RdByte(c.timeoutMs), c.expected);
        EXPECT_EQ(m_socket.GetLastError(), c.expected);
        EXPECT_GE(ElapsedMs(start) + 5, static_cast<long>(c.timeoutMs));
        EXPECT_EQ(m_shell.DiagHas("CDPDSocket buffer empty.\r\n"), c.emptyLine) << m_shell.diag;
    }
}

TEST_F(CDPDSocketTest, AReadWaitingForABurstTakesItWhole)
{
    const std::string burst = CDPDSocketRandomBytes(20000, 1);
    ASSERT_TRUE(m_peer.Send(burst));
    EXPECT_EQ(ReadAll(static_cast<int>(burst.size()), 1000), burst);
    EXPECT_EQ(m_socket.RdByte(0), CCDPDSocket::CDPD_EMPTY);
}

TEST_F(CDPDSocketTest, AFullRingKeepsLaterBytesWaitingInsteadOfDroppingThem)
{
    const std::string burst = CDPDSocketRandomBytes(5000, 2);
    ASSERT_TRUE(m_peer.Send(burst));
    ASSERT_TRUE(WaitRingCount(4095));
    EXPECT_EQ(m_socket.GetRxCount(), 4095);
    // More has arrived than the ring holds: reported once, not dropped.
    auto limit = CDPDSocketClock::now() + std::chrono::seconds(2);
    while (m_socket.GetLastError() != CCDPDSocket::CDPD_RING_FULL && CDPDSocketClock::now() < limit) {
        m_socket.OnReceive(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    m_socket.OnReceive(0);
    EXPECT_EQ(m_socket.GetLastError(), CCDPDSocket::CDPD_RING_FULL);
    EXPECT_EQ(m_shell.diag, "CDPDSocket buffer full.\r\n");
    EXPECT_EQ(ReadAll(5000, 1000), burst);
}

TEST_F(CDPDSocketTest, PeerCloseEndsReadsWithFailuresAfterTheBytesSentBeforeIt)
{
    ASSERT_TRUE(m_peer.Send("XY"));
    m_peer.CloseConnection();
    EXPECT_EQ(m_socket.RdByte(1000), 'X');
    EXPECT_EQ(m_socket.RdByte(1000), 'Y');
    EXPECT_EQ(m_socket.RdByte(100), CCDPDSocket::CDPD_PEER_CLOSED);
    EXPECT_TRUE(m_socket.IsExhausted());
    // Writes to a closed connection are refused, never a signal.
    for (int i = 0; i < 3; ++i)
        m_socket.WriteString("ping", 100);
    EXPECT_EQ(m_socket.WriteChar('x', 100), CCDPDSocket::CDPD_WRITE_TIMEOUT);
}

TEST_F(CDPDSocketTest, ResetByThePeerIsAFailedRead)
{
    m_peer.CloseConnection(true);
    EXPECT_LT(m_socket.RdByte(100), 0);
    EXPECT_TRUE(m_socket.IsExhausted());
}

// A device that hangs up (orderly or with a reset) ends a waiting read at
// once: the read's own time-out is far longer than the test's
// deadline, so only a read that noticed the peer's end passes.
TEST_F(CDPDSocketTest, AReadWaitingOnAPeerThatHangsUpFailsAtOnce)
{
    constexpr DWORD kLongTimeoutMs = 60000;
    constexpr long kDeadlineMs = 15000;
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset" : "close");
        CTcpPeer peer;
        std::string error;
        ASSERT_TRUE(peer.Listen(error)) << error;
        CCDPDSocket socket;
        ASSERT_TRUE(socket.Create());
        ASSERT_TRUE(socket.Connect("127.0.0.1", static_cast<UINT>(peer.Port())));
        ASSERT_TRUE(peer.Accept(kAcceptMs));
        // The peer's FIN or RST may still be on its way when the read
        // starts waiting.
        peer.CloseConnection(reset);
        auto start = CDPDSocketClock::now();
        EXPECT_EQ(socket.RdByte(kLongTimeoutMs), CCDPDSocket::CDPD_PEER_CLOSED);
        EXPECT_LT(ElapsedMs(start), kDeadlineMs);
        EXPECT_EQ(socket.GetLastError(), CCDPDSocket::CDPD_PEER_CLOSED);
        EXPECT_TRUE(socket.IsExhausted());
        // Later reads, with or without a wait, fail the same way at once.
        start = CDPDSocketClock::now();
        EXPECT_EQ(socket.RdByte(0), CCDPDSocket::CDPD_PEER_CLOSED);
        BYTE buffer[4] = {};
        EXPECT_EQ(socket.ReadBuffer(buffer, 4, kLongTimeoutMs), CCDPDSocket::CDPD_PEER_CLOSED);
        EXPECT_LT(ElapsedMs(start), kDeadlineMs);
    }
}

TEST_F(CDPDSocketTest, ClearingWithoutDrainDropsTheRingAndWhatIsWaiting)
{
    ASSERT_TRUE(m_peer.Send("junk"));
    ASSERT_TRUE(WaitRingCount(1));
    ASSERT_TRUE(m_peer.Send("more junk"));
    ASSERT_EQ(m_peer.Read(1, 50), ""); // let the second send land
    EXPECT_EQ(m_socket.ClearRxBuffer(FALSE), 1);
    EXPECT_EQ(m_socket.GetRxCount(), 0);
    EXPECT_EQ(m_socket.RdByte(0), CCDPDSocket::CDPD_EMPTY);
    ASSERT_TRUE(m_peer.Send("Z"));
    EXPECT_EQ(m_socket.RdByte(1000), 'Z');
}

TEST_F(CDPDSocketTest, DrainingWaitsForASecondOfQuiet)
{
    ASSERT_TRUE(m_peer.Send("late reply"));
    auto start = CDPDSocketClock::now();
    EXPECT_EQ(m_socket.ClearRxBuffer(TRUE), 1);
    EXPECT_GE(ElapsedMs(start), 990);
    EXPECT_EQ(m_socket.RdByte(0), CCDPDSocket::CDPD_EMPTY);
}

TEST_F(CDPDSocketTest, WritesReachThePeerWhole)
{
    const std::string block = CDPDSocketRandomBytes(100000, 3);
    EXPECT_EQ(m_socket.WriteString("hello\r", 1000), 0);
    EXPECT_EQ(m_socket.WriteChar(0xFF, 0), 0);
    int nWritten = 0;
    EXPECT_EQ(m_socket.WriteBuffer(reinterpret_cast<const BYTE*>(block.data()), static_cast<int>(block.size()), 1000,
                                   &nWritten),
              0);
    EXPECT_EQ(nWritten, static_cast<int>(block.size()));
    EXPECT_EQ(m_peer.Read(7 + block.size(), kPeerReadMs), "hello\r\xFF" + block);
}

TEST_F(CDPDSocketTest, AWriteThePeerDoesNotTakeTimesOut)
{
    // The peer reads nothing: the connection's buffers fill up.
    const std::string block(32 * 1024 * 1024, 'w');
    int nWritten = 0;
    EXPECT_EQ(m_socket.WriteBuffer(reinterpret_cast<const BYTE*>(block.data()), static_cast<int>(block.size()), 200,
                                   &nWritten),
              CCDPDSocket::CDPD_WRITE_TIMEOUT);
    EXPECT_GT(nWritten, 0);
    EXPECT_LT(nWritten, static_cast<int>(block.size()));
    // The kernel may still grow the connection's buffers after the time-out,
    // so a single byte can go through; the rest of the block cannot.
    EXPECT_EQ(m_socket.WriteBuffer(reinterpret_cast<const BYTE*>(block.data()) + nWritten,
                                   static_cast<int>(block.size()) - nWritten, 0, &nWritten),
              CCDPDSocket::CDPD_WRITE_TIMEOUT);
}

TEST_F(CDPDSocketTest, CloseOnASilentLinkWaitsForASecondOfQuietAndShutsDownSending)
{
    ASSERT_TRUE(m_peer.Send("unread"));
    ASSERT_TRUE(WaitRingCount(6));
    auto start = CDPDSocketClock::now();
    m_socket.Close();
    EXPECT_GE(ElapsedMs(start), 990);
    EXPECT_FALSE(m_socket.IsConnected());
    EXPECT_EQ(m_socket.GetRxCount(), 0);
    EXPECT_TRUE(m_peer.WaitEndOfStream(kPeerReadMs));
}

TEST_F(CDPDSocketTest, CloseAfterThePeerClosedDoesNotWaitForQuiet)
{
    ASSERT_TRUE(m_peer.Send("unread"));
    ASSERT_TRUE(WaitRingCount(6));
    m_peer.CloseConnection();
    auto start = CDPDSocketClock::now();
    m_socket.Close();
    EXPECT_LT(ElapsedMs(start), 900);
    EXPECT_FALSE(m_socket.IsConnected());
    EXPECT_EQ(m_socket.GetRxCount(), 0);
}

TEST_F(CDPDSocketTest, ReadsWaitInTheMessagePump)
{
    CCountingPump pump;
    EXPECT_EQ(m_socket.RdByte(100), CCDPDSocket::CDPD_TIMEOUT);
    EXPECT_GT(pump.Waits(), 0);
    // Once the peer has gone, the read fails instead of blocking or
    // spinning on the dead descriptor.
    m_peer.CloseConnection();
    EXPECT_EQ(m_socket.RdByte(100), CCDPDSocket::CDPD_PEER_CLOSED);
}
