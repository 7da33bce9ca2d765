// The sonde link base on one end of a pty pair, the test playing the sonde
// on the other: line ends in every pairing, the prompt wait, the echo of
// received text to the diagnostic output, a cancel, and the menu operations
// of a sonde that does not answer.

#include "comm/CCommSonde.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr int kSondeLinkComNumber = 68;
constexpr DWORD kLineMs = 300;

class SondeLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
        m_com = std::make_unique<CScopedComPort>(kSondeLinkComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(kSondeLinkComNumber - 1);
        m_sonde.CopyPortInfo(info);
        ASSERT_EQ(m_sonde.Open(), 1);
        m_sonde.SetStatusWnd(&m_progress);
    }

    void TearDown() override
    {
        m_sonde.SetStatusWnd(nullptr);
        m_sonde.Close();
    }

    std::vector<std::string> ReadLines(int nCount)
    {
        std::vector<std::string> lines;
        for (int i = 0; i < nCount; ++i) {
            const char* line = m_sonde.getLine(kLineMs, TRUE);
            if (line == nullptr)
                break;
            lines.emplace_back(line);
            m_sonde.ResetLine();
        }
        return lines;
    }

    CKorvaneTestShell m_shell;
    CTestProgress m_progress;
    CPtyPair m_pair;
    CPtyPeer m_peer;
    std::unique_ptr<CScopedComPort> m_com;
    CCommSonde m_sonde;
};

