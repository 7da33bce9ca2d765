// The adapter programming sheet against a simulated Ax485 adapter: the
// libmodbus slave (tests/sim/modbus_slave.c) holding the adapter's
// registers, on the PC port itself or behind the simulated logger's RS-485
// port (tests/sim/prog_sim.py --rs485). The connection kinds and what they
// show, the configuration read and the armed writes as the slave receives
// them, and the command page's results and raw frames.

#include "programming/adapter/CAX485ProgSht.h"

#include "core/Crc16.h"
#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "model/CKiv_DevLib.h"
#include "model/DevLibServices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "programming/adapter/Ax485CommandArg.h"
#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/comm/OrraTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/ModbusSlaveProcess.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kAx485SheetCom = 79;
constexpr int kAx485SheetSlave = 17;

// The shipped device library, as the application's, for the sensor names.
class CAx485DevLib : public CDevLibServices {
public:
    CAx485DevLib()
    {
        m_lib.LoadFile((std::string(QUORIX_SOURCE_DIR "/resources/") + CKiv_DevLib::FileName).c_str());
        SetDevLibServices(this);
    }
    ~CAx485DevLib() override { SetDevLibServices(nullptr); }
    CKiv_DevLib* GetDevLib() override { return &m_lib; }
    CDevLibDB& GetDevLibDB() override { return m_db; }
    C420maDevLibDB& Get420maDevLibDB() override { return m_db420; }

private:
    CKiv_DevLib m_lib;
    CDevLibDB m_db;
    C420maDevLibDB m_db420;
};

std::vector<std::string> Ax485FloatWords(float value)
{
    DWORD bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char high[8];
    char low[8];
    std::snprintf(high, sizeof high, "0x%04X", static_cast<unsigned>(bits >> 16));
    std::snprintf(low, sizeof low, "0x%04X", static_cast<unsigned>(bits & 0xFFFF));
    return {high, low};
}

// The adapter's registers: readings, identity (sensor 33:15, gain 10,
// device 1048847, firmware 5.15), the gain-1 calibration block and the
// polynomial.
std::vector<std::string> AdapterRegisters()
{
    std::vector<std::string> regs{"--start", "0x0000", "0x0800", "0x0000"};
    auto floats = [&regs](std::initializer_list<float> values) {
        for (float value : values)
            for (const std::string& word : Ax485FloatWords(value))
                regs.push_back(word);
    };
    floats({12.5f, 0.0f, 21.5f});
    regs.insert(regs.end(), {"--start", "0x1000", "17", "0x0021", "0x000F", "0", "0", "0", "10", "0x0010", "0x010F",
                             "0", "515", "0", "0"});
    floats({2.0f});
    regs.insert(regs.end(), {"--start", "0x2000"});
    floats({3.25f});
    regs.insert(regs.end(), {"--start", "0x4000"});
    floats({100.0f, 1.0f, 900.0f, 10.0f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1.25f, -0.5f, 6.0e-4f});
    return regs;
}

// The CRC-16/MODBUS of the bytes as the page shows it: low byte first.
std::string CrcText(std::vector<BYTE> bytes)
{
    const WORD crc = CalcModbusCrc16(bytes.data(), static_cast<int>(bytes.size()));
    char text[16];
    std::snprintf(text, sizeof text, "%02x %02x ", crc & 0xFF, crc >> 8);
    return text;
}

bool Ax485Visible(CWnd& window, int nID)
{
    CWnd* pCtrl = window.GetDlgItem(nID);
    return pCtrl != nullptr && pCtrl->m_hWnd != nullptr && pCtrl->m_hWnd->isVisible();
}

std::string Ax485Text(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text.GetString();
}

