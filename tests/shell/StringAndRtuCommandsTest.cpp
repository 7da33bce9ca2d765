// The KS330 utilities and Advanced > R7 > RTU... chosen in the program's
// main window: a new Z-Node FR string on a simulated cable
// (tests/sim/znode_sim.py) is addressed and then verified into the two CSV
// files beside its node file, which Python's csv module reads back; the R7
// sheet switches the power of a simulated R7 (tests/sim/r7_sim.py), sets its
// PDP context, reads its signal quality and sends an AT command.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "comm/ComPortProbe.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CommonDialogs.h"
#include "programming/r7/CR7RTUSht.h"
#include "programming/znode/CZNodeFRAutoAddrDlg.h"
#include "programming/znode/CZNodeFRVerificationDlg.h"
#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kStringComNumber = 73;
constexpr int kRtuComNumber = 75;
constexpr int kStringPasswordId = 1727;
constexpr int kStringCheckId = 977;

CScriptedResponder::CommonDialogAction ChooseNodeFile(const std::string& path)
{
    return [path](CCommonDialog& dialog) {
        static_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
        return IDOK;
    };
}

std::vector<std::string> ReadStringCsv(const std::string& path)
{
    const std::string command = "python3 '" QUORIX_SOURCE_DIR "/tests/sim/znode_csv_read.py' '" + path + "' 2>&1";
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            std::string line = buffer;
            while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            lines.push_back(line);
        }
        pclose(pipe);
    }
    return lines;
}

class StringAndRtuCommandsTest : public QuorixAppTest {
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

    CAppProfile& Profile() { return app->GetSettings().GetAppProfile(); }
};

TEST_F(StringAndRtuCommandsTest, ANewStringIsAddressedThenVerifiedIntoCsvFilesBesideItsNodeFile)
{
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/znode_sim.py",
                          {"--unaddressed", "2", "--cmd-word", "C0DE0001", "--new-count", "134217728:134218000"},
                          error))
        << error;
    CScopedComPort port(kStringComNumber, sim.PtyPath());
    ResetDetectedComPorts();
    Profile().m_nLastAx485COMPort = kStringComNumber - 1;
    Profile().m_strZNodeAutoAddrCmdWord = "0xC0DE0001";

    QStringList path;
    QAction* addressItem = MenuItem(CQuorixApp::ID_ZNODE_AUTO_ADDRESS, path);
    ASSERT_NE(addressItem, nullptr);
    EXPECT_EQ(addressItem->text().toStdString(), "Autoaddress KS330/Z-Node FR String...");
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CZNodeFRAutoAddrDlg::IDC_NODE_COUNT, "2");
        CUserInput::Type(window, CZNodeFRAutoAddrDlg::IDC_FIRST_ADDR, "31");
        CUserInput::Press(window, CZNodeFRAutoAddrDlg::IDC_RUN);
        quorix_test::SaveScreenshot(window.m_hWnd, "ks330-auto-address-from-menu.png");
        CUserInput::Press(window, CZNodeFRAutoAddrDlg::IDC_EXIT);
    });
    addressItem->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(sim.EventsAfter("ADDRESSED "), (std::vector<std::string>{"0 31", "1 32"}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Successfully set Modbus addresses for all 2 nodes."});

    // The node file names the two nodes by serial number and new address.
    const fs::path nodes = UsersFolder() / "bath7.csv";
    std::ofstream(nodes) << "; string 7\n2101,31\n2102,32\n";
    responder.ClearMessageBoxes();
    QAction* verifyItem = MenuItem(CQuorixApp::ID_ZNODE_VERIFICATION, path);
    ASSERT_NE(verifyItem, nullptr);
    responder.ExpectCommonDialog(ChooseNodeFile(nodes.string()));
    responder.AnswerMessageBox(IDYES);
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<CZNodeFRVerificationDlg&>(window);
        CUserInput::Type(dlg, CZNodeFRVerificationDlg::IDC_TECHNICIAN, "Ana");
        CUserInput::Type(dlg, CZNodeFRVerificationDlg::IDC_NOTE, "bath 7");
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_RUN);
        ASSERT_TRUE(dlg.IsRunning()) << ::testing::PrintToString(Messages());
        CUserInput::Type(dlg, CZNodeFRVerificationDlg::IDC_REF_TEMP, "25");
        ASSERT_TRUE(WaitFor([&] { return dlg.m_nReadings >= 1; }));
        quorix_test::SaveScreenshot(dlg.m_hWnd, "ks330-verification-from-menu.png");
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_LOG_DATA);
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_RUN);
        ASSERT_TRUE(WaitFor([&] { return !dlg.IsRunning(); }));
        CUserInput::Press(dlg, CZNodeFRVerificationDlg::IDC_EXIT);
    });
    responder.AnswerMessageBox(IDYES);
    verifyItem->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Found '2' Z-Node FR.  Is this correct?", "Finished loging data!",
                                                    "Do you want to exit?"}));

    const std::set<fs::path> verified = FilesStartingWith(UsersFolder(), "bath7_verification_");
    const std::set<fs::path> raw = FilesStartingWith(UsersFolder(), "bath7_raw_");
    ASSERT_EQ(verified.size(), 1u);
    ASSERT_EQ(raw.size(), 1u);
    const std::vector<std::string> expected = {"CRLF yes", "HEADERS 1", "COMMENTS 9", "ROW T|2101|25.000|25.000|PASS",
                                               "ROW T|2102|25.000|25.000|PASS"};
    EXPECT_EQ(ReadStringCsv(verified.begin()->string()), expected);
    const std::vector<std::string> rawRows = ReadStringCsv(raw.begin()->string());
    ASSERT_GE(rawRows.size(), 4u) << ::testing::PrintToString(rawRows);
    EXPECT_EQ(rawRows[1], "HEADERS 1");
    EXPECT_EQ(rawRows[3].rfind("ROW T|1342", 0), 0u) << rawRows[3];
}

