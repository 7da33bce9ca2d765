// Advanced > Hoistrel... in the program's main window: the winch sheet
// opens without the supervisor password, connects to the simulated logger
// that drives the winch, runs, stops and homes the winch, and on Close
// writes the calibration table and the profiling record, which the logger
// takes. A screenshot of every page.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "platform/ui/CMenu.h"
#include "programming/hoistrel/CHoistrelProgSheet.h"
#include "settings/CAppCfg.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

constexpr int kHoistrelSetupCom = 75;

class HoistrelSetupCommandTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        // A supervisor password is set and the user is not the supervisor:
        // the winch sheet opens all the same.
        ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
        app->SetSupervisorMode(FALSE);
    }

    QAction* MenuItem(UINT nID, QStringList& path)
    {
        return menuclicks::FindMenuBarItem(app->GetMainFrame()->m_hWnd, nID, path);
    }

    template <class T>
    static T& Show(CHoistrelProgSheet& sheet, T& page, const char* shot)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, shot)) << shot;
        return page;
    }
};

TEST_F(HoistrelSetupCommandTest, TheMenuItemMovesTheWinchAndWritesItsTableAndProfilingRecord)
{
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py",
                          {"--latency", "1", "--device", "addr=4,winchtable=0:0/1:1200,winchmoves=1"}, error))
        << error;
    CScopedComPort port(kHoistrelSetupCom, sim.PtyPath());

    QStringList path;
    QAction* item = MenuItem(CMainFrame::ID_HOISTREL_SETUP, path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced");
    EXPECT_EQ(item->text().toStdString(), "&Hoistrel...");

    // Erase the table; on Close write the profiling record and the table.
    for (int answer : {IDYES, IDYES, IDOK, IDYES})
        responder.AnswerMessageBox(answer);
    bool bConnected = false;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CHoistrelProgSheet&>(window);
        auto tick = [&sheet] { sheet.OnTimer(CHoistrelProgSheet::SheetTimerID); };
        CHoistrelProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CPelkProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kHoistrelSetupCom - 1)
                CUserInput::Choose(conn, CPelkProgConnPg::IDC_PC_PORT, i);
        CUserInput::Type(conn, CPelkProgConnPg::IDC_LOGGER_ADDR, "4");
        CUserInput::Press(conn, CPelkProgConnPg::IDC_CONNECT);
        bConnected = conn.IsConnected() != FALSE;
        Show(sheet, conn, "hoistrel-setup-connection.png");

        CHoistrelProgMotorPg& motor = Show(sheet, sheet.GetMotorPage(), "hoistrel-setup-operation.png");
        for (int nID : {CHoistrelMotorBasePg::IDC_UP, CHoistrelMotorBasePg::IDC_STOP, CHoistrelMotorBasePg::IDC_HOME}) {
            CUserInput::Press(motor, nID);
            tick();
        }

        CHoistrelProgCalPg& cal = Show(sheet, sheet.GetCalPage(), "hoistrel-setup-calibrate.png");
        CUserInput::Press(cal, CHoistrelProgCalPg::IDC_ERASE);

        CHoistrelProgProfilerPg& prof = Show(sheet, sheet.GetProfilerPage(), "hoistrel-setup-profiler.png");
        CUserInput::Type(prof, CHoistrelProgProfilerPg::IDC_WATER_DEPTH, "3.5");
        CHoistrelProgAdvPg& adv = Show(sheet, sheet.GetAdvPage(), "hoistrel-setup-advanced.png");
        CUserInput::Type(adv, CHoistrelProgAdvPg::IDC_SAMPLES, "8");
        CUserInput::Press(sheet, IDOK);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(bConnected) << ::testing::PrintToString(Messages());
    std::vector<std::string> motions;
    for (const std::string& event : sim.EventsAfter("WINCH "))
        if (event.rfind("READ", 0) != 0)
            motions.push_back(event);
    EXPECT_EQ(motions, (std::vector<std::string>{"up 1", "stop 1", "home 1"}));
    EXPECT_EQ(sim.EventsAfter("WINCHTABLE "), (std::vector<std::string>{"0.00:0"}));
    const std::vector<std::string> writes = sim.EventsAfter("PROFILER WRITE ");
    ASSERT_EQ(writes.size(), 1u) << ::testing::PrintToString(Messages());
    // Samples at offset 8, the water depth in tenths at offset 10.
    EXPECT_EQ(writes[0].substr(16, 2), "08");
    EXPECT_EQ(writes[0].substr(20, 4), "2300");
}

} // namespace
