// The SDI-12 terminal against the simulated logger on a pseudo-terminal:
// the packet it builds, the answer it shows and the commands it refuses.

#include "DeviceSheetTestSupport.h"

#include "setup/device/CSDI12DiagDlg.h"
#include "setup/device/DevicePages.h"

#include "comm/CPelkPacket.h"
#include "widgets/DevicePageHooks.h"

namespace {

using devpage_test::DevicePageTest;
using SdiDlg = CSDI12DiagDlg;

class SDI12TerminalTest : public DevicePageTest {
protected:
    // Runs the registered terminal on the simulated logger's port.
    void RunTerminal(CScriptedResponder::WindowAction action)
    {
        RegisterDevicePages();
        responder.ExpectWindow([this, action](CWnd& window) {
            auto& dlg = static_cast<CSDI12DiagDlg&>(window);
            dlg.m_PortInfo.SetPortIndex(kComNumber - 1);
            dlg.m_PortInfo.SetBaudRate(9600);
            action(window);
        });
        ASSERT_NE(GetDevicePageHooks().runSDI12Terminal, nullptr);
        EXPECT_EQ(GetDevicePageHooks().runSDI12Terminal(nullptr), IDOK);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
    }
};

TEST_F(SDI12TerminalTest, IdentifyCommandGoesOutAsCommand240AndItsAnswerIsShown)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(3, ",sdi=0,sdiident=13QUORIXSMLEVEL1100SN42"));
    CString request;
    CString result;
    CString address;
    CString deviceID;
    RunTerminal([&](CWnd& window) {
        CUserInput::Type(window, SdiDlg::IDC_ADDRESS, "0");
        CUserInput::Press(window, SdiDlg::IDC_OPEN);
        address = sheet_test::Text(window, SdiDlg::IDC_ADDRESS);
        deviceID = sheet_test::Text(window, SdiDlg::IDC_DEVICE_ID);
        EXPECT_EQ(sheet_test::Text(window, SdiDlg::IDC_OPEN), "&Close");
        CUserInput::Type(window, SdiDlg::IDC_COMMAND, " 0I! ");
        CUserInput::Press(window, SdiDlg::IDC_SEND);
        request = sheet_test::Text(window, SdiDlg::IDC_REQUEST);
        result = sheet_test::Text(window, SdiDlg::IDC_RESULT);
        quorix_test::SaveScreenshot(window.m_hWnd, "SDI12DiagDlg.png");
        CUserInput::Press(window, SdiDlg::IDC_EXIT);
    });
    EXPECT_EQ(address, "3");
    EXPECT_EQ(deviceID, "4660");
    EXPECT_EQ(result, "ACK:\r\n013QUORIXSMLEVEL1100SN42<CR><LF>");
    EXPECT_TRUE(sim.HasEvent("SDI12 0I!"));
    EXPECT_TRUE(sim.HasEvent("LOGGER 240 02304921"));
    // '!' to logger 3, the host, the sequence, command 240 with 4 arguments
    // 02 30 49 21, the checksum.
    EXPECT_EQ(request.Mid(0, 6), "21 03 ");
    EXPECT_NE(request.Find("f0 04 02 30 49 21 "), -1) << request.GetString();
}

TEST_F(SDI12TerminalTest, BadCommandsAndAClosedPortSendNothing)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(1));
    struct Case {
        const char* command;
        const char* message;
        bool bOpen = false;
    };
    const Case cases[] = {
        {"!", SdiDlg::kBadCommand, true},
        {"0I", SdiDlg::kBadCommand, true},
        {"   ", SdiDlg::kBadCommand, true},
        {"0M!", SdiDlg::kPortNotOpen, false},
    };
    RunTerminal([&](CWnd& window) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            const bool bIsOpen = sheet_test::Text(window, SdiDlg::IDC_OPEN) == "&Close";
            if (bIsOpen != c.bOpen)
                CUserInput::Press(window, SdiDlg::IDC_OPEN);
            responder.ClearMessageBoxes();
            CUserInput::Type(window, SdiDlg::IDC_COMMAND, c.command);
            // A closed port leaves Send disabled; its command still refuses.
            window.SendMessage(WM_COMMAND, SdiDlg::IDC_SEND, 0);
            ASSERT_EQ(responder.MessageTexts().size(), 1u);
            EXPECT_EQ(responder.MessageTexts().front(), c.message);
        }
        CUserInput::Press(window, SdiDlg::IDC_EXIT);
    });
    EXPECT_EQ(sim.CountEvents("LOGGER 240"), 0);
}

TEST_F(SDI12TerminalTest, AnUnansweredCommandShowsTheLoggersRefusal)
{
    ASSERT_NO_FATAL_FAILURE(StartLogger(1));
    CString result;
    RunTerminal([&](CWnd& window) {
        CUserInput::Press(window, SdiDlg::IDC_OPEN);
        CUserInput::Type(window, SdiDlg::IDC_COMMAND, "0M!");
        CUserInput::Press(window, SdiDlg::IDC_SEND);
        result = sheet_test::Text(window, SdiDlg::IDC_RESULT);
        CUserInput::Press(window, SdiDlg::IDC_EXIT);
    });
    // The logger without a sensor refuses every SDI-12 command.
    EXPECT_EQ(result, "NAK");
}

TEST(SDI12TerminalTexts, RepliesAndErrorsAreWrittenOut)
{
    EXPECT_EQ(CSDI12DiagDlg::FormatError(PELK_ERR_NO_RESPONSE), "Fail sending CMD");
    EXPECT_EQ(CSDI12DiagDlg::FormatError(PELK_ERR_CHECKSUM), "Fail Checksum");
    EXPECT_EQ(CSDI12DiagDlg::FormatError(PELK_ERR_NAK), "NAK");
    EXPECT_EQ(CSDI12DiagDlg::FormatError(PELK_ERR_UNKNOWN_CODE), "Unknown ECODE");
    EXPECT_EQ(CSDI12DiagDlg::FormatError(4), "???");
    const struct {
        const char* typed;
        const char* sent;
    } commands[] = {{" 0M! ", "0M!"}, {"?!", "?!"}, {"0I!", "0I!"}, {"!", nullptr}, {"0I", nullptr}, {"", nullptr}};
    for (const auto& c : commands) {
        CString command = c.typed;
        EXPECT_EQ(CSDI12DiagDlg::NormalizeCommand(command) != FALSE, c.sent != nullptr) << c.typed;
        if (c.sent != nullptr) {
            EXPECT_EQ(command, c.sent);
        }
    }
}

} // namespace
