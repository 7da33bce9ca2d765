// The remote-access port's line reader and pass-through, on pseudo-terminal
// pairs with a plain terminal at the far end.

#include "comm/CCommQuorix.h"
#include "tests/comm/CommTestShell.h"
#include "tests/sim/PtyPair.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRemoteCom = 71;
constexpr int kPassCom = 72;
constexpr int kDeadlineMs = 10000;

void PointAt(CCommPortInfo& info, int nComNumber)
{
    info.SetPortIndex(nComNumber - 1);
    info.SetBaudRate(9600);
}

class CommQuorixTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_remotePair.Start(error)) << error;
        m_remoteCom = std::make_unique<CScopedComPort>(kRemoteCom, m_remotePair.EndA());
        ASSERT_TRUE(m_remotePeer.Open(m_remotePair.EndB(), error)) << error;
        PointAt(m_port.GetPortInfo(), kRemoteCom);
        ASSERT_EQ(m_port.Open(), 1);
    }

    // Reads command codes until count commands came or the deadline passed;
    // the bytes may arrive in pieces.
    std::vector<int> ReadCommands(size_t count)
    {
        std::vector<int> codes;
        auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
        while (codes.size() < count && std::chrono::steady_clock::now() < limit) {
            const size_t before = m_shell.diag.size();
            const int nCode = m_port.ReadCommand();
            if (nCode != 0 || m_shell.diag.size() != before)
                codes.push_back(nCode);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return codes;
    }

    CCommTestShell m_shell;
    CPtyPair m_remotePair;
    std::unique_ptr<CScopedComPort> m_remoteCom;
    CPtyPeer m_remotePeer;
    CCommQuorix m_port;
};

