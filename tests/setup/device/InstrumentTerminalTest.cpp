// The sonde pages' pass-through terminal: the screen's text handling and
// key queue, and the link over a real pseudo-terminal pair, with G-Kermit
// sending a file that the terminal receives into the temporary folder.

#include "comm/CCommBase.h"
#include "setup/device/CTerminalLink.h"
#include "setup/device/CTerminalStatic.h"
#include "tests/comm/CommTestShell.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kInstrTermComNumber = 74;

std::string InstrTermRow(const CTerminalStatic& term, int nRow)
{
    return term.GetRow(nRow).GetStdString();
}

std::string InstrTermPadded(const std::string& text)
{
    std::string row = text;
    row.resize(CTerminalStatic::kColumns, ' ');
    return row;
}

} // namespace

TEST(TerminalScreenTest, WritesWrapsScrollsAndMovesTheCursor)
{
    struct Case {
        const char* name;
        std::string text;
        int nRow;
        std::string expectedRow;
        int nCursorRow;
        int nCursorColumn;
    };
    const std::string hundred(100, 'x');
    const std::vector<Case> cases = {
        {"a 100-character line fills a row and goes on", hundred, 0, std::string(79, 'x'), 1, 21},
        {"backspace at column 0 does nothing", "\bab\b\bc", 0, InstrTermPadded("cb"), 0, 1},
        {"carriage return goes to column 0", "abc\rX", 0, InstrTermPadded("Xbc"), 0, 1},
        // A line feed keeps the column: "next" starts under the end of "last".
        {"a line feed on row 23 scrolls up", std::string(23, '\n') + "last\nnext", 22, InstrTermPadded("last"), 23,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTerminalStatic term;
        term.WriteText(c.text.data(), static_cast<int>(c.text.size()));
        EXPECT_EQ(InstrTermRow(term, c.nRow), c.expectedRow);
        EXPECT_EQ(term.GetCursorRow(), c.nCursorRow);
        EXPECT_EQ(term.GetCursorColumn(), c.nCursorColumn);
    }
}

TEST(TerminalScreenTest, KeyQueueHoldsFifteenKeysInOrder)
{
    CTerminalStatic term;
    for (int i = 0; i < 16; ++i)
        term.OnChar(static_cast<UINT>('a' + i));
    std::string keys;
    for (BYTE key = term.GetKey(); key != 0; key = term.GetKey())
        keys += static_cast<char>(key);
    EXPECT_EQ(keys, "abcdefghijklmno");
    // The queue works on after it wrapped round.
    term.OnChar(0x141);
    EXPECT_EQ(term.GetKey(), 0x41);
    EXPECT_EQ(term.GetKey(), 0);
}

class TerminalLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        m_com = std::make_unique<CScopedComPort>(kInstrTermComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kInstrTermComNumber - 1);
        info.SetBaudRate(115200);
        m_comm.CopyPortInfo(info);
        ASSERT_EQ(m_comm.Open(), 1);
        ASSERT_EQ(m_link.Attach(&m_comm, &m_term), 1);
    }

    void TearDown() override
    {
        m_link.Detach();
        m_comm.Close();
    }

    // What the device sends, read by one receive pass.
    void Receive(const std::string& bytes)
    {
        CPtyPeer peer;
        std::string error;
        ASSERT_TRUE(peer.Open(m_pair.EndB(), error)) << error;
        ASSERT_TRUE(peer.Write(bytes));
        m_link.ReceiveText();
    }

    CCommTestShell m_shell;
    CPtyPair m_pair;
    std::unique_ptr<CScopedComPort> m_com;
    CCommBase m_comm;
    CTerminalStatic m_term;
    CTerminalLink m_link;
};

TEST_F(TerminalLinkTest, ClearsOnTheSequencesAndShowsLookAlikes)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::string row0;
    };
    const std::vector<Case> cases = {
        {"clear screen", "old text\33[2Jnew", "new"},
        {"cursor home", "old text\33[1;1Hnew", "new"},
        {"no escape: shown as text", "[2J", "[2J"},
        {"an S after SOH # blank is text", "\x01# S", "\x01# S"},
        {"an S alone is text", "S", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_term.ClearScreen();
        Receive(c.bytes);
        EXPECT_EQ(InstrTermRow(m_term, 0), InstrTermPadded(c.row0));
    }
}

TEST_F(TerminalLinkTest, SendsQueuedKeysToTheDevice)
{
    CPtyPeer peer;
    std::string error;
    ASSERT_TRUE(peer.Open(m_pair.EndB(), error)) << error;
    for (char c : std::string("dir\r"))
        m_term.OnChar(static_cast<UINT>(c));
    m_link.SendKeys();
    EXPECT_EQ(peer.Read(4, 5000), "dir\r");
}

TEST_F(TerminalLinkTest, ReceivesAKermitFileUnderAPlainNameInTheTemporaryFolder)
{
    xfertest::CScratchFolder folder;
    const std::string temp = folder.Sub("temp");
    const std::string theirs = folder.Sub("theirs");
    const char* oldTmp = std::getenv("TMPDIR");
    const std::string savedTmp = oldTmp != nullptr ? oldTmp : "";
    setenv("TMPDIR", temp.c_str(), 1);
    const std::string content = xfertest::RandomBytes(20 * 1024 + 3, 7);
    xfertest::WriteFile(theirs + "/site.dat", content);
    xfertest::CPeerProcess sender;
    std::string error;
    // The device names a path that climbs out of any folder: only its plain
    // name is kept.
    ASSERT_TRUE(sender.StartOnTty({"gkermit", "-q", "-i", "-s", "site.dat", "-a", "../../up/SITE.DAT"},
                                  m_pair.EndB(), theirs, error))
        << error;
    const std::string received = temp + "/SITE.DAT";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The receive runs inside one pass, from the Send-Init to the end.
    while (!std::filesystem::exists(received) && std::chrono::steady_clock::now() < deadline)
        m_link.ReceiveText();
    EXPECT_GE(sender.Wait(10000), 0);
    if (oldTmp != nullptr)
        setenv("TMPDIR", savedTmp.c_str(), 1);
    else
        unsetenv("TMPDIR");
    ASSERT_TRUE(std::filesystem::exists(received));
    EXPECT_EQ(xfertest::ReadFile(received), content);
    EXPECT_FALSE(std::filesystem::exists(temp + "/../../up/SITE.DAT"));
    EXPECT_EQ(0, std::system(("cmp -s '" + received + "' '" + theirs + "/site.dat'").c_str()));
}
