// The Handar logger link against tests/sim/handar_sim.py on a pseudo-terminal:
// the line checksum, the 3P's login (its password never shown), the store
// upload with its acknowledgements, repeats and endings, the 555's buffer
// dump with its attempts, a cancel, and loggers that send bad, split,
// overlong or no lines.

#include "comm/CCommHandar.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/XferTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kHandarLinkCom = 75;
constexpr int kHandarPeerCom = 70;
// Two tries, short pauses, a line time-out a loaded machine still meets and
// a prompt time-out of a second and a half.
const std::vector<int> kHandarLinkTiming = {0, 2, 1, 50, 2, 50, 4, 1000, 5, 1500};

// Three lines of store 1 a quarter of an hour apart, one of store 2.
const std::vector<std::string> kHandarStoreArgs = {
    "--line", "1|03/01/09 10:00:00 1.0 2.0 3.0", "--line", "1|03/01/09 10:45:00 4.0 5.0 6.0",
    "--line", "1|03/01/09 11:30:00 7.0 8.0 9.0", "--line", "2|03/01/09 10:00:00 20.5",
};

std::string HandarLineWithSum(const std::string& body)
{
    unsigned sum = 0;
    for (unsigned char c : body)
        sum += c;
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum & 0xFF);
    return body + digits;
}