class Ax485ProgSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        SetSettingsServices(&settings);
    }
    void TearDown() override
    {
        SetSettingsServices(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The adapter (or the registers given) straight on the PC port.
    void StartDirect(const std::vector<std::string>& regs = AdapterRegisters())
    {
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        std::vector<std::string> args{pair.EndB(), std::to_string(kAx485SheetSlave), "19200"};
        args.insert(args.end(), regs.begin(), regs.end());
        ASSERT_TRUE(slave.Start(args, error)) << error;
        port = std::make_unique<CScopedComPort>(kAx485SheetCom, pair.EndA());
    }

    // The adapter on the RS-485 port of the logger at address 1.
    void StartBehindLogger()
    {
        std::string error;
        ASSERT_TRUE(pair.Start(error)) << error;
        std::vector<std::string> args{pair.EndB(), std::to_string(kAx485SheetSlave), "19200"};
        const std::vector<std::string> regs = AdapterRegisters();
        args.insert(args.end(), regs.begin(), regs.end());
        ASSERT_TRUE(slave.Start(args, error)) << error;
        ASSERT_TRUE(StartProgSim(sim, port, kAx485SheetCom, {"--device", "addr=1", "--rs485", pair.EndA()}));
    }

    void RunSheet(std::function<void(CAX485ProgSht&)> action)
    {
        responder.ExpectWindow([action](CWnd& window) {
            auto& sheet = static_cast<CAX485ProgSht&>(window);
            action(sheet);
            if (sheet.GetSafeHwnd() != nullptr)
                CUserInput::Press(sheet, IDOK);
        });
        CAX485ProgSht sheet;
        sheet.DoModal();
    }

    static void ChooseKind(CAX485ProgConnPg& conn, int nType)
    {
        auto* pKinds = static_cast<CComboBox*>(conn.GetDlgItem(CAX485ProgConnPg::IDC_CONNECTION));
        for (int i = 0; i < pKinds->GetCount(); ++i)
            if (static_cast<int>(pKinds->GetItemData(i)) == nType)
                CUserInput::Choose(conn, CAX485ProgConnPg::IDC_CONNECTION, i);
    }

    static void Connect(CAX485ProgSht& sheet, int nKind, int nModbusAddr)
    {
        CAX485ProgConnPg& conn = sheet.GetConnPage();
        auto* pPorts = static_cast<CComboBox*>(conn.GetDlgItem(CAX485ProgConnPg::IDC_PC_PORT));
        for (int i = 0; i < pPorts->GetCount(); ++i)
            if (static_cast<int>(pPorts->GetItemData(i)) == kAx485SheetCom - 1)
                CUserInput::Choose(conn, CAX485ProgConnPg::IDC_PC_PORT, i);
        ChooseKind(conn, nKind);
        CUserInput::Type(conn, CAX485ProgConnPg::IDC_LOGGER_ADDR, "1");
        CUserInput::Type(conn, CAX485ProgConnPg::IDC_MODBUS_ADDR, std::to_string(nModbusAddr).c_str());
        CUserInput::Press(conn, CAX485ProgConnPg::IDC_CONNECT);
    }

    template <class T>
    static T& Activate(CAX485ProgSht& sheet, T& page)
    {
        for (int i = 0; i < sheet.GetPageCount(); ++i)
            if (sheet.GetPage(i) == &page)
                sheet.SetActivePage(i);
        return page;
    }

    static void Shot(CWnd& window, const char* name)
    {
        window.m_hWnd->adjustSize();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, name));
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CKorvaneTestShell shell;
    CTestOrraSettings orraSettings;
    CSettingsSet settings;
    CScriptedResponder responder;
    CAx485DevLib devLib;
    CPtyPair pair;
    CModbusSlaveProcess slave;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

TEST(Ax485CommandArg, TokensBecomeBytesLeastSignificantFirst)
{
    struct Case {
        const char* text;
        bool ok;
        std::vector<BYTE> bytes;
    };
    const Case cases[] = {
        {"", true, {}},
        {"0x1234", true, {0x34, 0x12}},
        {"0x123", true, {0x23, 0x01}},
        {"0x12", true, {0x12}},
        {"0x123456", true, {0x56, 0x34, 0x12}},
        {"0x123456789", true, {0x89, 0x67, 0x45, 0x23}},
        {"0d2300", true, {0x2C, 0x01}},
        {"0d170000", true, {0x70}},
        {"0d4100", false, {}},
        {"0d1x", false, {}},
        {"0f1", true, {0x00, 0x00, 0x80, 0x3F}},
        {"'A' \\r \\n", true, {'A', 13, 10}},
        {"^A ^`", true, {33, 64}},
        {"\"a\\nb\\\\\"", true, {'a', 10, 'b', '\\'}},
        {"\"ends in a backslash\\\"", false, {}},
        {"  7 300 -1  ", true, {7, 44, 0xFF}},
        {"0xZZ", false, {}},
        {"seven", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<BYTE> bytes;
        ASSERT_EQ(c.ok, ParseAx485CommandArg(c.text, bytes) != FALSE);
        if (c.ok) {
            EXPECT_EQ(c.bytes, bytes);
        }
    }
}

TEST_F(Ax485ProgSheetTest, EachKindOfLinkShowsItsOwnControlsAndPortSpeed)
{
    struct Case {
        int nType;
        const char* name;
        bool loggerAddress;
        const char* group;
        bool number;
        bool customize;
        bool ipPort;
        int nBaud;
    };
    const Case cases[] = {
        {0, "Direct to PC", false, "Pelk Settings", false, false, false, 19200},
        {9, "Through Pelk", true, "Pelk Settings", false, false, false, 9600},
        {13, "Through 7320-Pelk (Landline Modem)", true, "Pelk Settings", true, true, false, 9600},
        {21, "Through 7330-Pelk (Cellular)", true, "Pelk Settings", true, false, true, 9600},
        {17, "Through 7340-Pelk (Radio)", true, "Pelk Settings", false, false, false, 9600},
        {29, "Through 7350-Pelk (Ethernet)", true, "Pelk Settings", false, false, false, 9600},
        {31, "Through 7355-Pelk (Wi-Fi)", true, "Pelk Settings", false, false, false, 9600},
        {35, "Through Kesta80", true, "Kesta Settings", false, false, false, 9600},
        {37, "Through Kesta80C (Cellular)", true, "Kesta Settings", true, false, true, 9600},
        {39, "Through Kesta80R (Radio)", true, "Kesta Settings", false, false, false, 9600},
    };
    RunSheet([&](CAX485ProgSht& sheet) {
        EXPECT_EQ(std::string(sheet.GetTitle().GetString()), " Z-Node FR/Ax-RS485 Adapter Setup ");
        EXPECT_FALSE(Ax485Visible(sheet, IDCANCEL));
        EXPECT_EQ(Ax485Text(sheet, IDOK), "Close");
        ASSERT_EQ(sheet.GetPageCount(), 3);
        CAX485ProgConnPg& conn = sheet.GetConnPage();
        EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_MODBUS_ADDR), "251") << "nothing remembered yet";
        auto* pKinds = static_cast<CComboBox*>(conn.GetDlgItem(CAX485ProgConnPg::IDC_CONNECTION));
        ASSERT_EQ(pKinds->GetCount(), static_cast<int>(std::size(cases)));
        for (int i = 0; i < pKinds->GetCount(); ++i) {
            const Case& c = cases[i];
            SCOPED_TRACE(c.name);
            CString text;
            pKinds->GetLBText(i, text);
            EXPECT_EQ(std::string(text.GetString()), c.name);
            EXPECT_EQ(static_cast<int>(pKinds->GetItemData(i)), c.nType);
            CUserInput::Choose(conn, CAX485ProgConnPg::IDC_CONNECTION, i);
            EXPECT_EQ(c.loggerAddress, Ax485Visible(conn, CAX485ProgConnPg::IDC_LOGGER_ADDR));
            EXPECT_EQ(c.loggerAddress, Ax485Visible(conn, CAX485ProgConnPg::IDC_LOGGER_GROUP));
            EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_LOGGER_GROUP), c.group);
            EXPECT_EQ(c.number, Ax485Visible(conn, CAX485ProgConnPg::IDC_NUMBER));
            EXPECT_EQ(c.customize, Ax485Visible(conn, CAX485ProgConnPg::IDC_CUSTOMIZE));
            EXPECT_EQ(c.ipPort, Ax485Visible(conn, CAX485ProgConnPg::IDC_IP_PORT));
            EXPECT_EQ(c.nBaud, conn.GetPortInfo().GetBaudRate());
            EXPECT_EQ(c.customize ? 2 : 0, conn.GetPortInfo().GetHandshake());
            if (c.nType == 39) {
                EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_LOGGER_ADDR_LABEL), "Kesta Address");
            }
            if (c.nType == 13) {
                EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_NUMBER_LABEL), "Phone number");
                // "Customize..." does nothing: no window opens.
                CUserInput::Press(conn, CAX485ProgConnPg::IDC_CUSTOMIZE);
                CUserInput::Type(conn, CAX485ProgConnPg::IDC_NUMBER, "5551234");
            }
            if (c.nType == 21)
                CUserInput::Type(conn, CAX485ProgConnPg::IDC_NUMBER, "10.1.2.3");
        }
        // The cellular logger's address comes back; the phone number did
        // not outlive its kind.
        ChooseKind(conn, 21);
        EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_NUMBER), "10.1.2.3");
        ChooseKind(conn, 13);
        EXPECT_NE(Ax485Text(conn, CAX485ProgConnPg::IDC_NUMBER), "5551234");
        ChooseKind(conn, 37);
        CUserInput::Type(conn, CAX485ProgConnPg::IDC_IP_PORT, "4001");
        CUserInput::Type(conn, CAX485ProgConnPg::IDC_LOGGER_ADDR, "12");
        CUserInput::Type(conn, CAX485ProgConnPg::IDC_MODBUS_ADDR, "33");
        Shot(sheet, "ax485-sheet-connection.png");
    });
    // The next opening starts where this one ended.
    EXPECT_EQ(GetAppProfile().m_nLastAx485Conn, 37);
    RunSheet([&](CAX485ProgSht& sheet) {
        CAX485ProgConnPg& conn = sheet.GetConnPage();
        EXPECT_EQ(conn.m_nConnType, 37);
        EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_NUMBER), "10.1.2.3");
        EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_IP_PORT), "4001");
        EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_LOGGER_ADDR), "12");
        EXPECT_EQ(Ax485Text(conn, CAX485ProgConnPg::IDC_MODBUS_ADDR), "33");
    });
}

