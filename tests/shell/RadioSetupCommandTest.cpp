// Advanced > Pelk > 7340-Pelk Radio... in the program's main window: after
// the supervisor password the radio sheet opens, connects to the simulated
// logger and applies the radio's mode, key, hop table and zones, which the
// radio behind the logger takes.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "platform/ui/CMenu.h"
#include "programming/radio/CRadioProgSheet.h"
#include "settings/CAppCfg.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kRadioSetupComNumber = 77;
constexpr int kRadioSetupPasswordId = 1727;
constexpr int kRadioSetupCheckId = 977;

class RadioSetupCommandTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
        app->SetSupervisorMode(FALSE);
    }

    QAction* MenuItem(UINT nID, QStringList& path)
    {
        return menuclicks::FindMenuBarItem(app->GetMainFrame()->m_hWnd, nID, path);
    }

    template <class T>
    static T& ActivateRadioPage(CRadioProgSheet& sheet, T& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        return page;
    }
};

TEST_F(RadioSetupCommandTest, TheRadioMenuItemAppliesModeKeyHopTableAndZones)
{
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py",
                          {"--latency", "1", "--device", "addr=4,radiomute=1.5"}, error))
        << error;
    CScopedComPort port(kRadioSetupComNumber, sim.PtyPath());

    QStringList path;
    QAction* item = MenuItem(CMainFrame::ID_RADIO_SETUP, path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced > &Pelk");
    EXPECT_EQ(item->text().toStdString(), "&7340-Pelk Radio...");

    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, kRadioSetupPasswordId, "Tide-42");
        CUserInput::Press(window, kRadioSetupCheckId);
    });
    bool bConnected = false;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CRadioProgSheet&>(window);
        CRadioProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kRadioSetupComNumber - 1)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, "4");
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
        bConnected = conn.IsConnected() != FALSE;

        CRadioProgGenPg& gen = ActivateRadioPage(sheet, sheet.GetGenPage());
        CUserInput::SetCheck(gen, CRadioProgGenPg::IDC_SET_MODE, BST_CHECKED);
        CUserInput::Choose(gen, CRadioProgGenPg::IDC_RADIO_MODE, 1);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "radio-setup-from-menu-general.png");

        CRadioProgTransPg& trans = ActivateRadioPage(sheet, sheet.GetTransPage());
        CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_KEY, BST_CHECKED);
        CUserInput::Choose(trans, CRadioProgTransPg::IDC_FREQ_KEY, 12);
        CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_HOP_TABLE, BST_CHECKED);
        CUserInput::Choose(trans, CRadioProgTransPg::IDC_HOP_TABLE, 5);
        CUserInput::SetCheck(trans, CRadioProgTransPg::IDC_SET_ZONES, BST_CHECKED);
        CUserInput::Press(trans, CRadioProgTransPg::IDC_ALL_ZONES);
        CUserInput::Press(trans, CRadioProgTransPg::IDC_ZONES_9_15);
        quorix_test::SaveScreenshot(sheet.m_hWnd, "radio-setup-from-menu-transmission.png");
        // Close applies every page: the mode first, then the transmission.
        CUserInput::Press(sheet, IDOK);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(bConnected) << ::testing::PrintToString(Messages());
    EXPECT_TRUE(sim.HasEvent("RADIOMODE repeater"));
    EXPECT_TRUE(sim.HasEvent("RADIOKEY 12"));
    EXPECT_TRUE(sim.HasEvent("RADIOHOP 5"));
    EXPECT_TRUE(sim.HasEvent("RADIOZONES 7f00"));
    const std::vector<std::string> expected = {
        "Successfully set radio to repeater.", "Successfully set radio frequency key.",
        "Successfully set hop table version.", "Successfully set frequency zone."};
    EXPECT_EQ(Messages(), expected);
}

} // namespace
