#include "comm/CCommBase.h"
#include "platform/win/SerialPort.h"
#include "tests/comm/CommTestShell.h"
#include "tests/platform/win/SocketTestPump.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <random>
#include <termios.h>
#include <string>
#include <vector>

namespace {

using CommBaseSerialClock = std::chrono::steady_clock;

constexpr int kCommBaseSerialComNumber = 5; // port index 4
constexpr int kPortIndex = kCommBaseSerialComNumber - 1;
constexpr int kCommBaseSerialPeerReadMs = 2000;

long CommBaseSerialElapsedMs(CommBaseSerialClock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(CommBaseSerialClock::now() - since).count());
}

class CommBaseSerialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        m_comPort.emplace(kCommBaseSerialComNumber, m_pair.EndA());
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
        m_comm.CopyPortInfo(Settings(HANDSHAKE_NONE));
    }

    // Logger settings on the test's COM port with the handshake given.
    static const CCommPortInfo& Settings(int nHandshake)
    {
        static CCommPortInfo info;
        info.SetDefaultsLogger(kPortIndex);
        info.SetHandshake(nHandshake);
        return info;
    }

    CCommTestShell m_shell;
    CPtyPair m_pair;
    std::optional<CScopedComPort> m_comPort;
    CPtyPeer m_peer;
    CCommBase m_comm;
};

} // namespace

TEST_F(CommBaseSerialTest, NestedOpensOwnThePortUntilTheLastClose)
{
    ASSERT_EQ(m_comm.Open(), 1);
    EXPECT_TRUE(m_comm.IsOpen());
    EXPECT_EQ(CCommBase::GetPortOwner(kPortIndex), &m_comm);
    EXPECT_TRUE(m_shell.boxes.empty());
    ASSERT_EQ(m_comm.Open(), 1);
    EXPECT_EQ(m_comm.Close(), 1);
    EXPECT_TRUE(m_comm.IsOpen());
    EXPECT_EQ(m_comm.WriteString("ping", 0), 0);
    EXPECT_EQ(m_peer.Read(4, kCommBaseSerialPeerReadMs), "ping");
    EXPECT_EQ(m_comm.Close(), 1);
    EXPECT_FALSE(m_comm.IsOpen());
    EXPECT_EQ(CCommBase::GetPortOwner(kPortIndex), nullptr);
    EXPECT_EQ(m_comm.Close(), 0);
    BYTE byte = 0;
    EXPECT_EQ(m_comm.ReadChar(byte, 10), COMM_NOT_OPEN);
}

TEST_F(CommBaseSerialTest, ASecondObjectCannotOpenAPortThatIsOwned)
{
    ASSERT_EQ(m_comm.Open(), 1);
    CCommBase second;
    second.CopyPortInfo(Settings(HANDSHAKE_NONE));
    EXPECT_EQ(second.Open(), 0);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_STREQ(GetCommErrorText(second.GetLastResult()), "In use");
    EXPECT_EQ(second.Close(), 0);
    EXPECT_EQ(CCommBase::GetPortOwner(kPortIndex), &m_comm);

    ASSERT_EQ(m_comm.Close(), 1);
    EXPECT_EQ(second.Open(), 1);
    EXPECT_EQ(CCommBase::GetPortOwner(kPortIndex), &second);
}

TEST_F(CommBaseSerialTest, APortHeldOutsideTheProgramIsInUse)
{
    CSerialPort other;
    ASSERT_EQ(other.OpenPath(m_pair.EndA(), SerialSettings{}), SERIAL_SUCCESS);
    EXPECT_EQ(m_comm.Open(), 0);
    EXPECT_STREQ(GetCommErrorText(m_comm.GetLastResult()), "In use");
    EXPECT_EQ(CCommBase::GetPortOwner(kPortIndex), nullptr);
}

TEST_F(CommBaseSerialTest, DestroyingAnObjectOpenedTwiceReleasesItsPort)
{
    auto comm = std::make_unique<CCommBase>();
    comm->CopyPortInfo(Settings(HANDSHAKE_NONE));
    ASSERT_EQ(comm->Open(), 1);
    ASSERT_EQ(comm->Open(), 1);
    comm.reset();
    EXPECT_EQ(CCommBase::GetPortOwner(kPortIndex), nullptr);
    EXPECT_EQ(m_comm.Open(), 1);
}

TEST(CommBaseSerialPorts, PortsThatNameNoDeviceDoNotOpen)
{
    struct Case {
        int portIndex;
        const char* devicePath; // for COM(index + 1); null leaves it unmapped
        const char* text;
    };
    const Case cases[] = {
        {6, "/nonexistent/quorix-tty", "In vport"},
        {6, "/dev/null", "In vport"},
        {80, nullptr, "In vport"},
        {-1, nullptr, "In vport"},
    };
    CCommTestShell shell;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portIndex);
        std::optional<CScopedComPort> mapping;
        if (c.devicePath != nullptr)
            mapping.emplace(c.portIndex + 1, c.devicePath);
        CCommBase comm;
        CCommPortInfo info;
        info.SetPortIndex(c.portIndex);
        comm.CopyPortInfo(info);
        EXPECT_EQ(comm.Open(), 0);
        EXPECT_FALSE(comm.IsOpen());
        EXPECT_EQ(comm.GetOpenCount(), 0);
        EXPECT_STREQ(GetCommErrorText(comm.GetLastResult()), c.text);
        EXPECT_EQ(CCommBase::GetPortOwner(c.portIndex), nullptr);
    }
}