// The adapter on the PC port: the configuration page reads it on its first
// visit, then the armed settings go out in their order, each disarmed as
// it succeeds, as the libmodbus slave shows.
TEST_F(Ax485ProgSheetTest, TheConfigurationPageReadsAndWritesADirectAdapter)
{
    StartDirect();
    RunSheet([&](CAX485ProgSht& sheet) {
        Connect(sheet, 0, kAx485SheetSlave);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages()) << shell.diag;
        EXPECT_EQ(Messages().back(), "Successfully openned connection to device.  Click 'Configuration' tab to read "
                                     "Z-Node FR/Ax-RS485 adapter setting.");
        CAX485ProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        EXPECT_EQ(gen.m_bRefresh, 0);
        EXPECT_EQ(std::string(gen.m_strDevID.GetString()), "0x0010010F (Ax-RS485 Adapter)") << shell.diag;
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_FIRMWARE), "V5.15");
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_HARDWARE), "Rev5");
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT1_MV), "100.000");
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT2_VAL), "10.000");
        EXPECT_EQ(gen.m_nGainIdx, 1);
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_COEF_A), "1.2500e+000");
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_COEF_C), "6.0000e-004");
        EXPECT_FALSE(Ax485Visible(gen, CAX485ProgGenPg::IDC_SWITCH_A)) << "a direct adapter has no logger";
        EXPECT_EQ(sheet.GetDevID(), 1048847u);
        auto* pSensors = static_cast<CComboBox*>(gen.GetDlgItem(CAX485ProgGenPg::IDC_SENSOR));
        ASSERT_GE(pSensors->GetCurSel(), 0);
        EXPECT_EQ(pSensors->GetItemData(pSensors->GetCurSel()), 2162703u);
        Shot(sheet, "ax485-sheet-configuration.png");
        (void)slave.ReadOutput(200);

        // A point's mV beyond 5000 stops the apply at its step.
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_EDIT_PT1, BST_CHECKED);
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_PT1_MV, "6000");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(Messages().back(),
                  "Point1 mV: Out of range.  Please enter a number between 0.000000 and 5000.000000.");
        EXPECT_EQ(gen.m_bEditPt1, 1);

        CUserInput::Type(gen, CAX485ProgGenPg::IDC_PT1_MV, "150");
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_PT1_VAL, "2");
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_EDIT_GAIN, BST_CHECKED);
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_GAIN_X100, BST_CHECKED);
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_EDIT_POLY, BST_CHECKED);
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_COEF_B, "0.75");
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_EDIT_SENSOR, BST_CHECKED);
        for (int i = 0; i < pSensors->GetCount(); ++i)
            if (pSensors->GetItemData(i) == 2162700u)
                CUserInput::Choose(gen, CAX485ProgGenPg::IDC_SENSOR, i);
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(gen.m_bEditPt1 + gen.m_bEditGain + gen.m_bEditPoly + gen.m_bEditSensor, 0)
            << ::testing::PrintToString(Messages()) << shell.diag;
        const std::string out = slave.ReadOutput(500);
        for (const char* regs : {"REGS 4097 0021 000C", "REGS 16384 4316 0000", "REGS 16386 4000 0000",
                                 "REGS 4102 0064", "REGS 16418 3F40 0000"})
            EXPECT_NE(out.find(regs), std::string::npos) << regs << "\n" << out;

        // The same address is refused; another is written and becomes the
        // sheet's.
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_EDIT_ADDR, BST_CHECKED);
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_NEW_ADDR, "17");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(Messages().back(), "Same Modbus address.");
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_NEW_ADDR, "252");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(Messages().back(), "Invalid address.  Pelk address must be from 1 to 251.");
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_NEW_ADDR, "18");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(gen.m_bEditAddr, 0) << ::testing::PrintToString(Messages());
        EXPECT_EQ(sheet.GetConnPage().GetModbusAddr(), 18);
        EXPECT_NE(slave.ReadOutput(500).find("REGS 4096 0012"), std::string::npos);
    });
}

