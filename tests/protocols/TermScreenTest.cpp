// A terminal's text, its key queue and its receiver, the bytes coming over
// a pseudo-terminal: what the window shows is checked against pyte (a VT100
// emulator) fed the same bytes, where the window and a VT100 agree; a real
// gkermit's Send-Init starts a Kermit reception; a device that sends
// without end leaves the window bounded and every pass short.

#include "comm/CCommBase.h"
#include "comm/CCommPortInfo.h"
#include "protocols/CTermKeyQueue.h"
#include "protocols/CTermReceiver.h"
#include "protocols/CTermScreen.h"
#include "protocols/SondeMenuClick.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/support/SystemPython.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace xfertest;

namespace {

constexpr int kTermComNumber = 63;
constexpr int kWaitMs = 20000;

using Clock = std::chrono::steady_clock;

TEST(TermKeyQueueTest, HoldsFifteenKeysInOrderAndRefusesTheSixteenth)
{
    CTermKeyQueue queue;
    EXPECT_EQ(queue.PopKey(), 0);
    // Around the ring twice, so the indexes wrap.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 15; ++i)
            ASSERT_EQ(queue.PushKey(static_cast<char>('a' + i)), 1) << i;
        EXPECT_EQ(queue.PushKey('z'), 0);
        for (int i = 0; i < 15; ++i)
            ASSERT_EQ(queue.PopKey(), static_cast<char>('a' + i)) << i;
        EXPECT_EQ(queue.PopKey(), 0);
        EXPECT_EQ(queue.PushKey('x'), 1);
        EXPECT_EQ(queue.PopKey(), 'x');
    }
    // A string stops at the first key that does not fit, keeping those before.
    EXPECT_EQ(queue.PushString("0123456789"), 1);
    EXPECT_EQ(queue.PushString("ABCDEFGH"), 0);
    std::string kept;
    for (char ch = queue.PopKey(); ch != 0; ch = queue.PopKey())
        kept.push_back(ch);
    EXPECT_EQ(kept, "0123456789ABCDE");
}

// The window's own rules, where it differs from a VT100 on purpose.
TEST(TermScreenTest, CarriageReturnsAndLeadingBackspacesRewriteTheWindow)
{
    struct Case {
        const char* what;
        std::vector<std::string> appends;
        std::string text;
    } const cases[] = {
        {"a line rewritten after CR holds its new character alone", {"12345\rX"}, "X"},
        {"only the last line starts over", {"AB\r\n12345\rX"}, "AB\r\nX"},
        {"CR LF is a line end", {"AB\r\n"}, "AB\r\n"},
        {"backspaces inside a text take the character before them", {"ABC\b\bD"}, "AD"},
        {"backspaces at the start take from the window", {"ABCD", "\b\bX"}, "ABX"},
        {"more backspaces than the window holds empty it", {"AB", "\b\b\b\bX"}, "X"},
        {"a CR at the end waits for its next character", {"AB\r"}, "AB\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTermScreen screen;
        for (const std::string& text : c.appends)
            screen.AppendText(text);
        EXPECT_EQ(screen.GetText(), c.text);
    }
}

TEST(TermScreenTest, AFullWindowLosesItsOldestText)
{
    CTermScreen screen;
    const std::string line = std::string(62, 'x') + "\r\n";
    std::string all;
    while (all.size() < CTermScreen::kTrimAt) {
        screen.AppendText(line);
        all += line;
    }
    EXPECT_EQ(screen.GetText(), all);
    screen.AppendText("tail");
    EXPECT_EQ(screen.GetText(), all.substr(CTermScreen::kTrimBy) + "tail");
}

// The window the receiver writes to: a screen, the bytes captured, the
// Kermit receptions it was asked for.
class CRecordingClient : public CTermRxClient {
public:
    explicit CRecordingClient(CCommBase& comm) : m_comm(comm) {}

    int FilterRxChar(char, int*) override { return 0; }
    void CaptureByte(BYTE byte) override { captured.push_back(static_cast<char>(byte)); }
    void AppendText(const std::string& text) override { screen.AppendText(text); }
    void ClearScreen() override { screen.Clear(); }
    void ReceiveKermitFile() override
    {
        ++kermitStarts;
        if (receiveKermit)
            kermitResults.push_back(m_comm.KermitRecvFile(0, nullptr));
    }

    CTermScreen screen;
    std::string captured;
    int kermitStarts = 0;
    bool receiveKermit = false;
    std::vector<int> kermitResults;

private:
    CCommBase& m_comm;
};

class TermReceiverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        m_com = std::make_unique<CScopedComPort>(kTermComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kTermComNumber - 1);
        info.SetBaudRate(115200);
        m_comm.CopyPortInfo(info);
        ASSERT_EQ(m_comm.Open(), 1);
        ASSERT_TRUE(m_device.Open(m_pair.EndB(), error)) << error;
    }

    void TearDown() override { m_comm.Close(); }

    // Runs passes until the receiver has taken nBytes in all.
    bool ReceiveUntil(CTermReceiver& receiver, CRecordingClient& client, size_t nBytes)
    {
        const auto limit = Clock::now() + std::chrono::milliseconds(kWaitMs);
        while (client.captured.size() < nBytes) {
            if (Clock::now() > limit)
                return false;
            receiver.ProcessRx(&m_comm);
        }
        return true;
    }

    // Each chunk is sent once the receiver took the one before, so that the
    // chunks reach the window in separate passes.
    std::string Show(const std::vector<std::string>& chunks)
    {
        CRecordingClient client(m_comm);
        CTermReceiver receiver(client);
        size_t nSent = 0;
        for (const std::string& chunk : chunks) {
            EXPECT_TRUE(m_device.Write(chunk));
            nSent += chunk.size();
            EXPECT_TRUE(ReceiveUntil(receiver, client, nSent));
        }
        return client.screen.GetText();
    }

    CCommTestShell m_shell;
    CScratchFolder m_folder;
    CPtyPair m_pair;
    std::unique_ptr<CScopedComPort> m_com;
    CCommBase m_comm;
    CPtyPeer m_device;
};