TEST_F(CommBaseSerialTest, ReadsServeBytesLinesAndBlocks)
{
    ASSERT_EQ(m_comm.Open(), 1);
    ASSERT_TRUE(m_peer.Write("\r\nCONNECT\r\nline one\rABCDEFGH"));
    BYTE byte = 0;
    for (int i = 0; i < 9; ++i)
        ASSERT_GE(m_comm.ReadChar(byte, 1000), 0);
    EXPECT_TRUE(m_comm.GetRxRing().EndsWith("CONNECT"));
    ASSERT_GE(m_comm.ReadCharNoWait(byte), 0);
    ASSERT_GE(m_comm.ReadCharNoWait(byte), 0);
    EXPECT_EQ(byte, '\n');

    // A serial line loses its terminator and gains a NUL.
    char line[32] = {};
    EXPECT_EQ(m_comm.ReadString(line, sizeof(line), 1000), 0);
    EXPECT_STREQ(line, "line one");
    EXPECT_TRUE(m_comm.GetRxRing().EndsWith("CONNECT\r\n"));

    BYTE block[8] = {};
    EXPECT_EQ(m_comm.ReadBuffer(block, 8, 1000), 8);
    EXPECT_EQ(m_comm.GetLastResult(), SERIAL_SUCCESS);
    EXPECT_EQ(std::string(block, block + 8), "ABCDEFGH");

    // A block cut short gives the count read, the code in the last result.
    ASSERT_TRUE(m_peer.Write("xyz"));
    BYTE partial[8] = {};
    EXPECT_EQ(m_comm.ReadBuffer(partial, 8, 200), 3);
    EXPECT_STREQ(GetCommErrorText(m_comm.GetLastResult()), "Buf empty");
    EXPECT_EQ(std::string(partial, partial + 3), "xyz");
}

TEST_F(CommBaseSerialTest, ATimeOutOfZeroWaitsTheDefaultTimeOut)
{
    ASSERT_EQ(m_comm.Open(), 1);
    BYTE byte = 0;
    auto start = CommBaseSerialClock::now();
    EXPECT_EQ(m_comm.ReadChar(byte, 0), SERIAL_BUFFER_EMPTY);
    EXPECT_GE(CommBaseSerialElapsedMs(start) + 5, 213);
    EXPECT_STREQ(GetCommErrorText(m_comm.GetLastResult()), "Buf empty");
    // The no-wait forms do not wait.
    CCountingPump pump;
    EXPECT_EQ(m_comm.ReadCharNoWait(byte), SERIAL_BUFFER_EMPTY);
    char line[8];
    EXPECT_EQ(m_comm.ReadStringNoWait(line, sizeof(line)), SERIAL_BUFFER_EMPTY);
    EXPECT_EQ(pump.Waits(), 0);
}

TEST_F(CommBaseSerialTest, WritesReachTheDevice)
{
    ASSERT_EQ(m_comm.Open(), 1);
    const BYTE bytes[] = {0x00, 0x13, 0x11, 0xFF};
    EXPECT_EQ(m_comm.WriteBuffer(bytes, 4, 0), 0);
    EXPECT_EQ(m_comm.WriteString("ATZ\r", 0), 0);
    EXPECT_EQ(m_comm.WriteStringNoWait("+++"), 0);
    EXPECT_EQ(m_comm.WriteChar('Q', 0), 0);
    EXPECT_EQ(m_comm.WriteCharNoWait('!'), 0);
    EXPECT_EQ(m_peer.Read(13, kCommBaseSerialPeerReadMs), std::string("\x00\x13\x11\xFF", 4) + "ATZ\r+++Q!");
}

TEST_F(CommBaseSerialTest, GarbageFromTheDeviceIsPassedOnAndOverflowsALine)
{
    ASSERT_EQ(m_comm.Open(), 1);
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> anyByte(0, 255);
    // Any bytes but the terminator.
    std::string garbage(300, '\0');
    for (char& c : garbage) {
        c = static_cast<char>(anyByte(generator));
        if (c == '\r')
            c = 'x';
    }
    ASSERT_TRUE(m_peer.Write(garbage));
    char line[64] = {};
    EXPECT_EQ(m_comm.ReadString(line, sizeof(line), 1000), SERIAL_OVERFLOW);
    EXPECT_STREQ(GetCommErrorText(m_comm.GetLastResult()), "Overflow");
    std::vector<BYTE> rest(garbage.size() - 63);
    EXPECT_EQ(m_comm.ReadBuffer(rest.data(), static_cast<int>(rest.size()), 1000), static_cast<int>(rest.size()));
    EXPECT_EQ(std::string(rest.begin(), rest.end()), garbage.substr(63));
}