// The command page lists the adapter's commands after the configuration
// page read an adapter, and shows each result with its raw frames.
TEST_F(Ax485ProgSheetTest, TheCommandPageShowsResultsAndFrames)
{
    StartDirect();
    RunSheet([&](CAX485ProgSht& sheet) {
        Connect(sheet, 0, kAx485SheetSlave);
        Activate(sheet, sheet.GetGenPage());
        CAX485ProgCmdPg& cmd = Activate(sheet, sheet.GetCmdPage());
        auto* pCommands = static_cast<CComboBox*>(cmd.GetDlgItem(CAX485ProgCmdPg::IDC_COMMAND));
        ASSERT_EQ(pCommands->GetCount(), 5);

        struct Case {
            int nItem;
            const char* arg;
            const char* result;
        };
        const Case cases[] = {
            {0, "", "12.500 mV"}, {1, "0x1234", "3.250"}, {2, "", "2.000 mV"}, {0, "0d4100", "2.000 mV"}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.nItem);
            CUserInput::Choose(cmd, CAX485ProgCmdPg::IDC_COMMAND, c.nItem);
            CUserInput::Type(cmd, CAX485ProgCmdPg::IDC_ARG, c.arg);
            CUserInput::Press(cmd, CAX485ProgCmdPg::IDC_SEND);
            EXPECT_EQ(Ax485Text(cmd, CAX485ProgCmdPg::IDC_RESULT), c.result);
        }
        EXPECT_EQ(Messages().back(), "Bad arg");
        // Read mV offset, as the request and reply went.
        EXPECT_EQ(Ax485Text(cmd, CAX485ProgCmdPg::IDC_SEND_BYTES), "11 04 10 0d 00 02 " + CrcText({17, 4, 0x10, 0x0d, 0, 2}));
        EXPECT_EQ(Ax485Text(cmd, CAX485ProgCmdPg::IDC_RECV_BYTES),
                  "11 04 04 40 00 00 00 " + CrcText({17, 4, 4, 0x40, 0, 0, 0}));

        // Clearing the offset asks first; No sends nothing.
        (void)slave.ReadOutput(200);
        CUserInput::Type(cmd, CAX485ProgCmdPg::IDC_ARG, "");
        responder.AnswerMessageBox(IDNO);
        CUserInput::Choose(cmd, CAX485ProgCmdPg::IDC_COMMAND, 3);
        CUserInput::Press(cmd, CAX485ProgCmdPg::IDC_SEND);
        EXPECT_EQ(Ax485Text(cmd, CAX485ProgCmdPg::IDC_RESULT), "2.000 mV");
        EXPECT_EQ(responder.MessageBoxes().back().nAnswer, IDNO);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Choose(cmd, CAX485ProgCmdPg::IDC_COMMAND, 4);
        cmd.GetDlgItem(CAX485ProgCmdPg::IDC_ARG)->SetFocus();
        CUserInput::PressEnter(cmd);
        EXPECT_EQ(Ax485Text(cmd, CAX485ProgCmdPg::IDC_RESULT), "1");
        const std::string out = slave.ReadOutput(500);
        EXPECT_EQ(out.find("REGS 4109 0000"), std::string::npos) << out;
        EXPECT_NE(out.find("REGS 4109 0001"), std::string::npos) << out;
        Shot(sheet, "ax485-sheet-command.png");
    });
}