std::vector<std::string> HandarFileLines(const std::string& path)
{
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

class HandarLinkTest : public ::testing::Test {
protected:
    void Open(std::vector<std::string> args, std::vector<int> timing = kHandarLinkTiming)
    {
        std::string error;
        ASSERT_TRUE(m_sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/handar_sim.py", args, error)) << error;
        // The old scope restores the variable as it found it: it ends first.
        m_port.reset();
        m_port = std::make_unique<CScopedComPort>(kHandarLinkCom, m_sim.PtyPath());
        CCommPortInfo info;
        info.SetPortIndex(kHandarLinkCom - 1);
        info.SetBaudRate(9600);
        ASSERT_TRUE(OpenCommLink(&m_link, &m_chain, info, nullptr));
        m_link.SetCommTiming(timing.data(), static_cast<int>(timing.size()));
        m_link.SetStatusWnd(&m_progress);
    }

    void TearDown() override
    {
        m_link.SetStatusWnd(nullptr);
        m_link.Close();
    }

    // Logs in and uploads store nStore of 2009 into the scratch file.
    BOOL LoginAndUpload(int nStore, std::vector<std::string>& lines)
    {
        if (!m_link.Login("secret"))
            return FALSE;
        const BOOL bResult = m_link.UploadLogDataFile(m_path.c_str(), nStore, CTime(2009, 1, 1, 0, 0, 0),
                                                      CTime(2009, 12, 31, 0, 0, 0), '?');
        lines = HandarFileLines(m_path);
        return bResult;
    }

    CKorvaneTestShell m_shell;
    CTestProgress m_progress;
    xfertest::CScratchFolder m_folder;
    std::string m_path = m_folder.Sub("out") + "/store.raw";
    CSimProcess m_sim;
    std::unique_ptr<CScopedComPort> m_port;
    CCommOption m_chain; // outlives the link that refers to it
    CCommHandar m_link;
};

TEST(HandarChecksum, TheLastTwoDigitsAreTheSumOfTheCharactersBefore)
{
    CKorvaneTestShell shell;
    const std::string good = HandarLineWithSum("03/01/09 10:00:00 1.0 2.0 3.0 ");
    std::string lower = good;
    for (size_t i = lower.size() - 2; i < lower.size(); ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    std::string wrong = good;
    wrong[wrong.size() - 1] = wrong.back() == '0' ? '1' : '0';
    const struct {
        std::string line;
        BOOL expected;
        const char* note;
    } cases[] = {
        {good, TRUE, ""},
        {lower, TRUE, ""},
        {wrong, FALSE, "Fail chksum: calc=0x"},
        {"03/01/09 10:00:00 1.0 zz", FALSE, "Fail chksum"},
        {"AB", FALSE, "Chksum: line too short."},
        {"", FALSE, "Chksum: line too short."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        shell.diag.clear();
        EXPECT_EQ(CCommHandar::VerifyHandarLineChecksum(c.line.c_str()), c.expected);
        EXPECT_TRUE(shell.DiagHas(c.note)) << shell.diag;
    }
}

TEST_F(HandarLinkTest, LoginShowsThePasswordMaskedAndAStoreUploadsWithAcknowledgements)
{
    std::vector<std::string> args = kHandarStoreArgs;
    ASSERT_NO_FATAL_FAILURE(Open(args));
    std::vector<std::string> lines;
    ASSERT_TRUE(LoginAndUpload(1, lines)) << m_shell.diag;
    EXPECT_TRUE(m_sim.HasEvent("LOGIN ok"));
    // The password reached the logger and nowhere else.
    EXPECT_TRUE(m_shell.DiagHas("Send '********' -->recv '4=Bye '")) << m_shell.diag;
    EXPECT_EQ(m_shell.diag.find("secret"), std::string::npos) << m_shell.diag;
    EXPECT_TRUE(m_sim.HasEvent("UPLOAD store=1 start=01/01/09 00:00:00 end=12/31/09 00:00:00"));

    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Store 1  Interval=00:15:00");
    EXPECT_EQ(lines[1], HandarLineWithSum("03/01/09 10:00:00 1.0 2.0 3.0 "));
    EXPECT_EQ(lines[3], HandarLineWithSum("03/01/09 11:30:00 7.0 8.0 9.0 "));
    EXPECT_EQ(m_sim.CountEvents("ACK"), 3);
    EXPECT_EQ(m_sim.CountEvents("RETRY"), 0);

    // The menu is back: the next store goes the same way.
    ASSERT_TRUE(m_link.UploadLogDataFile(m_path.c_str(), 2, CTime(2009, 3, 1, 0, 0, 0), CTime(2009, 3, 2, 0, 0, 0),
                                         '?'));
    lines = HandarFileLines(m_path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], HandarLineWithSum("03/01/09 10:00:00 20.5 "));
}

TEST_F(HandarLinkTest, OnlyTheLinesOfTheTimeWindowCome)
{
    ASSERT_NO_FATAL_FAILURE(Open(kHandarStoreArgs));
    ASSERT_TRUE(m_link.Login("secret"));
    ASSERT_TRUE(m_link.UploadLogDataFile(m_path.c_str(), 1, CTime(2009, 3, 1, 10, 1, 0),
                                         CTime(2009, 3, 1, 11, 0, 0), '?'));
    const std::vector<std::string> lines = HandarFileLines(m_path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 17), "03/01/09 10:45:00");
}

TEST_F(HandarLinkTest, AWrongPasswordOrASilentLoggerFailsTheLogin)
{
    ASSERT_NO_FATAL_FAILURE(Open(kHandarStoreArgs));
    EXPECT_FALSE(m_link.Login("guess"));
    EXPECT_TRUE(m_sim.HasEvent("LOGIN bad"));
    EXPECT_TRUE(m_shell.DiagHas("-->FAIL waiting for '4=Bye '")) << m_shell.diag;
    EXPECT_EQ(m_shell.diag.find("guess"), std::string::npos);

    m_link.Close();
    m_sim.Stop();
    ASSERT_NO_FATAL_FAILURE(Open({"--silent"}));
    EXPECT_FALSE(m_link.Login("secret"));
    EXPECT_TRUE(m_shell.DiagHas("Send ' ' -->FAIL waiting for 'Password?'")) << m_shell.diag;
}

// Lines whose checksum fails are asked again with the repeat character,
// five times in a row at most; what a bad logger sends otherwise is passed
// over, and the upload always ends.
TEST_F(HandarLinkTest, BadLinesAreRepeatedFiveTimesThenTheUploadEnds)
{
    const struct {
        const char* name;
        std::vector<std::string> fault;
        BOOL result;
        size_t dataLines;
        int retries;
        const char* note;
    } cases[] = {
        {"five bad sums, then good", {"--bad-checksum", "5"}, TRUE, 3, 5, "Fail chksum"},
        {"never a good sum", {"--bad-checksum", "-1"}, FALSE, 0, 5, "Fail chksum"},
        {"a line without its sum", {"--no-checksum", "1"}, TRUE, 3, 1, "Fail chksum"},
        {"an overlong line first", {"--overlong"}, TRUE, 3, 0, "***getLine(): Com buffer overflow."},
        {"no menu after the lines", {"--no-menu-after"}, TRUE, 3, 0, "UploadLogDataFile(): timeout recv data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = kHandarStoreArgs;
        args.insert(args.end(), c.fault.begin(), c.fault.end());
        m_link.Close();
        m_sim.Stop();
        m_shell.diag.clear();
        ASSERT_NO_FATAL_FAILURE(Open(args));
        std::vector<std::string> lines;
        EXPECT_EQ(LoginAndUpload(1, lines), c.result) << m_shell.diag;
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.size() - 1, c.dataLines);
        EXPECT_EQ(m_sim.CountEvents("RETRY"), c.retries);
        EXPECT_TRUE(m_shell.DiagHas(c.note)) << m_shell.diag;
    }
}

// A line that comes in two pieces with a pause longer than the line time-out
// is two bad lines, neither written; the upload ends on the time-out with
// the line before kept.
TEST_F(HandarLinkTest, ASplitLineEndsTheUploadWithTheLinesBeforeKept)
{
    std::vector<std::string> args = kHandarStoreArgs;
    args.insert(args.end(), {"--split-line", "2", "--split-pause-ms", "1500"});
    ASSERT_NO_FATAL_FAILURE(Open(args, {0, 2, 1, 50, 2, 50, 4, 500, 5, 1500}));
    std::vector<std::string> lines;
    EXPECT_TRUE(LoginAndUpload(1, lines)) << m_shell.diag;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 17), "03/01/09 10:00:00");
    EXPECT_TRUE(m_shell.DiagHas("UploadLogDataFile(): timeout recv data.")) << m_shell.diag;
}

