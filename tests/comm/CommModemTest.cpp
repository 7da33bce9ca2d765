// The Hayes modem layer: modem rows and the modem database, the line and
// byte readers, and the AT dialogue against a simulated modem (result words
// and the escape with its guard times as ITU-T V.250 gives them).

#include "comm/CCommModem.h"
#include "comm/CCommOption.h"
#include "comm/CommChain.h"
#include "tests/comm/CommTempHome.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A modem object on one end of a pty pair, the test on the other.
class ModemLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(m_pair.Start(error)) << error;
        ASSERT_TRUE(m_peer.Open(m_pair.EndB(), error)) << error;
        m_com = std::make_unique<CScopedComPort>(CSimLink::ComNumber, m_pair.EndA());
        CCommPortInfo info;
        info.SetPortIndex(CSimLink::ComNumber - 1);
        m_modem.CopyPortInfo(info);
        ASSERT_EQ(m_modem.Open(), 1);
    }

    CKorvaneTestShell m_shell;
    CPtyPair m_pair;
    CPtyPeer m_peer;
    std::unique_ptr<CScopedComPort> m_com;
    CCommModem m_modem;
};

// The modem layer on the simulated modem, reached as a COM port.
class ModemDialogueTest : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--modem", "--guard-ms", std::to_string(CKorvaneTestShell::SimGuardMs),
                                   "--connect-ms", "150"});
        std::string error;
        ASSERT_TRUE(m_link.Start(args, error)) << error;
        CCommPortInfo info;
        m_link.FillPortInfo(info);
        m_modem.CopyPortInfo(info);
        ASSERT_EQ(m_modem.Open(), 1);
        ASSERT_TRUE(m_modem.SetModemRow(CCommModem::HayesRow));
        m_modem.SetDialTimeout(1500);
    }

    CKorvaneTestShell m_shell;
    CSimLink m_link;
    CCommModem m_modem;
};

} // namespace

TEST(ModemRowTest, RowsSplitIntoSixFieldsAndEscapesRoundTrip)
{
    CCommModem modem;
    EXPECT_TRUE(modem.SetModemRow(CCommModem::HayesRow));
    ASSERT_EQ(modem.GetModemFieldCount(), 6);
    EXPECT_STREQ(modem.GetModemField(CCommModem::FIELD_NAME), "Hayes Compatible");
    EXPECT_STREQ(modem.GetModemField(CCommModem::FIELD_INIT), "ATX4E1V1S7=60&C1^M");
    EXPECT_STREQ(modem.GetModemField(CCommModem::FIELD_TONE), "ATDT");
    EXPECT_STREQ(modem.GetModemField(CCommModem::FIELD_PULSE), "ATDP");
    EXPECT_STREQ(modem.GetModemField(CCommModem::FIELD_ANSWER), "ATS0=2^M");
    EXPECT_STREQ(modem.GetModemField(CCommModem::FIELD_HANGUP), "~~+++~~ATH0^M");

    EXPECT_TRUE(modem.SetModemRow("US Robotics\tATZ^M\tATDT\tATDP\tATS0=1^M\tATH^M\r\n"));
    EXPECT_STREQ(modem.GetModemField(CCommModem::FIELD_HANGUP), "ATH^M"); // line end cut
    EXPECT_FALSE(modem.SetModemRow("Short\tATZ^M\tATDT\tATDP\n"));
    EXPECT_EQ(modem.GetModemFieldCount(), 4);
    EXPECT_FALSE(modem.Modem_SendInitString()); // fails at once without six fields
    EXPECT_FALSE(modem.Modem_SendHangupString());

    const char* stored = "Custom\\tAT&F^M\\tATDT\\tATDP\\tATS0=2^M\\t~~+++~~ATH0^M";
    CString row = CCommModem::EscapeModemString(FALSE, stored);
    EXPECT_STREQ(row, "Custom\tAT&F^M\tATDT\tATDP\tATS0=2^M\t~~+++~~ATH0^M");
    EXPECT_STREQ(CCommModem::EscapeModemString(TRUE, row), stored);
    EXPECT_STREQ(CCommModem::EscapeModemString(FALSE, "a\\b\\nc"), "a\\b\nc"); // other backslashes stay
}