// Behind the logger the same operations go through its RS-485 port, and
// the logger's switched power A shows.
TEST_F(Ax485ProgSheetTest, AnAdapterBehindTheLoggerIsReadAndWritten)
{
    StartBehindLogger();
    RunSheet([&](CAX485ProgSht& sheet) {
        Connect(sheet, 9, kAx485SheetSlave);
        ASSERT_TRUE(sheet.GetConnPage().IsConnected()) << ::testing::PrintToString(Messages()) << shell.diag;
        CAX485ProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        EXPECT_EQ(std::string(gen.m_strDevID.GetString()), "0x0010010F (Ax-RS485 Adapter)") << shell.diag;
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT2_MV), "900.000");
        EXPECT_TRUE(Ax485Visible(gen, CAX485ProgGenPg::IDC_SWITCH_A));
        EXPECT_TRUE(sim.HasEvent("ROUTE 1 open 7"));
        (void)slave.ReadOutput(200);
        CUserInput::SetCheck(gen, CAX485ProgGenPg::IDC_EDIT_PT2, BST_CHECKED);
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_PT2_MV, "800");
        CUserInput::Type(gen, CAX485ProgGenPg::IDC_PT2_VAL, "8");
        CUserInput::Press(sheet, ID_APPLY_NOW);
        EXPECT_EQ(gen.m_bEditPt2, 0) << ::testing::PrintToString(Messages()) << shell.diag;
        const std::string out = slave.ReadOutput(1000);
        EXPECT_NE(out.find("REGS 16388 4448 0000"), std::string::npos) << out;
        EXPECT_NE(out.find("REGS 16390 4100 0000"), std::string::npos) << out;

        CAX485ProgCmdPg& cmd = Activate(sheet, sheet.GetCmdPage());
        CUserInput::Choose(cmd, CAX485ProgCmdPg::IDC_COMMAND, 1);
        CUserInput::Press(cmd, CAX485ProgCmdPg::IDC_SEND);
        EXPECT_EQ(Ax485Text(cmd, CAX485ProgCmdPg::IDC_RESULT), "3.250");
        Shot(sheet, "ax485-sheet-through-logger.png");
    });
}

