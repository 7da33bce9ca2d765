// The cellular modem's menu terminal against its simulator: reading the
// configuration screen, programming power-up windows, leaving the menus.

#include "comm/CCommCellModem.h"
#include "tests/comm/KorvaneTestRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class CellModemTest : public ::testing::Test {
protected:
    void Open(std::vector<std::string> args)
    {
        args.insert(args.begin(), "--cell-menu");
        std::string error;
        ASSERT_TRUE(m_link.Start(args, error)) << error;
        CCommPortInfo info;
        m_link.FillPortInfo(info);
        m_modem.CopyPortInfo(info);
        ASSERT_EQ(m_modem.Open(), 1);
    }

    CKorvaneTestShell m_shell;
    CSimLink m_link;
    CCommCellModem m_modem;
};

} // namespace

TEST_F(CellModemTest, ConfigurationScreenIsReadFromCommandMode)
{
    ASSERT_NO_FATAL_FAILURE(Open({}));
    EXPECT_EQ(m_modem.GetMenuMode(), CCommCellModem::MENU_UNKNOWN);
    CCellModemInfo info;
    ASSERT_EQ(m_modem.ReadModemConfig(info), 1);
    EXPECT_EQ(m_modem.GetMenuMode(), CCommCellModem::MENU_CONFIG);
    EXPECT_EQ(info.windows.nStart[0], 23400); // 06:30 to 07:00
    EXPECT_EQ(info.windows.nDuration[0], 1800);
    EXPECT_EQ(info.windows.nStart[1], CCellPowerWindows::Unused); // 00:00 to 00:00
    EXPECT_EQ(info.windows.nStart[2], 43200);
    EXPECT_EQ(info.windows.nDuration[2], 900);
    EXPECT_EQ(info.nAnswerMode, 1);
    EXPECT_EQ(info.modemTime.GetHour(), 14);
    EXPECT_EQ(info.modemTime.GetMinute(), 5);
    EXPECT_EQ(info.modemTime.GetSecond(), 33);
    EXPECT_EQ(info.modemTime.GetDay(), CTime::GetCurrentTime().GetDay());
    EXPECT_FLOAT_EQ(info.fBatteryVoltage, 12.6f);
    EXPECT_STREQ(info.strESN, "F3A12B07");
    EXPECT_STREQ(info.strPhone, "(555) 123-4567");
    EXPECT_STREQ(info.strSiteID, "NORTH INTAKE");

    // In the menu already: a redraw is enough.
    CCellModemInfo again;
    ASSERT_EQ(m_modem.ReadModemConfig(again), 1);
    EXPECT_STREQ(again.strESN, "F3A12B07");
}

TEST_F(CellModemTest, ModemLeftInThePhoneMenuIsBroughtBack)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--cell-start", "phone", "--cell-answer", "OFF", "--cell-phone", "(555) 1234567"}));
    CCellModemInfo info;
    ASSERT_EQ(m_modem.ReadModemConfig(info), 1);
    EXPECT_TRUE(m_shell.DiagHas("Assume prog menu."));
    EXPECT_EQ(info.nAnswerMode, 0);
    EXPECT_STREQ(info.strPhone, "(555) 1234567");
}

TEST_F(CellModemTest, MalformedScreenLinesAreReadErrors)
{
    struct {
        std::vector<std::string> args;
        const char* status;
    } const cases[] = {
        {{"--cell-phone", "555-123-4567 x"}, "ERROR receiving Phone number"},
        {{"--cell-windows", "6h30-07:00,00:00-00:00,00:00-00:00,00:00-00:00"}, "ERROR receiving Window 1"},
        {{"--cell-time", "2pm"}, "ERROR receiving time"},
        {{"--cell-esn", "1234"}, "ERROR receiving ESN"},
        {{"--cell-batt", "low"}, "ERROR receiving battery value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        CKorvaneTestShell shell;
        CSimLink link;
        std::vector<std::string> args{"--cell-menu", "--cell-start", "config"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string error;
        ASSERT_TRUE(link.Start(args, error)) << error;
        CCommPortInfo info;
        link.FillPortInfo(info);
        CCommCellModem modem;
        modem.CopyPortInfo(info);
        ASSERT_EQ(modem.Open(), 1);
        modem.SetMenuMode(CCommCellModem::MENU_CONFIG);
        CCellModemInfo read;
        EXPECT_EQ(modem.ReadModemConfig(read), -1);
        EXPECT_TRUE(shell.StatusHas(c.status));
    }
}

TEST_F(CellModemTest, PowerWindowsAreEnteredAsMilitaryTimes)
{
    ASSERT_NO_FATAL_FAILURE(Open({"--cell-start", "config"}));
    m_modem.SetMenuMode(CCommCellModem::MENU_CONFIG);
    ASSERT_TRUE(m_modem.ProgPowerWindow(1, 8 * 3600 + 15 * 60, 45 * 60));
    EXPECT_TRUE(m_link.sim.HasEvent("CELLWIN 2 08:15 09:00"));
    ASSERT_TRUE(m_modem.ProgPowerWindow(2, 5 * 3600, 0)); // no duration: cleared
    EXPECT_TRUE(m_link.sim.HasEvent("CELLWIN 3 00:00 00:00"));
    EXPECT_FALSE(m_modem.ProgPowerWindow(4, 0, 60));
    ASSERT_TRUE(m_modem.ExitToCommandMode());
    EXPECT_EQ(m_modem.GetMenuMode(), CCommCellModem::MENU_COMMAND);
    EXPECT_TRUE(m_link.sim.HasEvent("CELL command"));
}