TEST(ModemRowTest, ModemDatabaseGivesRowsAndNames)
{
    CCommTempHome home;
    EXPECT_STREQ(CCommModem::ReadModemSettingString("Zoom 2400"), ""); // no database yet
    CStringArray names;
    CCommModem::GetModemTypeNames(names);
    ASSERT_EQ(names.GetSize(), 3);
    std::filesystem::create_directories(home.Path() + "/System");
    std::ofstream(home.Path() + "/System/_modem.db")
        << "Zoom 2400\tATZ^M\tATDT\tATDP\tATS0=2^M\t~~+++~~ATH0^M\n"
        << "Sierra MP\tAT&F^M\tATD\tATD\tATS0=1^M\tATH^M\n";
    EXPECT_STREQ(CCommModem::ReadModemSettingString("Sierra MP"), "Sierra MP\tAT&F^M\tATD\tATD\tATS0=1^M\tATH^M");
    EXPECT_STREQ(CCommModem::ReadModemSettingString("Hayes Compatible"), CCommModem::HayesRow);
    EXPECT_STREQ(CCommModem::ReadModemSettingString("None"), "");
    EXPECT_STREQ(CCommModem::ReadModemSettingString("Custom"), "");
    EXPECT_STREQ(CCommModem::ReadModemSettingString("Unknown"), "");
    CCommModem::GetModemTypeNames(names);
    ASSERT_EQ(names.GetSize(), 5);
    EXPECT_STREQ(names[0], "None");
    EXPECT_STREQ(names[1], "Custom");
    EXPECT_STREQ(names[2], "Hayes Compatible");
    EXPECT_STREQ(names[3], "Zoom 2400");
    EXPECT_STREQ(names[4], "Sierra MP");
    CStringArray fields;
    ASSERT_TRUE(CCommModem::ReadModemRow(fields, 2));
    EXPECT_STREQ(fields[1], "AT&F^M");
    ASSERT_TRUE(CCommModem::ReadModemRow(fields, 0));
    EXPECT_STREQ(fields[0], "Hayes Compatible");
    EXPECT_FALSE(CCommModem::ReadModemRow(fields, 3));
}

TEST_F(ModemLineTest, LinesDropLineFeedsAndNulsAndPartialLinesWaitForTheirEnd)
{
    ASSERT_TRUE(m_peer.Write(std::string("\r\nOK\r\nCONN", 10)));
    const char* line = m_modem.getLine(500, FALSE);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "");
    line = m_modem.getLine(500, FALSE);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "OK");
    line = m_modem.getLine(150, FALSE); // "CONN" without its end
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "CONN");
    EXPECT_TRUE(m_shell.DiagHas("***getLine(): partial timeout on '150ms'.\r\n"));
    ASSERT_TRUE(m_peer.Write(std::string("E\0CT 9600\r", 10)));
    line = m_modem.getLine(500, FALSE);
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(line, "CONNECT 9600"); // the partial line was kept
    EXPECT_EQ(m_modem.getLine(100, FALSE), nullptr); // nothing at all: no line
}

TEST_F(ModemLineTest, OverlongLineComesInPiecesAndTheOverflowingByteIsLost)
{
    std::string text(CCommModem::LineBufferSize + 10, 'a');
    text[CCommModem::LineBufferSize] = 'X'; // the byte that finds the buffer full
    ASSERT_TRUE(m_peer.Write(text + "\r"));
    const char* line = m_modem.getLine(1000, FALSE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line), std::string(CCommModem::LineBufferSize, 'a'));
    EXPECT_TRUE(m_shell.DiagHas("***getLine(): Com buffer overflow."));
    line = m_modem.getLine(1000, FALSE);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(std::string(line), std::string(9, 'a'));
}

TEST_F(ModemLineTest, BytesArriveCountedAcrossGapsWithinTheTimeout)
{
    ASSERT_TRUE(m_peer.Write("abc"));
    EXPECT_EQ(m_modem.getBytes(5, 200), nullptr); // two missing
    ASSERT_TRUE(m_peer.Write("de"));
    const BYTE* bytes = m_modem.getBytes(2, 200); // the three kept, two more
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), 5), "abcde");

    CTestProgress progress;
    progress.pressWhen = [] { return true; };
    m_modem.SetStatusWnd(&progress);
    EXPECT_EQ(m_modem.getBytes(1, 5000), nullptr); // a cancel ends the wait
    m_modem.SetStatusWnd(nullptr);
}

TEST_F(ModemLineTest, ModemStringEscapesBecomeControlCharacters)
{
    EXPECT_EQ(m_modem.Modem_SendString("AT^M^"), 0); // a lone '^' at the end sends nothing
    EXPECT_EQ(m_peer.Read(3, 1000), std::string("AT\r"));
    EXPECT_EQ(m_modem.Modem_SendString("~^C~x"), 0);
    EXPECT_EQ(m_peer.Read(3, 300), std::string("\x03x"));
}

// Every result word of the dialogue, and what the dial makes of it.
TEST_F(ModemDialogueTest, DialResultsFollowTheResultWords)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--dial", "101=BUSY", "--dial", "102=NO CARRIER", "--dial", "103=NO DIALTONE",
                                   "--dial", "104=NO DIAL TONE", "--dial", "105=ERROR", "--dial", "106=NO ANSWER",
                                   "--dial", "107=OK", "--dial", "108=SILENT"}));
    const struct {
        const char* number;
        int result;
    } cases[] = {
        {"101", CCommModem::DIAL_BUSY},        {"102", CCommModem::DIAL_NO_CARRIER},
        {"103", CCommModem::DIAL_NO_DIALTONE}, {"104", CCommModem::DIAL_NO_DIALTONE},
        {"105", CCommModem::DIAL_ERROR},       {"106", CCommModem::DIAL_NO_ANSWER},
        {"107", CCommModem::DIAL_OK},          {"108", CCommModem::DIAL_TIMEOUT},
        {"109", CCommModem::DIAL_CONNECT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_modem.Modem_Dial(c.number), c.result) << c.number;
        if (c.result == CCommModem::DIAL_TIMEOUT) {
            EXPECT_TRUE(m_modem.Modem_AbortDial()); // the attempt still runs: end it
        }
    }
    EXPECT_TRUE(m_link.sim.HasEvent("ABORT"));
    EXPECT_TRUE(m_shell.DiagHas("Dial 'ATDT109'.  Respond: 'ATDT109'.  OK."));
    EXPECT_TRUE(m_modem.IsCallUp());
    EXPECT_TRUE(m_link.sim.HasEvent("CONNECT"));
}