// Nothing answers: the identity shows "???" and the Generic sensor; the
// command page then offers the node's one command.
TEST_F(Ax485ProgSheetTest, ASilentAdapterShowsUnknownIdentity)
{
    StartDirect();
    RunSheet([&](CAX485ProgSht& sheet) {
        Connect(sheet, 0, kAx485SheetSlave + 5);
        CAX485ProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_DEV_ID), "???");
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_FIRMWARE), "???");
        EXPECT_EQ(gen.m_nFirmware, -1);
        auto* pSensors = static_cast<CComboBox*>(gen.GetDlgItem(CAX485ProgGenPg::IDC_SENSOR));
        ASSERT_GE(pSensors->GetCurSel(), 0);
        EXPECT_EQ(pSensors->GetItemData(pSensors->GetCurSel()), 0u);
        CAX485ProgCmdPg& cmd = Activate(sheet, sheet.GetCmdPage());
        auto* pCommands = static_cast<CComboBox*>(cmd.GetDlgItem(CAX485ProgCmdPg::IDC_COMMAND));
        ASSERT_EQ(pCommands->GetCount(), 1);
        EXPECT_NE(shell.diag.find("Unrecognized device ID: 0x00000000"), std::string::npos);
    });
}

// An adapter set to a Cyclops sensor (39:8) has a fixed gain: its group
// shows, the point captions name the calibration block the combo chooses,
// and Refresh reads that block.
TEST_F(Ax485ProgSheetTest, AGainSensorNamesItsCalibrationBlockInThePointCaptions)
{
    std::vector<std::string> regs = AdapterRegisters();
    for (size_t i = 0; i + 1 < regs.size(); ++i) {
        if (regs[i] == "0x0021" && regs[i + 1] == "0x000F") {
            regs[i] = "0x0027";
            regs[i + 1] = "0x0008";
        }
    }
    // Point 1 mV of the gain-100 block (0x4010).
    const std::vector<std::string> mV55 = Ax485FloatWords(55.0f);
    for (size_t i = 0; i < regs.size(); ++i) {
        if (regs[i] == "0x4000") {
            regs[i + 1 + 16] = mV55[0];
            regs[i + 1 + 17] = mV55[1];
        }
    }
    StartDirect(regs);
    RunSheet([&](CAX485ProgSht& sheet) {
        Connect(sheet, 0, kAx485SheetSlave);
        CAX485ProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        EXPECT_TRUE(Ax485Visible(gen, CAX485ProgGenPg::IDC_GAIN_X1)) << shell.diag;
        EXPECT_TRUE(Ax485Visible(gen, CAX485ProgGenPg::IDC_CAL_GAIN));
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT1_GROUP), "Point 1 [Gain 1]");
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT1_MV), "100.000");
        CUserInput::Choose(gen, CAX485ProgGenPg::IDC_CAL_GAIN, 2);
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT2_GROUP), "Point 2 [Gain 100]");
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT1_MV), "100.000") << "not read again until Refresh";
        CUserInput::Press(gen, CAX485ProgGenPg::IDC_REFRESH);
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_PT1_MV), "55.000") << shell.diag;
        Shot(sheet, "ax485-sheet-gain-sensor.png");
    });
}

