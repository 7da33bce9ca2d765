// The two Modbus register test dialogs, run modally through the scripted
// responder against a simulated Modbus ASCII slave on a pseudo-terminal
// reached as COM1 (both dialogs open with the first port).

#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "protocols/CCommModbus.h"
#include "protocols/ui/CCommTestDlg.h"
#include "protocols/ui/CModbusTestDlg.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int IDC_READ = 920;
constexpr int IDC_READ_CMD = 923;
constexpr int IDC_READ_REPLY = 927;
constexpr int IDC_WRITE = 928;
constexpr int IDC_READ_FIRST = 929;
constexpr int IDC_READ_NUM = 931;
constexpr int IDC_BASE_ADDRESS = 935;
constexpr int IDC_SONDE_ADDRESS = 939;
constexpr int IDC_VALUES = 940;
constexpr int IDC_WRITE_CMD = 942;
constexpr int IDC_WRITE_REPLY = 944;
constexpr int IDC_WRITE_FIRST = 949;
constexpr int IDC_RESULT = 957;
constexpr int IDC_EXIT = 977;
constexpr int IDC_PORT_SETTING = 1019;
constexpr int IDC_DIAG_PORT = 1035;
constexpr int IDC_MODBUS_ADDRESS = 2380;
// The port settings dialog's baud list and buttons.
constexpr int IDC_SETUP_BAUD = 1030;
constexpr int IDC_SETUP_OK = 977;
constexpr int IDC_SETUP_CANCEL = 1000;
constexpr int kBaud38400Position = 6;

constexpr int kSimWaitMs = 5000;

const char kRecvTimeoutMessage[] = "Error receiving Modbus respond.  Ecode=4";

CString TextOf(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

// The Modbus ASCII line of frame bytes given in hex, its check byte added.
std::string LineOf(const std::string& hexBytes)
{
    unsigned sum = 0;
    for (size_t i = 0; i + 1 < hexBytes.size(); i += 2)
        sum += static_cast<unsigned>(std::stoul(hexBytes.substr(i, 2), nullptr, 16));
    char check[3];
    std::snprintf(check, sizeof check, "%02X", (0x100 - (sum & 0xFF)) & 0xFF);
    return ":" + hexBytes + check + "\r\n";
}

class ModbusTestDlgsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }
    void TearDown() override
    {
        link.Close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void StartSlave(const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_sim.py", args, error)) << error;
        // The scope being replaced restores the variable it found, so it
        // ends before the next one begins.
        com1.reset();
        com1 = std::make_unique<CScopedComPort>(1, sim.PtyPath());
    }

    // Opens the link as the menu command does before the sonde dialog.
    void OpenLinkOnCom1()
    {
        CCommPortInfo diag;
        diag.SetDefaultsDiag(0);
        link.CopyPortInfo(diag);
        ASSERT_TRUE(link.Open());
    }

    template <class Dialog>
    INT_PTR Run(const std::function<void(CWnd&)>& action, const std::function<void(CWnd&)>& setupAction = {})
    {
        responder.ExpectWindow(action);
        if (setupAction)
            responder.ExpectWindow(setupAction);
        Dialog dlg(&link);
        return dlg.DoModal();
    }

    CSimProcess sim;
    std::unique_ptr<CScopedComPort> com1;
    CCommModbus link;
    CScriptedResponder responder;
};

// ---------------------------------------------------------------------------
// The sonde dialog