TEST_F(CommBaseSerialTest, ClearingTheReceiveBufferDropsWhatArrived)
{
    ASSERT_EQ(m_comm.Open(), 1);
    EXPECT_EQ(m_comm.ClearRxBuffer(), 1); // nothing waiting
    ASSERT_TRUE(m_peer.Write(std::string(500, 's')));
    BYTE byte = 0;
    ASSERT_GE(m_comm.ReadChar(byte, 1000), 0); // the bytes have arrived
    EXPECT_EQ(m_comm.ClearRxBuffer(), 1);
    EXPECT_EQ(m_comm.ReadCharNoWait(byte), SERIAL_BUFFER_EMPTY);
    ASSERT_TRUE(m_peer.Write("N"));
    EXPECT_EQ(m_comm.ReadChar(byte, 1000), 'N');
}

TEST_F(CommBaseSerialTest, SettingsChangeOnTheOpenPort)
{
    EXPECT_EQ(m_comm.SetPortInfo(Settings(HANDSHAKE_XONXOFF)), 0); // not open
    ASSERT_EQ(m_comm.Open(), 1);
    CCommPortInfo faster;
    faster.Copy(Settings(HANDSHAKE_XONXOFF));
    faster.SetBaudRate(57600);
    EXPECT_EQ(m_comm.SetPortInfo(faster), 1);
    EXPECT_EQ(m_comm.GetPortInfo().GetBaudRate(), 57600);
    EXPECT_EQ(m_comm.GetPortInfo().GetHandshake(), HANDSHAKE_XONXOFF);
    SerialSettings taken;
    ASSERT_EQ(m_comm.GetSerialPort()->GetSettings(taken), SERIAL_SUCCESS);
    EXPECT_EQ(taken.baudRate, 57600);

    CCommPortInfo impossible;
    impossible.Copy(faster);
    impossible.SetBaudRate(-5);
    EXPECT_EQ(m_comm.SetPortInfo(impossible), 0);
    EXPECT_EQ(m_comm.GetPortInfo().GetBaudRate(), 57600);
}

TEST_F(CommBaseSerialTest, ModemLinesOfAPseudoTerminalAreNotSupported)
{
    ASSERT_EQ(m_comm.Open(), 1);
    EXPECT_FALSE(m_comm.IsCarrierDetect());
    m_comm.SetDTR(TRUE);
    m_comm.SetRTS(FALSE);
    m_comm.SendBreak(20);
    DWORD status = 0;
    int result = m_comm.GetSerialPort()->GetModemStatus(status);
    EXPECT_STREQ(GetCommErrorText(result), "Not supported");
    EXPECT_STREQ(GetCommErrorText(m_comm.GetSerialPort()->SetDTR(TRUE)), "Not supported");
    // The link still works.
    EXPECT_EQ(m_comm.WriteString("ok", 0), 0);
    EXPECT_EQ(m_peer.Read(2, kCommBaseSerialPeerReadMs), "ok");
}

TEST_F(CommBaseSerialTest, FlowControlFollowsTheHandshakeSetting)
{
    struct Case {
        int handshake;
        bool xonXoff;
        bool rtsCts;
    };
    const Case cases[] = {
        {HANDSHAKE_NONE, false, false},
        {HANDSHAKE_XONXOFF, true, false},
        {HANDSHAKE_RTSCTS, false, true},
        {HANDSHAKE_BOTH, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handshake);
        CCommBase comm;
        comm.CopyPortInfo(Settings(c.handshake));
        ASSERT_EQ(comm.Open(), 1);
        termios tio{};
        ASSERT_EQ(tcgetattr(comm.GetSerialPort()->GetHandle(), &tio), 0);
        EXPECT_EQ((tio.c_iflag & IXON) != 0, c.xonXoff);
        EXPECT_EQ((tio.c_iflag & IXOFF) != 0, c.xonXoff);
        EXPECT_EQ((tio.c_cflag & CRTSCTS) != 0, c.rtsCts);
        EXPECT_EQ(comm.Close(), 1);
    }
    EXPECT_TRUE(m_shell.boxes.empty());
}

TEST_F(CommBaseSerialTest, AnUnpluggedDeviceFailsTheConversationAndThePortIsReleased)
{
    ASSERT_EQ(m_comm.Open(), 1);
    ASSERT_TRUE(m_peer.Write("half a rep"));
    char line[32] = {};
    EXPECT_EQ(m_comm.ReadString(line, sizeof(line), 100), SERIAL_BUFFER_EMPTY);
    m_pair.Stop();
    BYTE byte = 0;
    int result = m_comm.ReadChar(byte, 500);
    EXPECT_STREQ(GetCommErrorText(result), "General error");
    EXPECT_LT(m_comm.WriteString("anyone?", 200), 0);
    EXPECT_EQ(m_comm.Close(), 1);
    EXPECT_FALSE(m_comm.IsOpen());
    EXPECT_EQ(CCommBase::GetPortOwner(kPortIndex), nullptr);
}
