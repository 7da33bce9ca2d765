// Advanced > Sensor Interface's Modbus commands in the running program,
// against a simulated Modbus ASCII slave on a pseudo-terminal reached as
// COM1; the dialogs they open are answered by the scripted responder.

#include "QuorixAppFixture.h"

#include "setup/device/DevicePages.h"
#include "shell/CMainFrame.h"
#include "shell/UnavailableCommands.h"
#include "widgets/DevicePageHooks.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"

#include <memory>

namespace {

constexpr UINT ID_YSI6500_MODBUS = CMainFrame::ID_YSI6500_MODBUS;
constexpr UINT ID_MODBUS_ASCII = CMainFrame::ID_MODBUS_ASCII;
constexpr UINT ID_ISCO2150_MODBUS = 36383;

constexpr int IDC_READ = 920;
constexpr int IDC_READ_REPLY = 927;
constexpr int IDC_EXIT = 977;
constexpr int IDC_RESULT = 957;
constexpr int MODBUS_TEST_COMMANDS_IDC_PORT = 1035;

CString TextOf(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

class ModbusTestCommandsTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        responder.ClearMessageBoxes();
    }

    void StartSlave(const std::vector<std::string>& args)
    {
        std::string error;
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_sim.py", args, error)) << error;
        com1 = std::make_unique<CScopedComPort>(1, sim.PtyPath());
    }

    void Command(UINT nID) { app->GetMainFrame()->SendMessage(WM_COMMAND, nID, 0); }

    CSimProcess sim;
    std::unique_ptr<CScopedComPort> com1;
};

} // namespace

// The sonde dialog talks through a link the command opened; the command
// closes and deletes it after, so the port is free for the next run.
TEST_F(ModbusTestCommandsTest, TheSondeCommandRunsItsDialogOnAnOpenLinkAndFreesThePort)
{
    StartSlave({"--reg", "256=0"});
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        responder.ExpectWindow([](CWnd& window) {
            CString caption;
            window.GetWindowText(caption);
            EXPECT_EQ(caption, "Modbus Diagnostic");
            EXPECT_EQ(TextOf(window, MODBUS_TEST_COMMANDS_IDC_PORT), "COM1, 9600 baud, N81, None");
            CUserInput::Press(window, IDC_READ);
            EXPECT_EQ(TextOf(window, IDC_READ_REPLY), ":0103020000FA\r\n");
            CUserInput::Press(window, IDOK);
        });
        Command(ID_YSI6500_MODBUS);
        EXPECT_EQ(responder.PendingWindowActions(), 0) << "the dialog was not shown";
    }
    EXPECT_EQ(sim.CountEvents("REQ :010301000001FA"), 2);
    EXPECT_TRUE(Messages().empty());
}

// Without a port to talk through, the sonde command shows nothing: no
// dialog (the responder has no answer for one) and no message.
TEST_F(ModbusTestCommandsTest, TheSondeCommandShowsNothingWhenThePortDoesNotOpen)
{
    CScopedComPort missing(1, "/nonexistent/quorix-modbus-port");
    Command(ID_YSI6500_MODBUS);
    EXPECT_TRUE(Messages().empty());
}

// The register dialog opens the command's link itself on its first
// request; the command deletes the link after, freeing the port.
TEST_F(ModbusTestCommandsTest, TheModbusAsciiCommandRunsItsDialogThatOpensTheLink)
{
    StartSlave({"--reg", "0=5"});
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        responder.ExpectWindow([](CWnd& window) {
            EXPECT_EQ(TextOf(window, MODBUS_TEST_COMMANDS_IDC_PORT), "COM1, 9600 baud, N81, None");
            CUserInput::Press(window, IDC_READ);
            EXPECT_EQ(TextOf(window, IDC_RESULT), "OK");
            CUserInput::Press(window, IDC_EXIT);
        });
        Command(ID_MODBUS_ASCII);
        EXPECT_EQ(responder.PendingWindowActions(), 0) << "the dialog was not shown";
    }
    EXPECT_EQ(sim.CountEvents("REQ :010300000001FB"), 2);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ModbusTestCommandsTest, WithoutItsRegisteredDialogTheIsco2150CommandSaysSo)
{
    Command(ID_ISCO2150_MODBUS);
    EXPECT_EQ(Messages(), std::vector<std::string>{"The ISCO 2150 setup dialog is not available yet in this version."});
}

// Registered as the program registers it, the module's dialog reads a
// register through the link the command made at 38400 baud.
TEST_F(ModbusTestCommandsTest, TheIsco2150CommandRunsTheRegisteredDialogOnItsOwnLink)
{
    RegisterDevicePages();
    StartSlave({"--address", "2", "--reg", "25=30"});
    CString value;
    responder.ExpectWindow([&value](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_EQ(caption, "ISCO 2150 Modbus Setup");
        EXPECT_EQ(TextOf(window, MODBUS_TEST_COMMANDS_IDC_PORT), "COM1, 38400 baud, N81, None");
        CUserInput::Choose(window, 2739, 1); // "Reg 26 - Update interval"
        CUserInput::Press(window, IDC_READ);
        value = TextOf(window, 2740);
        CUserInput::Press(window, IDC_EXIT);
    });
    Command(ID_ISCO2150_MODBUS);
    SetDevicePageHooks(CDevicePageHooks{});
    EXPECT_EQ(responder.PendingWindowActions(), 0) << "the dialog was not shown";
    EXPECT_EQ(value, "30");
    EXPECT_EQ(sim.CountEvents("REQ :020300190001E1"), 1);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Done!"});
    for (UINT nID : {32772u, 36383u, 35970u})
        EXPECT_EQ(FindUnavailableCommand(nID), nullptr) << nID;
}