TEST_F(ModbusTestDlgsTest, SondeReadOfDataRegistersGoesToBasePlusSondeAndShowsFloats)
{
    StartSlave({"--address", "3", "--float", "384=12.5", "--float", "386=-3.25"});
    OpenLinkOnCom1();
    const std::string request = LineOf("030301800004");
    Run<CCommTestDlg>([&](CWnd& window) {
        EXPECT_EQ(TextOf(window, IDC_DIAG_PORT), "COM1, 9600 baud, N81, None");
        EXPECT_EQ(TextOf(window, IDC_READ_FIRST), "256");
        EXPECT_EQ(TextOf(window, IDC_WRITE_FIRST), "128");
        CUserInput::Type(window, IDC_BASE_ADDRESS, "1");
        CUserInput::Type(window, IDC_SONDE_ADDRESS, "2");
        CUserInput::Type(window, IDC_READ_FIRST, "384");
        CUserInput::Type(window, IDC_READ_NUM, "4");
        CUserInput::Press(window, IDC_READ);
        EXPECT_EQ(TextOf(window, IDC_RESULT), "12.5; -3.25; ");
        EXPECT_EQ(TextOf(window, IDC_READ_CMD), request.c_str());
        EXPECT_EQ(TextOf(window, IDC_READ_REPLY).Left(7), ":030308");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "modbus-6500-test-dialog.png"));
        CUserInput::Press(window, IDOK);
    });
    EXPECT_TRUE(sim.HasEvent("REQ " + request.substr(0, request.size() - 2)));
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(ModbusTestDlgsTest, SondeReadOfOtherRegistersShowsNoValues)
{
    StartSlave({"--reg", "256=0"});
    OpenLinkOnCom1();
    Run<CCommTestDlg>([&](CWnd& window) {
        CUserInput::Press(window, IDC_READ);
        EXPECT_EQ(TextOf(window, IDC_RESULT), "");
        EXPECT_EQ(TextOf(window, IDC_READ_REPLY), LineOf("0103020000").c_str());
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(ModbusTestDlgsTest, SondeDataReadFailuresAreToldInAMessageBox)
{
    struct Case {
        std::vector<std::string> slaveArgs;
        const char* message;
    };
    const Case cases[] = {
        {{"--float", "384=1", "--bad-lrc"}, "Recv Modbus msg error."},
        // An exception reply is a good line but no register values.
        {{"--float", "386=1"}, "Bad floating point reg."},
        {{"--silent"}, kRecvTimeoutMessage},
    };
    for (const Case& c : cases) {
        sim.Stop();
        link.Close();
        StartSlave(c.slaveArgs);
        OpenLinkOnCom1();
        responder.ClearMessageBoxes();
        Run<CCommTestDlg>([&](CWnd& window) {
            CUserInput::Type(window, IDC_READ_FIRST, "384");
            CUserInput::Type(window, IDC_READ_NUM, "2");
            CUserInput::Press(window, IDC_READ);
            EXPECT_EQ(TextOf(window, IDC_RESULT), "") << c.message;
            CUserInput::Press(window, IDOK);
        });
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
    }
}

TEST_F(ModbusTestDlgsTest, SondeWriteEndsTheValuesWithARegisterZeroAndUpperCasesThem)
{
    StartSlave({});
    OpenLinkOnCom1();
    Run<CCommTestDlg>([&](CWnd& window) {
        // The rest "1f" after two whole groups is not a register.
        CUserInput::Type(window, IDC_VALUES, "00170a181f");
        CUserInput::Press(window, IDC_WRITE);
        EXPECT_EQ(TextOf(window, IDC_VALUES), "00170A181F");
        EXPECT_EQ(TextOf(window, IDC_WRITE_CMD), LineOf("0110008000030600170A180000").c_str());
        EXPECT_EQ(TextOf(window, IDC_WRITE_REPLY), LineOf("011000800003").c_str());
        CUserInput::Press(window, IDOK);
    });
    ASSERT_TRUE(sim.WaitEvent("WRITE 130=0", kSimWaitMs));
    EXPECT_TRUE(sim.HasEvent("WRITE 128=23"));
    EXPECT_TRUE(sim.HasEvent("WRITE 129=2584"));
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(ModbusTestDlgsTest, SondePortSettingReopensTheLinkWithTheChosenSettings)
{
    StartSlave({"--reg", "256=7"});
    OpenLinkOnCom1();
    Run<CCommTestDlg>(
        [&](CWnd& window) {
            CUserInput::Press(window, IDC_PORT_SETTING);
            EXPECT_EQ(TextOf(window, IDC_DIAG_PORT), "COM1, 38400 baud, N81, None");
            EXPECT_TRUE(link.IsOpen());
            EXPECT_EQ(link.GetOpenCount(), 1);
            EXPECT_EQ(link.GetPortInfo().GetBaudRate(), 38400);
            CUserInput::Press(window, IDC_READ);
            EXPECT_EQ(TextOf(window, IDC_READ_REPLY), LineOf("0103020007").c_str());
            CUserInput::Press(window, IDOK);
        },
        [](CWnd& setup) {
            CUserInput::Choose(setup, IDC_SETUP_BAUD, kBaud38400Position);
            CUserInput::Press(setup, IDC_SETUP_OK);
        });
    // Only the register test dialog shortens the link's time-outs.
    EXPECT_EQ(link.GetCharTimeout(), CCommModbus::DefaultCharTimeoutMs);
}

// ---------------------------------------------------------------------------
// The register test dialog

TEST_F(ModbusTestDlgsTest, RegisterReadOpensTheLinkAndShowsUnprintableBytes)
{
    StartSlave({"--reg", "0=5"});
    ASSERT_FALSE(link.IsOpen());
    Run<CModbusTestDlg>([&](CWnd& window) {
        EXPECT_EQ(TextOf(window, IDC_READ_FIRST), "0");
        CUserInput::Press(window, IDC_READ);
        EXPECT_TRUE(link.IsOpen());
        EXPECT_EQ(TextOf(window, IDC_RESULT), "OK");
        EXPECT_EQ(TextOf(window, IDC_READ_CMD), ":010300000001FB<0D><0A>");
        EXPECT_EQ(TextOf(window, IDC_READ_REPLY), ":0103020005F5<0D><0A>");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "modbus-ascii-test-dialog.png"));
        CUserInput::Press(window, IDC_EXIT);
    });
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(ModbusTestDlgsTest, RegisterReadResultTellsWhatCameBack)
{
    struct Case {
        std::vector<std::string> slaveArgs;
        const char* result;
    };
    const Case cases[] = {
        {{"--reg", "0=5"}, "OK"},
        {{"--reg", "0=5", "--bad-lrc"}, "Recv Modbus msg error."},
        {{"--silent"}, kRecvTimeoutMessage},
        {{"--reg", "0=5", "--bad-line-end"}, "Error receiving Modbus respond.  Ecode=6"},
    };
    for (const Case& c : cases) {
        sim.Stop();
        link.Close();
        StartSlave(c.slaveArgs);
        Run<CModbusTestDlg>([&](CWnd& window) {
            CUserInput::Type(window, IDC_MODBUS_ADDRESS, "1");
            CUserInput::Press(window, IDC_READ);
            EXPECT_EQ(TextOf(window, IDC_RESULT), c.result);
            CUserInput::Press(window, IDC_EXIT);
        });
    }
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(ModbusTestDlgsTest, RegisterWriteUsesFunction06ForOneRegisterAnd16ForMore)
{
    StartSlave({"--address", "7"});
    Run<CModbusTestDlg>([&](CWnd& window) {
        CUserInput::Type(window, IDC_MODBUS_ADDRESS, "7");
        CUserInput::Type(window, IDC_WRITE_FIRST, "40");
        CUserInput::Type(window, IDC_VALUES, "12ab");
        CUserInput::Press(window, IDC_WRITE);
        EXPECT_EQ(TextOf(window, IDC_VALUES), "12AB");
        const std::string single = LineOf("07060028" "12AB");
        EXPECT_EQ(TextOf(window, IDC_WRITE_CMD), (single.substr(0, single.size() - 2) + "<0D><0A>").c_str());
        EXPECT_EQ(TextOf(window, IDC_WRITE_REPLY), (single.substr(0, single.size() - 2) + "<0D><0A>").c_str());

        CUserInput::Type(window, IDC_VALUES, "0001FFFF");
        CUserInput::Press(window, IDC_WRITE);
        const std::string multiple = LineOf("07100028000204" "0001FFFF");
        EXPECT_EQ(TextOf(window, IDC_WRITE_CMD), (multiple.substr(0, multiple.size() - 2) + "<0D><0A>").c_str());
        CUserInput::Press(window, IDC_EXIT);
    });
    EXPECT_TRUE(sim.HasEvent("WRITE 40=4779"));
    ASSERT_TRUE(sim.WaitEvent("WRITE 41=65535", kSimWaitMs));
    EXPECT_TRUE(sim.HasEvent("WRITE 40=1"));
    EXPECT_EQ(sim.CountEvents("WRITE "), 3);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

TEST_F(ModbusTestDlgsTest, RegisterWriteRefusesValuesThatAreNotWholeRegisters)
{
    StartSlave({});
    for (const char* values : {"12A", "", "12345"}) {
        responder.ClearMessageBoxes();
        Run<CModbusTestDlg>([&](CWnd& window) {
            CUserInput::Type(window, IDC_VALUES, values);
            CUserInput::Press(window, IDC_WRITE);
            EXPECT_EQ(TextOf(window, IDC_WRITE_CMD), "") << values;
            EXPECT_EQ(TextOf(window, IDC_WRITE_REPLY), kRecvTimeoutMessage) << values;
            CUserInput::Press(window, IDC_EXIT);
        });
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Value must be multiple of word size (4)"})
            << values;
    }
    EXPECT_EQ(sim.CountEvents("WRITE "), 0);
}

TEST_F(ModbusTestDlgsTest, RegisterDialogTellsWhenThePortDoesNotOpen)
{
    CScopedComPort missing(1, "/nonexistent/quorix-modbus-port");
    Run<CModbusTestDlg>([&](CWnd& window) {
        CUserInput::Press(window, IDC_READ);
        CUserInput::Press(window, IDC_WRITE);
        EXPECT_EQ(TextOf(window, IDC_RESULT), "");
        CUserInput::Press(window, IDC_EXIT);
    });
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Fail to open COM port.", "Fail to open COM port."}));
    EXPECT_FALSE(link.IsOpen());
}

TEST_F(ModbusTestDlgsTest, RegisterDialogClosesOnlyThroughExit)
{
    const INT_PTR nResult = Run<CModbusTestDlg>([&](CWnd& window) {
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Press(window, IDC_EXIT);
    });
    EXPECT_EQ(nResult, IDOK);
}

TEST_F(ModbusTestDlgsTest, RegisterPortSettingShortensTheTimeOutsWhateverTheAnswer)
{
    StartSlave({"--reg", "0=5"});
    struct Case {
        int nButton;
        const char* port;
    };
    for (const Case& c : {Case{IDC_SETUP_CANCEL, "COM1, 9600 baud, N81, None"},
                          Case{IDC_SETUP_OK, "COM1, 38400 baud, N81, None"}}) {
        CCommModbus fresh;
        responder.ExpectWindow([&](CWnd& window) {
            CUserInput::Press(window, IDC_PORT_SETTING);
            EXPECT_EQ(TextOf(window, IDC_DIAG_PORT), c.port);
            CUserInput::Press(window, IDC_READ);
            EXPECT_EQ(TextOf(window, IDC_RESULT), "OK") << c.port;
            CUserInput::Press(window, IDC_EXIT);
        });
        responder.ExpectWindow([&](CWnd& setup) {
            CUserInput::Choose(setup, IDC_SETUP_BAUD, kBaud38400Position);
            CUserInput::Press(setup, c.nButton);
        });
        CModbusTestDlg dlg(&fresh);
        dlg.DoModal();
        EXPECT_EQ(fresh.GetCharTimeout(), CModbusTestDlg::PortSettingCharTimeoutMs) << c.port;
        EXPECT_EQ(fresh.GetRespTimeout(), CModbusTestDlg::PortSettingRespTimeoutMs) << c.port;
        EXPECT_EQ(fresh.GetPortInfo().GetBaudRate(), c.nButton == IDC_SETUP_OK ? 38400 : 9600) << c.port;
        fresh.Close();
    }
}

} // namespace
