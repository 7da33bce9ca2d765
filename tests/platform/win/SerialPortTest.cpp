#include "platform/win/SerialPort.h"

#include "tests/sim/PtyPair.h"
#include "tests/platform/win/SocketTestPump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTestComPort = 7;
constexpr DWORD kGenerousMs = 2000;

std::string AllByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    return bytes;
}

long ElapsedMs(Clock::time_point since)
{
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        m_comPort = std::make_unique<CScopedComPort>(kTestComPort, m_pair.EndA());
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
    }

    void OpenPort(const SerialSettings& settings = {})
    {
        ASSERT_EQ(m_port.Open(kTestComPort, settings), SERIAL_SUCCESS) << m_port.GetLastErrorText();
    }

    // Waits until the port has count bytes queued, so a test acts on input
    // that has surely arrived.
    bool WaitForInput(int count)
    {
        auto limit = Clock::now() + std::chrono::milliseconds(kGenerousMs);
        while (Clock::now() < limit) {
            if (m_port.BytesAvailable() >= count)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::string ReadFromPort(size_t count)
    {
        std::string bytes(count, '\0');
        size_t got = 0;
        m_port.Read(bytes.data(), count, kGenerousMs, got);
        bytes.resize(got);
        return bytes;
    }

    CPtyPair m_pair;
    CPtyPeer m_peer;
    std::unique_ptr<CScopedComPort> m_comPort;
    CSerialPort m_port;
};

// A pseudo-terminal's driver resets the data bits and the parity enable
// (it has no wire to frame), so the cases check the framing bits it keeps.
struct FramingCase {
    SerialSettings settings;
    tcflag_t keptParityFlags;
    bool twoStopBits;
};

TEST_F(SerialPortTest, RoundTripsEveryByteAtEachFraming)
{
    const FramingCase cases[] = {
        {{9600, 'N', 8, ESerialStopBits::One}, 0, false},
        {{1200, 'E', 7, ESerialStopBits::One}, 0, false},
        {{28800, 'N', 8, ESerialStopBits::Two}, 0, true},
        {{921600, 'M', 8, ESerialStopBits::One}, CMSPAR | PARODD, false},
        {{110, 's', 5, ESerialStopBits::OnePointFive}, CMSPAR, true},
        {{115200, 'O', 6, ESerialStopBits::Two}, PARODD, true},
    };
    const std::string bytes = AllByteValues();
    for (const FramingCase& framing : cases) {
        SCOPED_TRACE(std::to_string(framing.settings.baudRate) + " " + framing.settings.parity);
        OpenPort(framing.settings);

        termios tio{};
        ASSERT_EQ(tcgetattr(m_port.GetHandle(), &tio), 0);
        EXPECT_EQ(tio.c_cflag & (PARODD | CMSPAR), framing.keptParityFlags);
        EXPECT_EQ((tio.c_cflag & CSTOPB) != 0, framing.twoStopBits);
        EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << "the line must be raw";
        SerialSettings taken;
        ASSERT_EQ(m_port.GetSettings(taken), SERIAL_SUCCESS);
        EXPECT_EQ(taken.baudRate, framing.settings.baudRate);

        ASSERT_EQ(m_port.Write(bytes.data(), bytes.size(), kGenerousMs), SERIAL_SUCCESS) << m_port.GetLastErrorText();
        EXPECT_EQ(m_peer.Read(bytes.size(), kGenerousMs), bytes);
        ASSERT_TRUE(m_peer.Write(bytes));
        EXPECT_EQ(ReadFromPort(bytes.size()), bytes);

        ASSERT_EQ(m_port.Close(), SERIAL_SUCCESS);
        EXPECT_FALSE(m_port.IsOpen());
    }
}

TEST_F(SerialPortTest, ChangingSettingsOnAnOpenPortTakesEffectAndKeepsOneRate)
{
    OpenPort({28800, 'O', 8, ESerialStopBits::One});
    ASSERT_EQ(m_port.SetSettings({19200, 'E', 7, ESerialStopBits::Two}), SERIAL_SUCCESS) << m_port.GetLastErrorText();

    termios tio{};
    ASSERT_EQ(tcgetattr(m_port.GetHandle(), &tio), 0);
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B19200));
    // An input rate left over from the rate set by number would make the
    // two directions of the line disagree.
    EXPECT_EQ(tio.c_cflag & CIBAUD, 0u);
    EXPECT_EQ(tio.c_cflag & PARODD, 0u);
    EXPECT_NE(tio.c_cflag & CSTOPB, 0u);
    SerialSettings taken;
    ASSERT_EQ(m_port.GetSettings(taken), SERIAL_SUCCESS);
    EXPECT_EQ(taken.baudRate, 19200);
    EXPECT_EQ(taken.stopBits, ESerialStopBits::Two);
}