// Without an echo the dial command's echo wait (120 ms at the tests' scale)
// runs out; the connection comes well after it, or its result line would be
// taken for a wrong echo.
TEST_F(ModemDialogueTest, ModemWithEchoOffStillDials)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--echo-off", "--connect-ms", "800"}));
    EXPECT_EQ(m_modem.Modem_Dial("5551234"), CCommModem::DIAL_CONNECT);
    EXPECT_TRUE(m_link.sim.HasEvent("DIAL 5551234"));
    m_modem.SetPulseDial(TRUE);
    EXPECT_TRUE(m_modem.Modem_Hangup());
    EXPECT_EQ(m_modem.Modem_Dial("77"), CCommModem::DIAL_CONNECT);
    EXPECT_TRUE(m_link.sim.HasEvent("AT DP77"));
}

// After a call the escape (guard time, "+++", guard time) brings the modem
// to command mode, and the hang-up string ends the call.
TEST_F(ModemDialogueTest, HangupEscapesWithGuardTimesAndEndsTheCall)
{
    ASSERT_NO_FATAL_FAILURE(Start({}));
    EXPECT_TRUE(m_modem.Modem_CheckAT());
    EXPECT_TRUE(m_modem.Modem_SendInitString());
    EXPECT_TRUE(m_link.sim.HasEvent("AT X4E1V1S7=60&C1"));
    ASSERT_EQ(m_modem.Modem_Dial("5551234"), CCommModem::DIAL_CONNECT);
    // "+++" inside data, without the guard times, is data: once the modem
    // has seen a guard time of silence after it, no escape has been taken.
    const int nQuiet = m_link.sim.CountEvents("QUIET");
    m_modem.WriteStringNoWait("data+++more");
    ASSERT_TRUE(m_link.sim.WaitEventCount("QUIET", nQuiet + 1, CSimLink::EventWaitMs));
    EXPECT_FALSE(m_link.sim.HasEvent("ESCAPE"));
    EXPECT_TRUE(m_modem.Modem_Hangup());
    EXPECT_EQ(m_link.sim.CountEvents("ESCAPE"), 1);
    EXPECT_TRUE(m_link.sim.HasEvent("HANGUP"));
    EXPECT_FALSE(m_modem.IsCallUp());
    EXPECT_TRUE(m_modem.Modem_Hangup()); // no call: nothing to do
    EXPECT_EQ(m_link.sim.CountEvents("ESCAPE"), 1);
}

TEST_F(ModemDialogueTest, ModemThatNeverAnswersFailsInitialisation)
{
    ASSERT_NO_FATAL_FAILURE(Start({"--modem-dead"}));
    EXPECT_FALSE(m_modem.InitModem());
    EXPECT_TRUE(m_shell.DiagHas("Fail to communicate with the Modem."));
    EXPECT_EQ(m_modem.Modem_Dial("5551234"), CCommModem::DIAL_TIMEOUT);
}

// The hang-up string at its real pauses: two seconds of silence, "+++",
// two seconds, "ATH0": an escape by V.250's default guard time of one
// second even when the modem is still on line.
TEST(ModemEscapeTest, HangupStringEscapesAtTheDefaultGuardTime)
{
    CKorvaneTestShell shell;
    CCommModem::SetFixedDelayScale(100);
    CSimLink link;
    std::string error;
    ASSERT_TRUE(link.Start({"--modem", "--guard-ms", "1000", "--connect-ms", "100"}, error)) << error;
    CCommPortInfo info;
    link.FillPortInfo(info);
    CCommModem modem;
    modem.CopyPortInfo(info);
    ASSERT_EQ(modem.Open(), 1);
    ASSERT_TRUE(modem.SetModemRow(CCommModem::HayesRow));
    modem.SetDialTimeout(3000);
    ASSERT_EQ(modem.Modem_Dial("5551234"), CCommModem::DIAL_CONNECT);
    EXPECT_TRUE(modem.Modem_SendHangupString());
    EXPECT_TRUE(link.sim.HasEvent("ESCAPE"));
    // The escape's own "OK" may answer the string's wait before the hang-up
    // is done.
    EXPECT_TRUE(link.sim.WaitEvent("HANGUP", 2000));
}
