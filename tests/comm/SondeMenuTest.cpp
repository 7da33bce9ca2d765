// The sonde link's menu walks against the VT100 menus of
// tests/sim/sonde6000_sim.py: where the sonde is, the directory in its long
// and short listings, the upload through the time-window screens with a real
// gkermit at the far end, the log status and the exit to the command line.

#include "comm/CCommSonde.h"
#include "tests/comm/SondeTestRig.h"
#include "tests/comm/XferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace xfertest;

namespace {

constexpr int kSondeMenuComNumber = 69;


class SondeMenuTest : public CSondeTestRig<CCommSonde> {
protected:
    // Two tries, a short retry pause, short screen and character waits.
    SondeMenuTest() : CSondeTestRig(kSondeMenuComNumber, {0, 2, 1, 100, 4, 60, 5, 400}) {}
};

TEST_F(SondeMenuTest, FindsWhereTheSondeIs)
{
    const struct {
        const char* startMenu;
        int state;
    } cases[] = {
        {"", CCommSonde::STATE_CMDLINE}, // a line end, then "# " alone
        {"Main", CCommSonde::STATE_MAIN},
        {"Main/File", CCommSonde::STATE_FILE},
        {"Main/File/<upload>", CCommSonde::STATE_UPLOAD},
        {"Main/Run setup/Logging", CCommSonde::STATE_LOGGING},
        {"Main/System setup/Date & time", CCommSonde::STATE_MENU}, // a title of no known screen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.startMenu);
        Reopen({"--row", kSondeLogRow, "--start-menu", c.startMenu});
        EXPECT_EQ(c.state, m_sonde.DetectSondeState());
    }
    EXPECT_TRUE(m_shell.StatusHas("Found sonde state: Upload menu"));
    EXPECT_TRUE(m_shell.StatusHas("Found sonde state: Menu"));
}

TEST_F(SondeMenuTest, UploadWalksTheTimeWindowAndReceivesTheFile)
{
    const std::string content = RandomBytes(9 * 1024 + 3, 23);
    WriteFile(m_theirs + "/sonde.dat", content);
    const struct {
        std::string row;
        const char* windowDate;
    } cases[] = {
        {kSondeLogRow, "WINDOW DATE 03/01/24"},
        {"1|03/01/2024|08:00|03/05/2024|16:30|15|SITE.DAT", "WINDOW DATE 03/01/2024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        Reopen({"--row", c.row, "--row", kSondeGrabRow});
        CTime from(2024, 2, 1, 0, 0, 0);
        CTime to(2024, 12, 31, 0, 0, 0);
        const std::string saveAs = m_ours + "/menu.pc6";
        ASSERT_TRUE(m_sonde.UploadUnattendedFile(saveAs.c_str(), from, to)) << m_shell.diag;
        EXPECT_EQ(CTime(2024, 3, 1, 8, 0, 0), from);
        EXPECT_EQ(CTime(2024, 3, 5, 16, 30, 0), to);
        EXPECT_TRUE(m_sim.HasEvent(c.windowDate));
        EXPECT_TRUE(m_sim.HasEvent("WINDOW TIME 08:00:00"));
        EXPECT_TRUE(SameBytes(ReadFile(saveAs), content));
        EXPECT_EQ(0, GetOrraSettings().GetAcquireResult());
    }
}

TEST_F(SondeMenuTest, UploadThatFindsNothingSaysWhy)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
        CTime from;
        const char* status;
        int code;
    } cases[] = {
        {"empty log", {"--row", "1|--/--/--|--:--|--/--/--|--:--|15|SITE.DAT"}, CTime(2024, 1, 1, 0, 0, 0),
         "Empty sonde unattended file.", 8},
        {"only discrete files", {"--row", kSondeGrabRow}, CTime(2024, 1, 1, 0, 0, 0), "No sonde unattended file.", 6},
        {"from after the last record", {"--row", kSondeLogRow}, CTime(2024, 3, 6, 0, 0, 0), "No new data.", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Reopen(c.args);
        CTime from = c.from;
        CTime to(2024, 12, 31, 0, 0, 0);
        EXPECT_FALSE(m_sonde.UploadUnattendedFile((m_ours + "/none.pc6").c_str(), from, to));
        EXPECT_TRUE(m_shell.StatusHas(c.status));
        EXPECT_EQ(c.code, GetOrraSettings().GetAcquireResult());
        EXPECT_FALSE(m_sim.HasEvent("MENU Time window"));
    }
}

TEST_F(SondeMenuTest, ShortListingIsCompletedFromTheNewestFileBack)
{
    Open({"--short-dir", "--row", kSondeLogRow, "--row", kSondeGrabRow, "--start-menu", "Main"});
    CSondeFilePtrArray files;
    ASSERT_TRUE(m_sonde.rdDirectory(files)) << m_shell.diag;
    ASSERT_EQ(2, files.GetSize());
    EXPECT_STREQ("SITE.DAT", files[0]->m_name);
    EXPECT_EQ(1000u, files[0]->m_size);
    EXPECT_EQ(0, files[0]->m_discrete);
    EXPECT_EQ(900u, files[0]->m_interval);
    EXPECT_EQ(CTime(2024, 3, 1, 8, 0, 0), files[0]->m_first);
    EXPECT_EQ(CTime(2024, 3, 5, 16, 30, 0), files[0]->m_last);
    EXPECT_EQ(1, files[1]->m_discrete);
    EXPECT_TRUE(m_sim.HasEvent("MENU File details 1"));
    EXPECT_TRUE(m_sim.HasEvent("MENU File details 0"));
    EXPECT_TRUE(m_shell.StatusHas("Sonde: found 2 file(s)."));
}

TEST_F(SondeMenuTest, LongListingLinesAndRefusals)
{
    CSondeFile file;
    ASSERT_TRUE(m_sonde.ParseLongFileLine("SITE.DAT 1000  03/01/71 08:00:00  03/05/72 16:30:15  01:15:00", file));
    EXPECT_EQ(2071, file.m_first.GetYear());
    EXPECT_EQ(1972, file.m_last.GetYear());
    EXPECT_EQ(4500u, file.m_interval);
    EXPECT_EQ(0, m_sonde.IsFourDigitYear());
    ASSERT_TRUE(m_sonde.ParseLongFileLine("SITE.DAT 1000  03/01/2024 08:00:00  03/05/2024 16:30:15  00:01:00", file));
    EXPECT_EQ(1, m_sonde.IsFourDigitYear());
    // A discrete file's dates are not read.
    ASSERT_TRUE(m_sonde.ParseLongFileLine("GRAB.DAT 10  03/01/24 08:00:00  03/05/24 16:30:15  Discrete", file));
    EXPECT_EQ(1, file.m_discrete);
    EXPECT_EQ(0u, file.m_interval);
    EXPECT_EQ(1, m_sonde.IsFourDigitYear());
    for (const char* bad : {"SITE.DAT 1000  13/01/24 08:00:00  03/05/24 16:30:00  00:15:00",
                            "SITE.DAT 1000  03/01/24 24:00:00  03/05/24 16:30:00  00:15:00",
                            "SITE.DAT 1000  03/01/24 08:00:00  03/05/24 16:30:00",
                            "SITE.DAT big  03/01/24 08:00:00  03/05/24 16:30:00  00:15:00"}) {
        EXPECT_FALSE(m_sonde.ParseLongFileLine(bad, file)) << bad;
    }
}

TEST_F(SondeMenuTest, LogStatusFromTheUnattendedAndClockScreens)
{
    Open({"--row", kSondeLogRow, "--menu-interval", "00:30:00", "--menu-date", "03/22/2024"});
    SSondeLogStatus status;
    ASSERT_TRUE(m_sonde.RdLogStatus(status)) << m_shell.diag;
    EXPECT_EQ(1, status.m_nLogging);
    EXPECT_EQ(1800, status.m_nLogInterval);
    EXPECT_EQ(CTime(2024, 3, 22, 10, 15, 30), status.m_sondeTime);
    EXPECT_EQ(1, m_sonde.IsFourDigitYear());

    Reopen({"--row", kSondeLogRow, "--menu-logging", "0"});
    ASSERT_TRUE(m_sonde.RdLogStatus(status));
    EXPECT_EQ(0, status.m_nLogging);
    EXPECT_TRUE(m_shell.DiagHas("Sonde is NOT in unattended sample mode."));

    Reopen({"--row", kSondeLogRow, "--menu-date-format", "(*)d/m/y"});
    m_shell.boxes.clear();
    EXPECT_FALSE(m_sonde.RdLogStatus(status));
    EXPECT_EQ(std::vector<std::string>{"Date format is not m/d/y."}, m_shell.boxes);
}

TEST_F(SondeMenuTest, ExitLeavesEveryMenuLevel)
{
    Open({"--row", kSondeLogRow, "--start-menu", "Main/File/<upload>"});
    ASSERT_TRUE(m_sonde.ExitToCmdLine()) << m_shell.diag;
    EXPECT_TRUE(m_sim.HasEvent("EXIT MENU"));
    EXPECT_EQ(CCommSonde::STATE_CMDLINE, m_sonde.DetectSondeState());
}

TEST(SondeStates, TitlesAndScreens)
{
    const struct {
        const char* line;
        int state;
    } cases[] = {
        {"------------Main------------", CCommSonde::STATE_MAIN},
        {"------Date & time setup------", CCommSonde::STATE_DATE_TIME},
        {"----File details----", CCommSonde::STATE_FILE_DETAILS},
        {"----Mainly----", CCommSonde::STATE_MENU},
        {"  File          Size", CCommSonde::STATE_UPLOAD},
        {"Select option", CCommSonde::STATE_MENU},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.state, CCommSonde::ClassifyScreenLine(c.line)) << c.line;
    EXPECT_STREQ("Log sample menu", CCommSonde::GetStateName(CCommSonde::STATE_LOGGING));
    EXPECT_STREQ("Unknown", CCommSonde::GetStateName(99));
}

} // namespace