// A Z-Node FR node answers on the adapter's layout with its own device id:
// no sensor, point or polynomial groups, and the command page reads its
// temperature.
TEST_F(Ax485ProgSheetTest, AZNodeShowsItsIdentityAndTemperatureOnly)
{
    std::vector<std::string> regs{"--start", "0x0006"};
    regs.insert(regs.end(), {"0x41AC", "0x0000"}); // 21.5
    regs.insert(regs.end(), {"--start", "0x1000", "17", "0", "0", "0", "0", "0", "1", "0x0010", "0x0109", "0", "310"});
    StartDirect(regs);
    RunSheet([&](CAX485ProgSht& sheet) {
        Connect(sheet, 0, kAx485SheetSlave);
        CAX485ProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_DEV_ID), "0x00100109 (Z-Node FR)") << shell.diag;
        EXPECT_EQ(Ax485Text(gen, CAX485ProgGenPg::IDC_FIRMWARE), "V3.10");
        for (int nID : {CAX485ProgGenPg::IDC_SENSOR, CAX485ProgGenPg::IDC_PT1_MV, CAX485ProgGenPg::IDC_COEF_A})
            EXPECT_FALSE(Ax485Visible(gen, nID)) << nID;
        CAX485ProgCmdPg& cmd = Activate(sheet, sheet.GetCmdPage());
        auto* pCommands = static_cast<CComboBox*>(cmd.GetDlgItem(CAX485ProgCmdPg::IDC_COMMAND));
        ASSERT_EQ(pCommands->GetCount(), 1);
        CUserInput::Press(cmd, CAX485ProgCmdPg::IDC_SEND);
        EXPECT_EQ(Ax485Text(cmd, CAX485ProgCmdPg::IDC_RESULT), "21.50 C");
        EXPECT_EQ(shell.diag.find("Unrecognized device ID"), std::string::npos);
    });
}

