// Advanced > Pelk > Pelk... in the program's main window: after the
// supervisor password the logger programming sheet opens, connects to the
// simulated logger over a pseudo-terminal, over TCP and through a relay
// logger, reads each page and applies its settings; Ctrl+Alt+T opens the
// communication timing dialog.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "comm/ui/CCommTimingDlg.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "programming/logger/CPelkProgSheet.h"
#include "settings/CAppProfile.h"
#include "settings/CAppCfg.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPelkSetupComNumber = 76;
constexpr int kPelkSetupPasswordId = 1727;
constexpr int kPelkSetupCheckId = 977;

// The item of a command in a menu and its sub-menus, with the titles of the
// menus above it.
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
        return menuclicks::FindMenuBarItem(app->GetMainFrame()->m_hWnd, nID, path);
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

// The kinds of link the menu's sheet reaches the logger over.
enum class PelkMenuLink { Pty, Tcp, Relay };

struct PelkMenuLinkCase {
    const char* name;
    PelkMenuLink link;
    std::vector<std::string> simArgs;
    int nLoggerAddr;
};

// The "RX" lines of the logger at this address so far: the requests that
// reached it.
int RequestsTo(const CSimProcess& sim, int nAddr)
{
    return sim.CountEvents("RX " + std::to_string(nAddr) + " cmd=");
}