TEST_F(SerialPortTest, InvalidSettingsAreRefusedAndLeaveThePortAsItWas)
{
    struct Case {
        SerialSettings settings;
        int expected;
    };
    const Case cases[] = {
        {{0, 'N', 8, ESerialStopBits::One}, SERIAL_BAD_BAUD},
        {{-9600, 'N', 8, ESerialStopBits::One}, SERIAL_BAD_BAUD},
        {{9600, 'X', 8, ESerialStopBits::One}, SERIAL_BAD_PARITY},
        {{9600, '\0', 8, ESerialStopBits::One}, SERIAL_BAD_PARITY},
        {{9600, 'N', 4, ESerialStopBits::One}, SERIAL_BAD_WORD_LENGTH},
        {{9600, 'N', 9, ESerialStopBits::One}, SERIAL_BAD_WORD_LENGTH},
        {{9600, 'N', 8, static_cast<ESerialStopBits>(7)}, SERIAL_BAD_STOP_BITS},
    };
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.expected);
        CSerialPort refused;
        EXPECT_EQ(refused.Open(kTestComPort, bad.settings), bad.expected);
        EXPECT_FALSE(refused.IsOpen());
        EXPECT_FALSE(refused.GetLastErrorText().empty());
    }

    OpenPort({4800, 'O', 7, ESerialStopBits::Two});
    termios before{};
    ASSERT_EQ(tcgetattr(m_port.GetHandle(), &before), 0);
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.expected);
        EXPECT_EQ(m_port.SetSettings(bad.settings), bad.expected);
        termios after{};
        ASSERT_EQ(tcgetattr(m_port.GetHandle(), &after), 0);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
    }
}

TEST_F(SerialPortTest, FlowControlReachesTheLineAndDtrDsrIsRefused)
{
    OpenPort({28800, 'N', 8, ESerialStopBits::One});
    termios tio{};

    ASSERT_EQ(tcgetattr(m_port.GetHandle(), &tio), 0);
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u) << "a port opens without flow control";
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);

    ASSERT_EQ(m_port.SetRtsCtsFlowControl(TRUE), SERIAL_SUCCESS) << m_port.GetLastErrorText();
    ASSERT_EQ(m_port.SetXonXoffFlowControl(TRUE), SERIAL_SUCCESS) << m_port.GetLastErrorText();
    ASSERT_EQ(tcgetattr(m_port.GetHandle(), &tio), 0);
    EXPECT_NE(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), static_cast<tcflag_t>(IXON | IXOFF));
    SerialSettings taken;
    ASSERT_EQ(m_port.GetSettings(taken), SERIAL_SUCCESS);
    EXPECT_EQ(taken.baudRate, 28800) << "changing flow control must not lose a rate set by number";

    ASSERT_EQ(m_port.SetRtsCtsFlowControl(FALSE), SERIAL_SUCCESS);
    ASSERT_EQ(m_port.SetXonXoffFlowControl(FALSE), SERIAL_SUCCESS);
    ASSERT_EQ(tcgetattr(m_port.GetHandle(), &tio), 0);
    EXPECT_EQ(tio.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(tio.c_iflag & (IXON | IXOFF), 0u);

    EXPECT_EQ(m_port.SetDtrDsrFlowControl(TRUE), SERIAL_NOT_SUPPORTED);
    EXPECT_FALSE(m_port.GetLastErrorText().empty());
    EXPECT_EQ(m_port.SetDtrDsrFlowControl(FALSE), SERIAL_SUCCESS);
}

TEST_F(SerialPortTest, ReadTimesOutWithWhatArrivedAndWaitsInThePump)
{
    OpenPort();
    CCountingPump pump;

    char buffer[8] = {};
    size_t got = 99;
    auto start = Clock::now();
    EXPECT_EQ(m_port.Read(buffer, 4, 150, got), SERIAL_BUFFER_EMPTY);
    EXPECT_EQ(got, 0u);
    EXPECT_GE(ElapsedMs(start), 150);
    EXPECT_GT(pump.Waits(), 0) << "the wait must go through the message pump";

    EXPECT_EQ(m_port.ReadChar(0), SERIAL_BUFFER_EMPTY) << "time-out 0 takes what is there";

    ASSERT_TRUE(m_peer.Write("abc"));
    EXPECT_EQ(m_port.Read(buffer, 5, 300, got), SERIAL_BUFFER_EMPTY);
    EXPECT_EQ(std::string(buffer, got), "abc");

    ASSERT_TRUE(m_peer.Write("Z"));
    EXPECT_EQ(m_port.ReadChar(kGenerousMs), 'Z');
    ASSERT_TRUE(m_peer.Write("\xff"));
    EXPECT_EQ(m_port.ReadChar(kGenerousMs), 0xFF) << "a byte read is 0..255, never negative";
}