// The window's lines: CR LF ends a line; blanks at line ends and empty
// lines at the end do not show.
std::string LinesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            lines.push_back(line);
            line.clear();
            ++i;
        } else if (text[i] == '\n') {
            // A line feed without its CR is no line end in the window.
            line += "<LF>";
        } else if (text[i] != '\r') {
            line.push_back(text[i]);
        }
    }
    lines.push_back(line);
    std::string joined;
    for (std::string& each : lines) {
        while (!each.empty() && each.back() == ' ')
            each.pop_back();
    }
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    for (size_t i = 0; i < lines.size(); ++i)
        joined += (i == 0 ? "" : "\n") + lines[i];
    return joined;
}

std::string PyteScreen(const std::string& folder, const std::string& bytes)
{
    const std::string path = folder + "/screen.bin";
    WriteFile(path, bytes);
    const std::string command =
        testpython::Command() + " " QUORIX_SOURCE_DIR "/tests/sim/pyte_screen.py " + path;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return "<pyte did not start>";
    std::string out;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        out.append(buffer, n);
    if (::pclose(pipe) != 0)
        return "<pyte failed>";
    return out;
}

TEST_F(TermReceiverTest, TheWindowShowsWhatAVT100Shows)
{
    const std::string longLine(300, 'L');
    struct Case {
        const char* what;
        std::vector<std::string> chunks;
    } const cases[] = {
        {"CR LF line ends", {"AB\r\nCD\r\n", "EF"}},
        {"a lone line feed", {"AB\nCD"}},
        {"CR and LF in separate reads", {"AB\r", "\nCD"}},
        {"a line rewritten whole after CR", {"ABC\rXYZ\r\n"}},
        {"a line longer than the line buffer", {longLine + "\r\nend"}},
        {"erasing echo: backspace, blank, backspace", {"ABC\b \b\b \bX\r\n"}},
        {"an erasing echo in a later read", {"menu> 12", "\b \b", "3\r\n"}},
        {"home and erase the screen", {"old\r\nlines\r\nhalf\x1b[1;1H\x1b[2JHello\r\nWorld"}},
        {"the clear sequences split across reads", {"old\r\n\x1b[1;", "1H\x1b", "[2JNew"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string all;
        for (const std::string& chunk : c.chunks)
            all += chunk;
        const std::string shown = LinesOf(Show(c.chunks));
        EXPECT_EQ(shown, PyteScreen(m_folder.Path(), all));
    }
}

TEST_F(TermReceiverTest, OnlyAKermitSendInitHeaderStartsAReception)
{
    struct Case {
        const char* what;
        std::string bytes;
        int nStarts;
        std::string shown;
    } const cases[] = {
        // 35 - 32 = 3: too short for a Send-Init, so the S is text.
        {"length character 35", std::string("\x01# S") + "\r\n", 0, "\x01# S\r\n"},
        {"length character 64", std::string("\x01@ S"), 1, "\x01@ "},
        {"length character 95 (63)", std::string("\x01_ S"), 1, "\x01_ "},
        {"length character 96 (64)", std::string("\x01` S"), 0, "\x01` S"},
        {"a packet other than number 0", std::string("\x01@!S"), 0, "\x01@!S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingClient client(m_comm);
        CTermReceiver receiver(client);
        ASSERT_TRUE(m_device.Write(c.bytes));
        ASSERT_TRUE(ReceiveUntil(receiver, client, c.bytes.size()));
        EXPECT_EQ(client.kermitStarts, c.nStarts);
        EXPECT_EQ(client.screen.GetText(), c.shown);
    }
}

TEST_F(TermReceiverTest, AFileSentByGkermitIsReceived)
{
    const std::string theirs = m_folder.Sub("theirs");
    const std::string ours = m_folder.Sub("ours");
    const std::string content = RandomBytes(20 * 1024 + 7, 81);
    WriteFile(theirs + "/sonde.dat", content);
    CScopedCurrentFolder current(ours);
    CPeerProcess sender;
    std::string error;
    ASSERT_TRUE(sender.StartOnTty({"gkermit", "-q", "-i", "-s", "sonde.dat"}, m_pair.EndB(), theirs, error)) << error;

    CRecordingClient client(m_comm);
    client.receiveKermit = true;
    CTermReceiver receiver(client);
    const auto limit = Clock::now() + std::chrono::milliseconds(kWaitMs);
    while (client.kermitStarts == 0 && Clock::now() < limit)
        receiver.ProcessRx(&m_comm);
    ASSERT_EQ(client.kermitStarts, 1) << sender.Log();
    ASSERT_EQ(client.kermitResults.size(), 1U);
    EXPECT_EQ(client.kermitResults.front(), 1) << m_shell.diag << sender.Log();
    EXPECT_EQ(sender.Wait(kWaitMs), 0) << sender.Log();
    EXPECT_TRUE(SameBytes(ReadFile(ours + "/SONDE.DAT"), content));
    // The header that started it is not shown as text.
    EXPECT_EQ(client.screen.GetText().find('S'), std::string::npos) << client.screen.GetText();
}

TEST_F(TermReceiverTest, AFloodingDeviceKeepsTheWindowBoundedAndEachPassShort)
{
    CPeerProcess flood;
    std::string error;
    ASSERT_TRUE(flood.StartOnTty({"yes", "0123456789 flooding terminal line"}, m_pair.EndB(), m_folder.Path(), error))
        << error;
    CRecordingClient client(m_comm);
    CTermReceiver receiver(client);
    // Far more than the window keeps; the client forgets its capture after
    // each pass so that only the window could grow.
    const size_t nTarget = 1024 * 1024;
    size_t nReceived = 0;
    auto longest = Clock::duration::zero();
    const auto limit = Clock::now() + std::chrono::seconds(120);
    while (nReceived < nTarget && Clock::now() < limit) {
        const auto start = Clock::now();
        EXPECT_EQ(receiver.ProcessRx(&m_comm), 1);
        longest = std::max(longest, Clock::now() - start);
        ASSERT_LT(client.screen.GetText().size(), CTermScreen::kTrimAt + CTermReceiver::kLineBufferSize);
        nReceived += client.captured.size();
        client.captured.clear();
    }
    EXPECT_GE(nReceived, nTarget);
    flood.Kill();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(longest).count(), 2000);
    EXPECT_TRUE(client.screen.GetText().find("flooding terminal line\r\n") != std::string::npos);
}

} // namespace

namespace {

TEST(SondeMenuClickTest, AClickPicksTheEntryItLandsOn)
{
    const std::string menu = "------------main------------\r\n"
                             "1-Run             2-Calibrate\r\n"
                             "3-File            A-Status   \r\n"
                             "Select option (0 for previous menu): \r\n"
                             "Erase all files (Y/N)?\r\n"
                             "\r\n";
    // The position of a word in the line that starts with lineStart.
    auto at = [&](const std::string& lineStart, const std::string& word, long nOffset = 0) {
        return static_cast<long>(menu.find(word, menu.find(lineStart))) + nOffset;
    };
    struct Case {
        const char* what;
        long nPosition;
        char key;
    } const cases[] = {
        {"on the word after 2-", at("1-Run", "Calibrate", 4), '2'},
        {"on the key itself", at("1-Run", "2-"), '2'},
        {"on the dash", at("1-Run", "2-", 1), '2'},
        {"on the first entry's name", at("1-Run", "Run", 2), '1'},
        {"a letter key", at("3-File", "Status", 3), 'A'},
        {"on a blank after a blank", at("1-Run", "Run", 6), 0},
        {"past the line's end, pulled back onto its text", at("3-File", "Status", 9), 'A'},
        {"on the separator line", at("------------main", "main"), 0},
        {"anywhere on the line that offers going back", at("Select", "option"), '0'},
        {"on Y of a yes/no question", at("Erase", "Y/N"), 'Y'},
        {"on N of a yes/no question", at("Erase", "N)"), 'N'},
        {"elsewhere on a yes/no question", at("Erase", "files"), 0},
        {"on an empty line", static_cast<long>(menu.size()) - 2, 0},
        {"outside the text", static_cast<long>(menu.size()) + 3, 0},
        {"before the text", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SondeMenuKeyAt(menu, c.nPosition), c.key);
    }
}

} // namespace
