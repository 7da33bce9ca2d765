// The logger service tools in the program's main window: Advanced > Pelk >
// Quick Upload... copies the simulated logger's records into a CSV file,
// and command 36302, which no menu holds, opens the diagnostic terminal
// whose raw command gets the simulated logger's answer. Both ask for the
// supervisor password first.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "programming/diag/CPelkDiagDlg.h"
#include "programming/upload/CPelkQuickUpload.h"
#include "settings/CAppCfg.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QDir>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

constexpr int kServiceToolsComNumber = 77;
constexpr int kServiceToolsPasswordId = 1727;
constexpr int kServiceToolsCheckId = 977;
// 1 June 2026 00:00:00 on the logger's clock, a record every 15 minutes.
constexpr long kServiceToolsBase = 1780272000;

// One analog channel (type 1) logging a float-wide NID.
std::string ServiceToolsProgram()
{
    const BYTE record[16] = {0x00, 0x00, 0x79, 0x00, 0x00, 0x01};
    std::string hex;
    char digits[3];
    for (BYTE b : record) {
        std::snprintf(digits, sizeof digits, "%02x", b);
        hex += digits;
    }
    return hex;
}

class PelkServiceToolsTest : public QuorixAppTest {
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
            CUserInput::Type(window, kServiceToolsPasswordId, "Tide-42");
            CUserInput::Press(window, kServiceToolsCheckId);
        });
    }
};

TEST_F(PelkServiceToolsTest, QuickUploadFromTheMenuWritesTheLoggersRecordsToTheCsvFile)
{
    const std::string folder = QDir::current().absoluteFilePath("service-tools").toStdString();
    QDir().mkpath(QString::fromStdString(folder));
    const std::string logPath = folder + "/log.bin";
    const std::string csvPath = folder + "/upload.csv";
    std::remove(csvPath.c_str());
    {
        std::ofstream log(logPath, std::ios::binary);
        for (int i = 0; i < 6; ++i) {
            const int32_t stamp = static_cast<int32_t>(kServiceToolsBase + 900 * i);
            const float value = 1.25F * static_cast<float>(i) - 3.5F;
            log.write(reinterpret_cast<const char*>(&stamp), 4);
            log.write(reinterpret_cast<const char*>(&value), 4);
        }
    }
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py",
                          {"--latency", "1", "--device",
                           "addr=4,model=800,progrecs=" + ServiceToolsProgram() + ",logfile=" + logPath + ",recsize=8"},
                          error))
        << error;
    CScopedComPort port(kServiceToolsComNumber, sim.PtyPath());

    QStringList path;
    QAction* item = MenuItem(CMainFrame::ID_QUICK_UPLOAD, path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Quick Upload...");

    AnswerPassword();
    std::string count;
    responder.ExpectWindow([&](CWnd& window) {
        auto* pPorts = static_cast<CComboBox*>(window.GetDlgItem(CPelkQuickUpload::IDC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kServiceToolsComNumber - 1)
                CUserInput::Choose(window, CPelkQuickUpload::IDC_PORT, i);
        CUserInput::Type(window, CPelkQuickUpload::IDC_ADDRESS, "4");
        CUserInput::Type(window, CPelkQuickUpload::IDC_FILE, csvPath.c_str());
        responder.ExpectWindow([&count](CWnd& stats) {
            CString text;
            stats.GetDlgItem(2639)->GetWindowText(text);
            count = text.GetString();
            CUserInput::Press(stats, IDOK);
        });
        CUserInput::Press(window, CPelkQuickUpload::IDC_UPLOAD);
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "quick-upload-from-menu.png"));
        CUserInput::Press(window, CPelkQuickUpload::IDC_EXIT);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(count, "6") << ::testing::PrintToString(Messages());

    const std::string command = "python3 '" QUORIX_SOURCE_DIR "/tests/sim/pelk_csv_check.py' '" + csvPath + "' '"
                                + logPath + "' 8 4 2>&1";
    std::string verdict;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            verdict += buffer;
        pclose(pipe);
    }
    EXPECT_EQ(verdict, "OK 6\n");
}

TEST_F(PelkServiceToolsTest, Command36302OpensTheTerminalAndARawCommandGetsTheLoggersAnswer)
{
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py",
                          {"--latency", "1", "--device", "addr=1,id=4660,model=612"}, error))
        << error;
    // The terminal starts on COM1 at 9600 baud.
    CScopedComPort port(1, sim.PtyPath());

    QStringList path;
    EXPECT_EQ(MenuItem(CMainFrame::ID_PELK_DIAG, path), nullptr) << "no menu holds the terminal";

    AnswerPassword();
    std::string result;
    std::string id;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<CPelkDiagDlg&>(window);
        CUserInput::Press(dlg, CPelkDiagDlg::IDC_OPEN_CLOSE);
        id = dlg.m_strID.GetString();
        CUserInput::Type(dlg, CPelkDiagDlg::IDC_CMD, "0x01");
        CUserInput::Press(dlg, CPelkDiagDlg::IDC_SEND);
        result = dlg.m_strResult.GetString();
        dlg.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "pelk-diagnostic-from-frame.png"));
        CUserInput::Press(dlg, CPelkDiagDlg::IDC_EXIT);
    });
    app->GetMainFrame()->SendMessage(WM_COMMAND, CMainFrame::ID_PELK_DIAG, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(id, "4660");
    EXPECT_EQ(result.rfind("ACK:\r\n34 12 64 02 ", 0), 0u) << result;
    EXPECT_EQ(sim.CountEvents("RX 1 cmd=1 "), 2) << "the identification at opening, then the raw command";
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

} // namespace