TEST_F(SerialPortTest, ReadLineStopsAtTheTerminatorOrTheBufferEnd)
{
    OpenPort();
    char line[16] = {};

    ASSERT_TRUE(m_peer.Write("AB\rCD"));
    EXPECT_EQ(m_port.ReadLine(line, sizeof(line), '\r', kGenerousMs), SERIAL_SUCCESS);
    EXPECT_STREQ(line, "AB");
    EXPECT_EQ(m_port.ReadChar(kGenerousMs), 'C') << "bytes after the terminator stay unread";
    EXPECT_EQ(m_port.ReadChar(kGenerousMs), 'D');

    ASSERT_TRUE(m_peer.Write("123456\r"));
    char small[4] = {};
    EXPECT_EQ(m_port.ReadLine(small, sizeof(small), '\r', kGenerousMs), SERIAL_OVERFLOW);
    EXPECT_STREQ(small, "123");
    EXPECT_EQ(m_port.ReadChar(kGenerousMs), '4');

    EXPECT_EQ(m_port.ReadLine(line, sizeof(line), '\r', kGenerousMs), SERIAL_SUCCESS);
    EXPECT_STREQ(line, "56");

    ASSERT_TRUE(m_peer.Write("78"));
    ASSERT_TRUE(WaitForInput(2));
    EXPECT_EQ(m_port.ReadLine(line, sizeof(line), '\r', 100), SERIAL_BUFFER_EMPTY);
    EXPECT_STREQ(line, "78") << "on a time-out the text read so far is kept";
}

TEST_F(SerialPortTest, PurgeInputDiscardsPendingBytesOnly)
{
    OpenPort();
    ASSERT_TRUE(m_peer.Write("xyz"));
    ASSERT_TRUE(WaitForInput(3));

    EXPECT_EQ(m_port.PurgeInput(), SERIAL_SUCCESS);
    EXPECT_EQ(m_port.BytesAvailable(), 0);
    EXPECT_EQ(m_port.ReadChar(100), SERIAL_BUFFER_EMPTY);

    ASSERT_TRUE(m_peer.Write("q"));
    EXPECT_EQ(m_port.ReadChar(kGenerousMs), 'q') << "input after the purge arrives";
    EXPECT_EQ(m_port.PurgeOutput(), SERIAL_SUCCESS);
}

TEST_F(SerialPortTest, WriteGivesUpWhenNobodyReadsAndDrainsWhenSomeoneDoes)
{
    OpenPort();
    const std::string chunk(4 * 1024 * 1024, 'w');
    size_t written = 0;
    auto start = Clock::now();
    EXPECT_EQ(m_port.Write(chunk.data(), chunk.size(), 300, &written), SERIAL_TIMEOUT);
    EXPECT_LT(written, chunk.size());
    EXPECT_LT(ElapsedMs(start), 5000) << "a stuck write must end at its time-out";
    EXPECT_EQ(m_port.WriteChar('w', 0), SERIAL_BUFFER_FULL);

    // Empty the line, then a short write goes through and drains.
    m_port.PurgeOutput();
    while (!m_peer.Read(65536, 200).empty()) {
    }
    ASSERT_EQ(m_port.Write("end", 3, kGenerousMs), SERIAL_SUCCESS) << m_port.GetLastErrorText();
    EXPECT_EQ(m_port.Drain(kGenerousMs), SERIAL_SUCCESS) << m_port.GetLastErrorText();
    EXPECT_EQ(m_peer.Read(3, kGenerousMs), "end");
}

TEST_F(SerialPortTest, SecondOpenerIsRefusedUntilTheFirstCloses)
{
    OpenPort();
    CSerialPort second;
    EXPECT_EQ(second.Open(kTestComPort, {}), SERIAL_IN_USE);
    EXPECT_EQ(second.OpenPath(m_pair.EndA(), {}), SERIAL_IN_USE) << "the device, not the name, is owned";
    EXPECT_FALSE(second.IsOpen());
    EXPECT_FALSE(second.GetLastErrorText().empty());

    EXPECT_EQ(m_port.OpenPath(m_pair.EndB(), {}), SERIAL_IN_USE) << "one object holds one port";

    ASSERT_EQ(m_port.Close(), SERIAL_SUCCESS);
    EXPECT_EQ(second.Open(kTestComPort, {}), SERIAL_SUCCESS) << second.GetLastErrorText();
}

