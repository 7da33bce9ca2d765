// Advanced > ZNode FR/Ax-RS485 Adapter > Setup... in the program's main
// window: after the supervisor password the adapter sheet opens, reads and
// writes a simulated adapter (the libmodbus slave of tests/sim/
// modbus_slave.c) straight on a PC port and behind the simulated logger,
// and sends single commands whose raw frames it shows.

#include "QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"

#include "core/Crc16.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CMenu.h"
#include "programming/adapter/CAX485ProgSht.h"
#include "settings/CAppCfg.h"
#include "tests/sim/ModbusSlaveProcess.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kAx485CommandCom = 76;
constexpr int kAx485CommandSlave = 17;
constexpr int kAx485PasswordId = 1727;
constexpr int kAx485CheckId = 977;

std::string Ax485FloatArg(float value, bool bLow)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(bLow ? bits & 0xFFFF : bits >> 16));
    return text;
}

std::string Ax485CtrlText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

class Ax485SetupCommandTest : public QuorixAppTest {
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

    // The adapter: mV reading 12.5, sensor 33:15, gain 10, device 1048847,
    // firmware 5.15, and its calibration and polynomial registers.
    void StartAdapter()
    {
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        std::vector<std::string> args{pair.EndB(), std::to_string(kAx485CommandSlave), "19200", "--start", "0x0002",
                                      Ax485FloatArg(12.5f, false), Ax485FloatArg(12.5f, true), "--start", "0x1000",
                                      "17", "0x0021", "0x000F", "0", "0", "0", "10", "0x0010", "0x010F", "0", "515",
                                      "0", "0", "0", "0", "--start", "0x2000", "0x4050", "0", "--start", "0x4000"};
        for (int i = 0; i < 0x26; ++i)
            args.push_back("0");
        ASSERT_TRUE(slave.Start(args, error)) << error;
    }

    void AnswerPassword()
    {
        responder.ExpectWindow([](CWnd& window) {
            CUserInput::Type(window, kAx485PasswordId, "Tide-42");
            CUserInput::Press(window, kAx485CheckId);
        });
    }

    template <class T>
    static T& ActivateAx485Page(CAX485ProgSht& sheet, T& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        return page;
    }

    // Connects by the kind, reads the adapter, writes the gain, and reads
    // its mV on the command page; the screenshots carry the prefix.
    void WorkTheSheet(CAX485ProgSht& sheet, int nKind, const std::string& shotPrefix)
    {
        CAX485ProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CAX485ProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kAx485CommandCom - 1)
                CUserInput::Choose(conn, CAX485ProgConnPg::IDC_PC_PORT, i);
        auto* pKinds = static_cast<CComboBox*>(conn.GetDlgItem(CAX485ProgConnPg::IDC_CONNECTION));
        for (int i = 0; i < pKinds->GetCount(); ++i)
            if (static_cast<int>(pKinds->GetItemData(i)) == nKind)
                CUserInput::Choose(conn, CAX485ProgConnPg::IDC_CONNECTION, i);
        CUserInput::Type(conn, CAX485ProgConnPg::IDC_LOGGER_ADDR, "1");
        CUserInput::Type(conn, CAX485ProgConnPg::IDC_MODBUS_ADDR, std::to_string(kAx485CommandSlave).c_str());
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, (shotPrefix + "-connection.png").c_str()));
        CUserInput::Press(conn, CAX485ProgConnPg::IDC_CONNECT);
        ASSERT_TRUE(conn.IsConnected()) << ::testing::PrintToString(Messages());

        CAX485ProgGenPg& gen = ActivateAx485Page(sheet, sheet.GetGenPage());
        readID = Ax485CtrlText(gen, CAX485ProgGenPg::IDC_DEV_ID);
        (void)slave.ReadOutput(200);
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_EDIT_GAIN, BST_CHECKED);
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_GAIN_X1, BST_CHECKED);
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, (shotPrefix + "-configuration.png").c_str()));
        CUserInput::Press(sheet, ID_APPLY_NOW);
        written = slave.ReadOutput(1000);

        CAX485ProgCmdPg& cmd = ActivateAx485Page(sheet, sheet.GetCmdPage());
        CUserInput::Choose(cmd, CAX485ProgCmdPg::IDC_COMMAND, 0);
        CUserInput::Press(cmd, CAX485ProgCmdPg::IDC_SEND);
        result = Ax485CtrlText(cmd, CAX485ProgCmdPg::IDC_RESULT);
        sent = Ax485CtrlText(cmd, CAX485ProgCmdPg::IDC_SEND_BYTES);
        received = Ax485CtrlText(cmd, CAX485ProgCmdPg::IDC_RECV_BYTES);
        EXPECT_TRUE(quorix_test::SaveScreenshot(sheet.m_hWnd, (shotPrefix + "-command.png").c_str()));
        CUserInput::Press(sheet, IDOK);
    }

    void ExpectAdapterWorked()
    {
        EXPECT_EQ(readID, "0x0010010F (Ax-RS485 Adapter)");
        EXPECT_NE(written.find("REGS 4102 0001"), std::string::npos) << written;
        EXPECT_EQ(result, "12.500 mV");
        const BYTE request[] = {kAx485CommandSlave, 4, 0, 2, 0, 2};
        const WORD crc = CalcModbusCrc16(request, 6);
        char expected[64];
        std::snprintf(expected, sizeof expected, "11 04 00 02 00 02 %02x %02x ", crc & 0xFF, crc >> 8);
        EXPECT_EQ(sent, expected);
        EXPECT_EQ(received.substr(0, 21), "11 04 04 41 48 00 00 ");
    }

    CPtyPair pair;
    CModbusSlaveProcess slave;
    std::string readID;
    std::string written;
    std::string result;
    std::string sent;
    std::string received;
};

TEST_F(Ax485SetupCommandTest, SetupReadsAndWritesAnAdapterOnThePCPort)
{
    ASSERT_NO_FATAL_FAILURE(StartAdapter());
    CScopedComPort port(kAx485CommandCom, pair.EndA());
    QStringList path;
    QAction* item = MenuItem(CMainFrame::ID_AX485_SETUP, path);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(path.join(" > ").toStdString(), "&Advanced > ZNode FR/Ax-RS485 Adapter");
    EXPECT_EQ(item->text().toStdString(), "&Setup...");

    AnswerPassword();
    responder.ExpectWindow([&](CWnd& window) { WorkTheSheet(static_cast<CAX485ProgSht&>(window), 0, "ax485-direct"); });
    item->trigger();
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ExpectAdapterWorked();
    for (const std::string& message : Messages())
        EXPECT_EQ(message.find("not available yet"), std::string::npos) << message;
}

TEST_F(Ax485SetupCommandTest, SetupReadsAndWritesAnAdapterBehindTheLogger)
{
    ASSERT_NO_FATAL_FAILURE(StartAdapter());
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(std::string(QUORIX_SOURCE_DIR) + "/tests/sim/prog_sim.py",
                          {"--latency", "1", "--device", "addr=1", "--rs485", pair.EndA()}, error))
        << error;
    CScopedComPort port(kAx485CommandCom, sim.PtyPath());
    AnswerPassword();
    responder.ExpectWindow([&](CWnd& window) { WorkTheSheet(static_cast<CAX485ProgSht&>(window), 9, "ax485-logger"); });
    app->GetMainFrame()->SendMessage(WM_COMMAND, CMainFrame::ID_AX485_SETUP, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    ExpectAdapterWorked();
    EXPECT_TRUE(sim.HasEvent("ROUTE 1 open 7"));
}

} // namespace