TEST_F(HandarLinkTest, ACancelEndsTheUploadAsFailed)
{
    ASSERT_NO_FATAL_FAILURE(Open(kHandarStoreArgs));
    ASSERT_TRUE(m_link.Login("secret"));
    m_progress.pressWhen = [this] { return m_sim.HasEvent("ACK"); };
    EXPECT_FALSE(m_link.UploadLogDataFile(m_path.c_str(), 1, CTime(2009, 1, 1, 0, 0, 0),
                                          CTime(2009, 12, 31, 0, 0, 0), '?'));
    EXPECT_TRUE(m_shell.StatusHas("User cancelled.")) << ::testing::PrintToString(m_shell.statuses);
    EXPECT_LT(m_sim.CountEvents("ACK"), 3);
}

TEST_F(HandarLinkTest, TheBufferCommandBringsEveryLine)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--model", "555", "--command", "DUMP", "--buffer", "03/01/2009 10:00:00 1.5 2.5",
                                  "--buffer", "03/01/2009 10:15:00 1.6 2.6"}));
    m_link.SetBufDataCmd("DUMP");
    ASSERT_TRUE(m_link.UploadBufDataFile(m_path.c_str())) << m_shell.diag;
    EXPECT_EQ(HandarFileLines(m_path),
              (std::vector<std::string>{"03/01/2009 10:00:00 1.5 2.5", "03/01/2009 10:15:00 1.6 2.6"}));
    EXPECT_EQ(m_sim.CountEvents("BUFFER DUMP"), 1);
    EXPECT_TRUE(m_shell.DiagHas("Sending Cmd 'DUMP'...")) << m_shell.diag;
    EXPECT_FALSE(m_shell.DiagHas("Retry!"));
}

TEST_F(HandarLinkTest, ASilentBufferIsAskedOnceMoreThenFails)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--model", "555", "--silent"}, {0, 2, 1, 50, 2, 50, 4, 300, 5, 300}));
    EXPECT_FALSE(m_link.UploadBufDataFile(m_path.c_str()));
    EXPECT_TRUE(m_shell.DiagHas("Retry!")) << m_shell.diag;
    EXPECT_TRUE(m_shell.DiagHas("UploadBufDataFile(): timeout recv data.")) << m_shell.diag;
    EXPECT_TRUE(HandarFileLines(m_path).empty());
}

TEST(HandarFile, AFileThatCannotBeMadeFailsBothUploads)
{
    CKorvaneTestShell shell;
    CCommHandar link;
    EXPECT_FALSE(link.UploadBufDataFile("/nonexistent-folder/buf.txt"));
    EXPECT_TRUE(shell.DiagHas("CCommHandar::UploadBufDataFile(): Unable toopen data file '/nonexistent-folder/buf.txt'"))
        << shell.diag;
    EXPECT_FALSE(link.UploadLogDataFile("/nonexistent-folder/s.raw", 1, CTime(2009, 1, 1, 0, 0, 0),
                                        CTime(2009, 1, 2, 0, 0, 0), '?'));
    EXPECT_TRUE(shell.DiagHas("CCommHandar::UploadLogDataFile(): Unable toopen data file")) << shell.diag;
}

// A logger that already shows its prompt gets only the password and CR.
TEST(HandarPeer, APromptAlreadyWaitingTakesOnlyThePassword)
{
    CKorvaneTestShell shell;
    CPtyPair pair;
    CPtyPeer peer;
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    ASSERT_TRUE(peer.Open(pair.EndB(), error)) << error;
    CScopedComPort com(kHandarPeerCom, pair.EndA());
    CCommHandar link;
    CCommPortInfo info;
    info.SetPortIndex(kHandarPeerCom - 1);
    link.CopyPortInfo(info);
    ASSERT_EQ(link.Open(), 1);
    const int timing[] = {4, 500, 5, 1500};
    link.SetCommTiming(timing, 4);
    ASSERT_TRUE(peer.Write("\r\nPassword?"));
    EXPECT_FALSE(link.Login("pw")); // no menu follows here
    EXPECT_EQ(peer.Read(16, 500), "pw\r");
    link.Close();
}

} // namespace
