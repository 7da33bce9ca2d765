// Advanced > Pelk > Pelk... in the program's main window: after the
// supervisor password the logger programming sheet opens, connects to the
// simulated logger over a pseudo-terminal and reads it; Ctrl+Alt+T opens
// the communication timing dialog.

#include "QuorixAppFixture.h"

#include "comm/ui/CCommTimingDlg.h"
#include "platform/ui/CMenu.h"
#include "programming/logger/CPelkProgSheet.h"
#include "settings/CAppCfg.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace {

constexpr int kPelkSetupComNumber = 76;
constexpr int kPelkSetupPasswordId = 1727;
constexpr int kPelkSetupCheckId = 977;

// The item of a command in a menu and its sub-menus, with the titles of the
// menus above it.
QAction* FindMenuItem(QMenu* menu, UINT nID, QStringList& path)
{
    const QList<QAction*> actions = menu->actions();
    for (int i = 0; i < actions.size(); ++i) {
        QAction* action = actions[i];
        if (action->menu() != nullptr) {
            path << action->text();
            if (QAction* found = FindMenuItem(action->menu(), nID, path))
                return found;
            path.removeLast();
        } else if (!action->isSeparator() && CMenu::FromHandle(menu)->GetMenuItemID(i) == nID) {
            return action;
        }
    }
    return nullptr;
}

class PelkSetupCommandTest : public QuorixAppTest {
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
        QMenuBar* bar = static_cast<QMainWindow*>(app->GetMainFrame()->m_hWnd)->menuBar();
        for (QAction* top : bar->actions()) {
            if (top->menu() == nullptr)
                continue;
            path = QStringList{top->text()};
            if (QAction* found = FindMenuItem(top->menu(), nID, path))
                return found;
        }
        return nullptr;
    }

    void AnswerPassword()
    {
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, kPelkSetupPasswordId, "Tide-42");
            CUserInput::Press(window, kPelkSetupCheckId);
        });
    }
};

TEST_F(PelkSetupCommandTest, AdvancedPelkOpensTheSheetThatReadsTheLoggerAfterThePassword)
{
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py",
                          {"--latency", "1", "--device", "addr=3,model=612,batt=12.6"}, error))
        << error;
    CScopedComPort port(kPelkSetupComNumber, sim.PtyPath());

    QStringList path;
    QAction* item = MenuItem(35971, path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced > &Pelk");
    EXPECT_EQ(item->text().toStdString(), "&Pelk...");

    AnswerPassword();
    std::string model;
    bool bConnected = false;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CPelkProgSheet&>(window);
        CPelkProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kPelkSetupComNumber - 1)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, "3");
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
        bConnected = conn.IsConnected() != FALSE;
        quorix_test::SaveScreenshot(sheet.m_hWnd, "pelk-setup-from-menu-connected.png");
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (auto* pGen = dynamic_cast<CPelkProgGenPg*>(sheet.GetPage(i))) {
                sheet.SetActivePage(i);
                model = pGen->m_strModel.GetString();
            }
        quorix_test::SaveScreenshot(sheet.m_hWnd, "pelk-setup-from-menu-general.png");
        CUserInput::Press(sheet, IDOK);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(bConnected) << ::testing::PrintToString(Messages());
    EXPECT_EQ(model, "612");
    EXPECT_TRUE(sim.HasEvent("RX 3 cmd=1")) << "the logger was identified";
    for (const std::string& text : Messages())
        EXPECT_EQ(text.find("not available yet"), std::string::npos) << text;
}

TEST_F(PelkSetupCommandTest, CtrlAltTOpensTheTimingDialog)
{
    QShortcut* timing = nullptr;
    for (QShortcut* shortcut : app->GetMainFrame()->m_hWnd->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(QStringLiteral("Ctrl+Alt+T")))
            timing = shortcut;
    ASSERT_NE(timing, nullptr);
    AnswerPassword();
    CString caption;
    responder.ExpectWindow([&caption](CWnd& window) {
        window.GetWindowText(caption);
        quorix_test::SaveScreenshot(window.m_hWnd, "comm-timing-from-keys.png");
        CUserInput::Press(window, IDCANCEL);
    });
    emit timing->activated();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, "Communication Timing");
}

} // namespace