TEST_F(SerialPortTest, VanishedDeviceIsAnErrorNotAHang)
{
    OpenPort();
    m_pair.Stop();

    char buffer[4];
    size_t got = 0;
    auto start = Clock::now();
    EXPECT_EQ(m_port.Read(buffer, sizeof(buffer), 5000, got), SERIAL_GENERAL_ERROR);
    EXPECT_LT(ElapsedMs(start), 4000) << "a dead line must not be waited on until the time-out";
    EXPECT_NE(m_port.GetLastErrorText().find("gone"), std::string::npos) << m_port.GetLastErrorText();
    EXPECT_EQ(m_port.ReadLine(buffer, sizeof(buffer), '\r', 5000), SERIAL_GENERAL_ERROR);
    EXPECT_EQ(m_port.Write("x", 1, 5000), SERIAL_GENERAL_ERROR);
    EXPECT_LT(ElapsedMs(start), 4000);
    EXPECT_EQ(m_port.Close(), SERIAL_SUCCESS);
}

TEST_F(SerialPortTest, LinesAndBreakOfAPseudoTerminalAreReportedNotFaked)
{
    OpenPort();
    DWORD status = 0xFFFF;
    const std::pair<const char*, std::function<int()>> lineOperations[] = {
        {"SetDTR", [&] { return m_port.SetDTR(TRUE); }},
        {"SetRTS", [&] { return m_port.SetRTS(FALSE); }},
        {"GetModemStatus", [&] { return m_port.GetModemStatus(status); }},
    };
    for (const auto& [name, operation] : lineOperations) {
        SCOPED_TRACE(name);
        int result = operation();
        EXPECT_TRUE(result == SERIAL_SUCCESS || result == SERIAL_NOT_SUPPORTED) << result;
        if (result == SERIAL_NOT_SUPPORTED) {
            EXPECT_FALSE(m_port.GetLastErrorText().empty());
        }
    }
    EXPECT_EQ(status & ~(MS_CTS_ON | MS_DSR_ON | MS_RING_ON | MS_RLSD_ON), 0u);

    // The kernel accepts a break on a pseudo-terminal and sends nothing.
    EXPECT_EQ(m_port.SetBreak(TRUE), SERIAL_NOT_SUPPORTED);
    EXPECT_EQ(m_port.SendBreak(50), SERIAL_NOT_SUPPORTED);
    // The request is recorded all the same.
    EXPECT_EQ(m_port.GetBreakRequestCount(), 1);
    EXPECT_EQ(m_port.GetLastBreakMs(), 50u);
}

TEST_F(SerialPortTest, MissingOrUnsuitableDevicesAndClosedPortsAreReported)
{
    const std::filesystem::path folder = std::filesystem::path(m_pair.EndA()).parent_path();
    const std::string plainFile = (folder / "plain.txt").string();
    std::ofstream(plainFile) << "not a tty";
    CScopedComPort missing(79, (folder / "no-such-device").string());

    CSerialPort port;
    EXPECT_EQ(port.Open(79, {}), SERIAL_INVALID_PORT);
    EXPECT_EQ(port.Open(0, {}), SERIAL_INVALID_PORT);
    EXPECT_EQ(port.Open(81, {}), SERIAL_INVALID_PORT);
    EXPECT_EQ(port.OpenPath(plainFile, {}), SERIAL_INVALID_PORT);
    EXPECT_FALSE(port.IsOpen());

    char buffer[4];
    size_t count = 0;
    DWORD status = 0;
    SerialSettings settings;
    const std::pair<const char*, std::function<int()>> closedOperations[] = {
        {"Write", [&] { return port.Write("x", 1, 10); }},
        {"Read", [&] { return port.Read(buffer, 1, 10, count); }},
        {"ReadChar", [&] { return port.ReadChar(10); }},
        {"ReadLine", [&] { return port.ReadLine(buffer, sizeof(buffer), '\r', 10); }},
        {"BytesAvailable", [&] { return port.BytesAvailable(); }},
        {"PurgeInput", [&] { return port.PurgeInput(); }},
        {"Drain", [&] { return port.Drain(10); }},
        {"SetSettings", [&] { return port.SetSettings({}); }},
        {"GetSettings", [&] { return port.GetSettings(settings); }},
        {"SetRtsCtsFlowControl", [&] { return port.SetRtsCtsFlowControl(TRUE); }},
        {"SetDTR", [&] { return port.SetDTR(TRUE); }},
        {"SendBreak", [&] { return port.SendBreak(10); }},
        {"GetModemStatus", [&] { return port.GetModemStatus(status); }},
    };
    for (const auto& [name, operation] : closedOperations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(operation(), SERIAL_NOT_OPEN);
    }
    EXPECT_EQ(port.Close(), SERIAL_SUCCESS);
}

} // namespace