// Over each link the sheet from the menu reads every page from the logger
// at the end of it, with a screenshot of each, and writes what its general
// and logging pages arm, in order.
TEST_F(PelkSetupCommandTest, TheSheetFromTheMenuReadsAndWritesTheLoggerOverEachLink)
{
    app->GetSettings().GetAppProfile().m_bEnablePelkCmdTab = TRUE;
    const PelkMenuLinkCase cases[] = {
        {"pty", PelkMenuLink::Pty, {"--device", "addr=3,model=612"}, 3},
        {"tcp", PelkMenuLink::Tcp, {"--tcp", "--device", "addr=3,model=612"}, 3},
        {"relay", PelkMenuLink::Relay, {"--device", "addr=1,model=612", "--device", "addr=7,model=612,behind=1/2"}, 7},
    };
    // Pages that read the logger as they open, by class name.
    const std::vector<std::string> kReadingPages = {"CPelkProgGenPg", "CPelkProgPwrPg", "CPelkProgIOPg",
                                                    "CPelkProgMemPg"};
    for (const PelkMenuLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSimProcess sim;
        std::string error;
        std::vector<std::string> args{"--latency", "1"};
        args.insert(args.end(), c.simArgs.begin(), c.simArgs.end());
        ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py", args, error)) << error;
        std::unique_ptr<CScopedComPort> port;
        if (!sim.IsTcp())
            port = std::make_unique<CScopedComPort>(kPelkSetupComNumber, sim.PtyPath());

        QStringList path;
        QAction* item = MenuItem(35971, path);
        ASSERT_NE(item, nullptr);
        AnswerPassword();
        std::vector<std::string> pagesRead;
        int nPages = 0;
        responder.ExpectWindow([&](CWnd& window) {
            auto& sheet = static_cast<CPelkProgSheet&>(window);
            CPelkProgConnPg& conn = sheet.GetConnPage();
            auto* pKinds = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_CONNECTION));
            const int nKind = c.link == PelkMenuLink::Tcp ? 20 : 0;
            for (int i = 0; i < pKinds->GetCount(); ++i)
                if (static_cast<int>(pKinds->GetItemData(i)) == nKind)
                    CUserInput::Choose(conn, CPelkProgConnPg::IDC_CONNECTION, i);
            if (c.link == PelkMenuLink::Tcp) {
                CUserInput::Type(conn, CPelkProgConnPg::IDC_NUMBER, "127.0.0.1");
                CUserInput::Type(conn, CPelkProgConnPg::IDC_IP_PORT, std::to_string(sim.TcpPort()).c_str());
            } else {
                auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
                for (int i = 0; i < pPorts->GetCount(); ++i)
                    if (static_cast<int>(pPorts->GetItemData(i)) == kPelkSetupComNumber - 1)
                        CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
            }
            CUserInput::SetCheck(conn, CPelkProgConnPg::IDC_RELAY,
                                 c.link == PelkMenuLink::Relay ? BST_CHECKED : BST_UNCHECKED);
            if (c.link == PelkMenuLink::Relay) {
                CUserInput::Type(conn, CPelkProgConnPg::IDC_RELAY_ADDR, "1");
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_RELAY_PORT, 2);
            }
            CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, std::to_string(c.nLoggerAddr).c_str());
            CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
            ASSERT_TRUE(conn.IsConnected()) << ::testing::PrintToString(Messages());
            nPages = sheet.GetPageCount();
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                const int nBefore = RequestsTo(sim, c.nLoggerAddr);
                ASSERT_TRUE(sheet.SetActivePage(i));
                CPropertyPage* pPage = sheet.GetPage(i);
                const std::string name = pPage->GetRuntimeClass()->m_lpszClassName;
                if (RequestsTo(sim, c.nLoggerAddr) > nBefore)
                    pagesRead.push_back(name);
                quorix_test::SaveScreenshot(sheet.m_hWnd,
                                            ("pelk-menu-" + std::string(c.name) + "-" + std::to_string(i) + ".png").c_str());
            }
            auto* pGen = static_cast<CPelkProgGenPg*>(sheet.GetPage(1));
            ASSERT_TRUE(sheet.SetActivePage(pGen));
            CUserInput::SetCheck(*pGen, CPelkProgGenPg::IDC_CHANGE_MODE, BST_CHECKED);
            CUserInput::Choose(*pGen, CPelkProgGenPg::IDC_MODE, 1);
            CUserInput::SetCheck(*pGen, CPelkProgGenPg::IDC_CHANGE_SLAVES, BST_CHECKED);
            CUserInput::Type(*pGen, CPelkProgGenPg::IDC_SLAVES, "5 10, 6 54");
            CUserInput::Press(sheet, ID_APPLY_NOW);
            EXPECT_EQ(pGen->m_bChangeMode + pGen->m_bChangeSlaves, 0) << "both written";
            for (int i = 0; i < sheet.GetPageCount(); ++i) {
                auto* pMem = dynamic_cast<CPelkProgMemPg*>(sheet.GetPage(i));
                if (pMem == nullptr)
                    continue;
                ASSERT_TRUE(sheet.SetActivePage(i));
                CUserInput::SetCheck(*pMem, CPelkProgMemPg::IDC_SAMP_INTV_CHECK, BST_CHECKED);
                CUserInput::SetCheck(*pMem, CPelkProgMemPg::IDC_LOG_INTV_CHECK, BST_CHECKED);
                CUserInput::Type(*pMem, CPelkProgMemPg::IDC_SAMP_INTV, "5");
                CUserInput::Type(*pMem, CPelkProgMemPg::IDC_LOG_INTV, "15");
                CUserInput::Press(sheet, ID_APPLY_NOW);
                EXPECT_EQ(pMem->m_bLogIntv, 0) << "written";
            }
            CUserInput::Press(sheet, IDOK);
        });
        item->trigger();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(nPages, 9) << "with the command page";
        for (const std::string& page : kReadingPages)
            EXPECT_NE(std::find(pagesRead.begin(), pagesRead.end(), page), pagesRead.end()) << page << " read the logger";
        // The mode, then the two slaves, then the intervals, each to the logger
        // at the end of the link.
        std::vector<std::string> writes;
        for (const std::string& line : sim.Events()) {
            for (const char* op : {"OP 61 04", "OP 167 02", "LOGGER 140 2c01000084030000"})
                if (line.rfind(op, 0) == 0)
                    writes.emplace_back(op);
        }
        EXPECT_EQ(writes, (std::vector<std::string>{"OP 61 04", "OP 167 02", "LOGGER 140 2c01000084030000"}));
        for (const std::string& text : Messages())
            EXPECT_EQ(text.find("not available yet"), std::string::npos) << text;
        if (c.link == PelkMenuLink::Relay) {
            EXPECT_TRUE(sim.HasEvent("ROUTE 1 open 2"));
        }
    }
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