// Disconnected, the command page's controls are off, and Enter says so.
TEST_F(Ax485ProgSheetTest, TheCommandPageNeedsAConnection)
{
    RunSheet([&](CAX485ProgSht& sheet) {
        CAX485ProgCmdPg& cmd = Activate(sheet, sheet.GetCmdPage());
        EXPECT_FALSE(cmd.GetDlgItem(CAX485ProgCmdPg::IDC_SEND)->IsWindowEnabled());
        EXPECT_FALSE(cmd.GetDlgItem(CAX485ProgCmdPg::IDC_ARG)->IsWindowEnabled());
        CUserInput::PressEnter(cmd);
        EXPECT_EQ(Messages().back(), "Connection not opened.");
        // Ctrl+Alt+B opens the Modbus scale dialog only while connected: a
        // dialog here would find no action and fail the test.
        CAX485ProgGenPg& gen = Activate(sheet, sheet.GetGenPage());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("b"));
        QApplication::sendEvent(gen.GetDlgItem(CAX485ProgGenPg::IDC_NEW_ADDR)->m_hWnd, &press);
        EXPECT_EQ(gen.m_strDevID.GetLength(), 0) << "nothing was read";
    });
}

// The adapter's number fields take only the whole text as a number a float
// holds, and name the field in the message of what they refuse.
TEST_F(Ax485ProgSheetTest, NumberFieldsRefuseWhatIsNotWhollyANumber)
{
    const struct {
        const char* text;
        const char* message; // nullptr: taken
        float fValue;
    } cases[] = {
        {"12.5", nullptr, 12.5f},
        {" 3 ", nullptr, 3.0f},
        {"12.5m", "Offset: Please enter a valid number.", 0},
        {"", "Offset: Please enter a valid number.", 0},
        {"nan", "Offset: Please enter a valid number.", 0},
        {"1e39", "Offset: Please enter a valid number.", 0},
        {"1e29", "Offset: Out of range.  Please enter a number between -100.000000 and 100.000000.", 0},
        {"-101", "Offset: Out of range.  Please enter a number between -100.000000 and 100.000000.", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        responder.ClearMessageBoxes();
        float fValue = -1.0f;
        EXPECT_EQ(CheckAx485NumberField("Offset", c.text, -100.0f, 100.0f, fValue) != FALSE, c.message == nullptr);
        if (c.message == nullptr) {
            EXPECT_EQ(fValue, c.fValue);
            EXPECT_TRUE(responder.MessageTexts().empty());
        } else {
            EXPECT_EQ(fValue, -1.0f);
            EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        }
    }
}

} // namespace