TEST_F(CommQuorixTest, LinesAreMatchedByTheirFirstKeywordAfterUpperCasing)
{
    const struct {
        std::string line;
        int nCode;
    } cases[] = {
        {"ID", CCommQuorix::CMD_ID},
        {"id", CCommQuorix::CMD_ID},
        {"IDENTIFY", CCommQuorix::CMD_ID},
        {"data", CCommQuorix::CMD_DATA},
        {"Report now", CCommQuorix::CMD_REPORT},
        {"OPEN", CCommQuorix::CMD_OPEN},
        {"CLOSE", CCommQuorix::CMD_CLOSE},
        {"UPLOADALLSENTEXFILE", CCommQuorix::CMD_UPLOAD_ALL_SENTEX},
        {"DETETEALLSENTEXFILE", CCommQuorix::CMD_DELETE_ALL_SENTEX},
        {"DELETEALLSENTEXFILE", CCommQuorix::CMD_NONE},
        {"UPLOADSENTEXASCFILE", CCommQuorix::CMD_UPLOAD_SENTEX_ASC},
        {"DELETESENTEASCXFILE", CCommQuorix::CMD_DELETE_SENTEX_ASC},
        {"UPLOADSENTEXIDXFILE", CCommQuorix::CMD_UPLOAD_SENTEX_IDX},
        {"DELETESENTEIDXXFILE", CCommQuorix::CMD_DELETE_SENTEX_IDX},
        {"UPLOADSENTEXLOGFILE", CCommQuorix::CMD_UPLOAD_SENTEX_LOG},
        {"DELETESENTELOGXFILE", CCommQuorix::CMD_DELETE_SENTEX_LOG},
        {"uploaddorevorrqlsumfile", CCommQuorix::CMD_UPLOAD_DOREVOR},
        {"HELPME", CCommQuorix::CMD_HELP},
        {" ID", CCommQuorix::CMD_NONE},
        {"I", CCommQuorix::CMD_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(m_remotePeer.Write(c.line + "\r"));
        EXPECT_EQ(ReadCommands(1), std::vector<int>{c.nCode});
        EXPECT_TRUE(m_shell.DiagHas(c.line + "\r\n")) << m_shell.diag;
    }
}

TEST_F(CommQuorixTest, LineFeedsAndNulBytesAreDroppedAndAnEmptyLineIsShown)
{
    ASSERT_TRUE(m_remotePeer.Write(std::string("\r\nI\0D\n\r", 7)));
    EXPECT_EQ(ReadCommands(2), (std::vector<int>{CCommQuorix::CMD_NONE, CCommQuorix::CMD_ID}));
    EXPECT_EQ(m_shell.diag, "<empty>\r\nID\r\n");
}

TEST_F(CommQuorixTest, OneLineIsTakenPerReadAndTheNextWaitsInThePort)
{
    ASSERT_TRUE(m_remotePeer.Write("DATA\rHELP\rCLOSE\r"));
    EXPECT_EQ(ReadCommands(3),
              (std::vector<int>{CCommQuorix::CMD_DATA, CCommQuorix::CMD_HELP, CCommQuorix::CMD_CLOSE}));
    EXPECT_EQ(m_port.ReadCommand(), CCommQuorix::CMD_NONE);
}

TEST_F(CommQuorixTest, AnOverlongLineIsDroppedWholeAndTheNextLineIsRead)
{
    const int nMax = CCommQuorix::kLineBufferSize - 1;
    const struct {
        std::string line;
        int nCode;
    } cases[] = {
        {"ID" + std::string(nMax - 2, 'x'), CCommQuorix::CMD_ID},
        {"ID" + std::string(nMax - 1, 'x'), CCommQuorix::CMD_NONE},
        {"HELP" + std::string(3 * nMax, 'x'), CCommQuorix::CMD_NONE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.size());
        m_shell.diag.clear();
        ASSERT_TRUE(m_remotePeer.Write(c.line + "\rDATA\r"));
        EXPECT_EQ(ReadCommands(2), (std::vector<int>{c.nCode, CCommQuorix::CMD_DATA}));
        const bool bDropped = c.nCode == CCommQuorix::CMD_NONE;
        EXPECT_EQ(m_shell.DiagHas("command line longer than 2510 characters dropped"), bDropped) << m_shell.diag;
        EXPECT_TRUE(m_port.GetPendingLine().empty());
    }
}

TEST_F(CommQuorixTest, PassThroughCarriesBytesBothWaysUnchanged)
{
    CPtyPair passPair;
    std::string error;
    ASSERT_TRUE(passPair.Start(error)) << error;
    CScopedComPort passCom(kPassCom, passPair.EndA());
    CPtyPeer passPeer;
    ASSERT_TRUE(passPeer.Open(passPair.EndB(), error)) << error;

    EXPECT_EQ(m_port.PumpPassThrough(), 0);
    CCommPortInfo passPort;
    PointAt(passPort, kPassCom);
    ASSERT_EQ(m_port.StartPassThrough(passPort), 1);
    EXPECT_TRUE(m_shell.DiagHas("Successfully opened pass through port."));
    EXPECT_TRUE(m_port.IsPassThroughOpen());

    const std::string toInstrument("ID\r\0\xff\n", 6);
    const std::string toRemote("OK\x01\x80\r\n", 6);
    ASSERT_TRUE(m_remotePeer.Write(toInstrument));
    ASSERT_TRUE(passPeer.Write(toRemote));
    std::string atInstrument;
    std::string atRemote;
    auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
    while ((atInstrument.size() < toInstrument.size() || atRemote.size() < toRemote.size()) &&
           std::chrono::steady_clock::now() < limit) {
        EXPECT_EQ(m_port.PumpPassThrough(), 1);
        atInstrument += passPeer.Read(toInstrument.size() - atInstrument.size(), 10);
        atRemote += m_remotePeer.Read(toRemote.size() - atRemote.size(), 10);
    }
    EXPECT_EQ(atInstrument, toInstrument);
    EXPECT_EQ(atRemote, toRemote);
    EXPECT_EQ(m_shell.diag.find("ID\r\n"), std::string::npos) << "a passed line is no command";

    m_port.StopPassThrough();
    EXPECT_FALSE(m_port.IsPassThroughOpen());
    EXPECT_EQ(m_port.PumpPassThrough(), 0);
}

TEST_F(CommQuorixTest, APassThroughPortThatDoesNotOpenIsReported)
{
    CScopedComPort nowhere(kPassCom, "/nonexistent/tty-of-nothing");
    CCommPortInfo passPort;
    PointAt(passPort, kPassCom);
    EXPECT_EQ(m_port.StartPassThrough(passPort), 0);
    EXPECT_TRUE(m_shell.DiagHas("Fail to open pass through port."));
    EXPECT_FALSE(m_port.IsPassThroughOpen());
}

} // namespace

// What the client links send: the keyword of each command code, from the
// same table the port matches lines against, so every keyword a client
// sends is read back as its own code.
TEST(RemoteCommandLookup, EachCodeGivesTheKeywordThePortReadsBack)
{
    const struct {
        int nKey;
        const char* keyword;
    } cases[] = {
        {-1, nullptr},
        {0, nullptr},
        {1, "ID"},
        {2, nullptr},
        {3, "DATA"},
        {4, "REPORT"},
        {5, "OPEN"},
        {6, "CLOSE"},
        {7, "UPLOADALLSENTEXFILE"},
        {8, "DELETESENTEASCXFILE"},
        {9, "UPLOADSENTEXASCFILE"},
        {10, "DETETEALLSENTEXFILE"},
        {11, "UPLOADSENTEXIDXFILE"},
        {12, "DELETESENTEIDXXFILE"},
        {13, "UPLOADSENTEXLOGFILE"},
        {14, "DELETESENTELOGXFILE"},
        {15, "UPLOADDOREVORRQLSUMFILE"},
        {16, "HELP"},
        {17, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nKey);
        const LPCTSTR keyword = LookupRemoteCommand(c.nKey);
        if (c.keyword == nullptr) {
            EXPECT_EQ(keyword, nullptr);
            continue;
        }
        ASSERT_NE(keyword, nullptr);
        EXPECT_STREQ(keyword, c.keyword);
        EXPECT_EQ(CCommQuorix::MatchKeyword(keyword), c.nKey);
    }
}