TEST_F(SondeLinkTest, AnyLineEndEndsOneLineAndItsPartnerIsSwallowed)
{
    struct Case {
        const char* name;
        std::vector<std::string> chunks; // written with a pause between
        std::vector<std::string> lines;
    } const cases[] = {
        {"CR LF", {"one\r\ntwo\r\n"}, {"one", "two"}},
        {"LF CR", {"one\n\rtwo\n\r"}, {"one", "two"}},
        {"bare CR and LF", {"one\rtwo\nthree\r"}, {"one", "two", "three"}},
        {"an empty line between", {"one\r\n\r\ntwo\r\n"}, {"one", "", "two"}},
        {"the LF arrives later", {"one\r", "\ntwo\r\n"}, {"one", "two"}},
        {"CR CR is two line ends", {"one\r\rtwo\r"}, {"one", "", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_sonde.ClearRxBuffer();
        std::vector<std::string> lines;
        for (const std::string& chunk : c.chunks) {
            ASSERT_TRUE(m_peer.Write(chunk));
            // Read what this chunk completes before the next one comes.
            const char* line = nullptr;
            while ((line = m_sonde.getLine(kLineMs, TRUE)) != nullptr && m_sonde.GetLineLength() == 0) {
                lines.emplace_back(line);
            }
            m_sonde.ResetLine();
        }
        EXPECT_EQ(c.lines, lines);
    }
}

TEST_F(SondeLinkTest, PromptWaitMatchesTheEndOfTheReceivedText)
{
    ASSERT_TRUE(m_peer.Write("status 8\r\n1\r\nOK\r\n# "));
    EXPECT_TRUE(m_sonde.WaitForString("# ", kLineMs));
    ASSERT_TRUE(m_peer.Write("no prompt here\r\n"));
    EXPECT_FALSE(m_sonde.WaitForString("# ", kLineMs));
    // A prompt split across writes still ends the history.
    ASSERT_TRUE(m_peer.Write("ng proc"));
    ASSERT_TRUE(m_peer.Write("edure..."));
    EXPECT_TRUE(m_sonde.WaitForString("ng procedure...", kLineMs));
}

TEST_F(SondeLinkTest, ReceivedTextIsEchoedToTheDiagnosticOutputByLine)
{
    // A line longer than the echo buffer comes out in pieces, none lost.
    const std::string longLine(200, 'x');
    ASSERT_TRUE(m_peer.Write("==========\r\nFile  Description\r\n" + longLine + "\r\n# "));
    EXPECT_EQ(3u, ReadLines(3).size());
    // The matched prompt flushes the partial echo line.
    ASSERT_TRUE(m_sonde.WaitForString("# ", kLineMs));
    EXPECT_EQ(0, m_sonde.GetEchoCount());
    EXPECT_TRUE(m_shell.DiagHas("==========\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("File  Description\r\n"));
    EXPECT_TRUE(m_shell.DiagHas("# \r\n"));
    EXPECT_EQ(longLine.size(), static_cast<size_t>(std::count(m_shell.diag.begin(), m_shell.diag.end(), 'x')));
}

TEST_F(SondeLinkTest, CancelEndsThePromptWait)
{
    m_progress.pressWhen = [] { return true; };
    ASSERT_TRUE(m_peer.Write("still busy"));
    EXPECT_FALSE(m_sonde.WaitForString("# ", 5000));
    EXPECT_TRUE(m_progress.cancelled);
}

TEST_F(SondeLinkTest, SilentSondeFailsTheMenuOperationsWithTheirReasons)
{
    const int timing[] = {4, 20, 5, 200, 1, 50};
    m_sonde.SetCommTiming(timing, 6);
    CTime from(2024, 3, 1, 0, 0, 0);
    CTime to(2024, 3, 2, 0, 0, 0);
    EXPECT_FALSE(m_sonde.UploadUnattendedFile("unused.pc6", from, to));
    EXPECT_TRUE(m_shell.StatusHas("Comm timeout."));
    EXPECT_TRUE(m_shell.StatusHas("Can't goto upload menu."));
    EXPECT_EQ(CTime(2024, 3, 1, 0, 0, 0), from);
    SSondeLogStatus status;
    EXPECT_FALSE(m_sonde.RdLogStatus(status));
    EXPECT_EQ(std::vector<std::string>{"Unable to enter sonde log menu."}, m_shell.boxes);
}

// The sonde's modems need an escape before an "ATH" hang-up string; a
// string without it goes out as it stands.
TEST(SondeModemTest, HangupStringWithATHEscapesFirst)
{
    CKorvaneTestShell shell;
    // The escape's "+" characters are told from data by their gaps against
    // the guard time; at the shell's tenth a busy machine's delays of some
    // 50 ms would blur them, so this dialogue keeps its full-length pauses.
    constexpr int kFullScalePercent = 100;
    constexpr int kFullGuardMs = 1000;
    CCommModem::SetFixedDelayScale(kFullScalePercent);
    struct CScaleBack {
        ~CScaleBack() { CCommModem::SetFixedDelayScale(CKorvaneTestShell::DelayScalePercent); }
    } scaleBack;
    CSimLink link;
    std::string error;
    ASSERT_TRUE(link.Start({"--modem", "--guard-ms", std::to_string(kFullGuardMs), "--connect-ms", "150"}, error))
        << error;
    CCommPortInfo info;
    link.FillPortInfo(info);
    CCommSonde sonde;
    sonde.CopyPortInfo(info);
    ASSERT_EQ(sonde.Open(), 1);
    // Long enough for a busy machine; the simulator connects after 150 ms.
    sonde.SetDialTimeout(CSimLink::EventWaitMs);

    ASSERT_TRUE(sonde.SetModemRow("Plain\tAT^M\tATDT\tATDP\tATS0=2^M\tATZ^M"));
    EXPECT_TRUE(sonde.Modem_SendHangupString());
    // An escape would have come before the string.
    EXPECT_TRUE(link.sim.WaitEvent("AT Z", CSimLink::EventWaitMs));
    EXPECT_FALSE(link.sim.HasEvent("ESCAPE"));

    ASSERT_TRUE(sonde.SetModemRow(CCommModem::HayesRow));
    ASSERT_EQ(sonde.Modem_Dial("5551234"), CCommModem::DIAL_CONNECT);
    // The escape needs a guard time of silence before its first "+".
    ASSERT_TRUE(link.sim.WaitEvent("QUIET", CSimLink::EventWaitMs));
    EXPECT_TRUE(sonde.Modem_SendHangupString());
    EXPECT_TRUE(link.sim.WaitEvent("ESCAPE", CSimLink::EventWaitMs));
    EXPECT_TRUE(link.sim.WaitEvent("HANGUP", CSimLink::EventWaitMs));
    sonde.Close();
}

TEST(SondeYears, TwoDigitYearsAreCenturyWindowed)
{
    const int cases[][2] = {{0, 2000}, {71, 2071}, {72, 1972}, {99, 1999}, {100, 100}, {2024, 2024}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], CCommSonde::ExpandYear(c[0])) << c[0];
}

} // namespace