TEST_F(StringAndRtuCommandsTest, TheRtuMenuItemRunsPowerPdpSignalAndAtCommands)
{
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/r7_sim.py", {}, error)) << error;
    CScopedComPort port(kRtuComNumber, sim.PtyPath());
    ResetDetectedComPorts();
    Profile().m_nLastR7RTUCOMPort = kRtuComNumber - 1;

    QStringList path;
    QAction* item = MenuItem(CMainFrame::ID_R7_RTU_SETUP, path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced > R7");
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, kStringPasswordId, "Tide-42");
        CUserInput::Press(window, kStringCheckId);
    });
    CString rssi;
    CString ber;
    CString response;
    responder.ExpectWindow([&](CWnd& window) {
        auto& sheet = static_cast<CR7RTUSht&>(window);
        CR7RTUConnPg& conn = sheet.GetConnPage();
        quorix_test::SaveScreenshot(sheet.m_hWnd, "r7-rtu-from-menu-connection.png");
        CUserInput::Press(conn, CR7RTUConnPg::IDC_CONNECT);
        sheet.SetActivePage(1);
        CR7RTUGenPg& gen = sheet.GetGenPage();
        CUserInput::Press(gen, CR7RTUGenPg::IDC_POWER_ON);
        CUserInput::Type(gen, CR7RTUGenPg::IDC_CID, "3");
        CUserInput::Type(gen, CR7RTUGenPg::IDC_PDP_TYPE, "\"IPV4V6\"");
        CUserInput::Type(gen, CR7RTUGenPg::IDC_APN, "\"broadband\"");
        CUserInput::Press(gen, CR7RTUGenPg::IDC_PDP_SET);
        CUserInput::Press(gen, CR7RTUGenPg::IDC_SIGNAL_REFRESH);
        CUserInput::Type(gen, CR7RTUGenPg::IDC_AT_CMD, "AT");
        CUserInput::Press(gen, CR7RTUGenPg::IDC_AT_SEND);
        rssi = gen.m_strRssi;
        ber = gen.m_strBer;
        response = gen.m_strAtResponse;
        quorix_test::SaveScreenshot(sheet.m_hWnd, "r7-rtu-from-menu-configuration.png");
        CUserInput::Press(sheet, IDOK);
    });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Successfully turn ON RTU power", "Successfully set PDP context"}));
    EXPECT_STREQ(rssi.GetString(), "-73 dBm");
    EXPECT_STREQ(ber.GetString(), "0.8% to 1.6%");
    EXPECT_NE(std::string(response.GetString()).find("OK<CR><LF>"), std::string::npos) << response.GetString();
    EXPECT_TRUE(sim.HasEvent("POWER 1"));
    // AT+CGDCONT=3,"IPV4V6","broadband"\r as the R7 received it.
    std::string hex;
    for (unsigned char c : std::string("AT+CGDCONT=3,\"IPV4V6\",\"broadband\"\r")) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    EXPECT_TRUE(sim.HasEvent("AT " + hex));
    // Closing the sheet saves the port and the Modbus address for next time.
    EXPECT_EQ(Profile().m_nLastR7RTUCOMPort, kRtuComNumber - 1);
    EXPECT_EQ(Profile().m_nLastR7RTUMosbusAddr, 252);
}

} // namespace
