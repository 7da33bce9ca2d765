// Advanced > Terminal... in the running program with the Device Connection
// dialog registered as the program registers it: the dialog comes before
// the conversation, and its Connect gives the terminal's data source the
// port and the hops chosen: the conversation goes through the simulated
// Pelk logger of the logger hop.

#include "tests/shell/MenuBarClicks.h"
#include "tests/shell/QuorixAppFixture.h"

#include "app/AppTerminalConnection.h"
#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/QtMessagePump.h"
#include "platform/win/MessagePump.h"
#include "setup/device/CDevConnectionDlg.h"
#include "shell/terminal/CBaseTermDoc.h"
#include "shell/terminal/TerminalHooks.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int kConnTermComNumber = 1;
constexpr UINT kCmdTerminal = 36036;

class TerminalConnectionTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        saved = GetTerminalHooks();
        AfxSetMessagePump(&pump);
        std::string error;
        // A Pelk logger at address 3 that relays to the device on its port.
        ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/pelk_sim.py", {"--device", "addr=3"}, error)) << error;
        port = std::make_unique<CScopedComPort>(kConnTermComNumber, sim.PtyPath());
        RegisterTerminalConnectionDialog();
        ASSERT_TRUE(Start({"/nodoc"}));
    }

    void TearDown() override
    {
        EndApp();
        AfxSetMessagePump(nullptr);
        GetTerminalHooks() = saved;
        QuorixAppTest::TearDown();
    }

    CBaseTermDoc* OpenTerminal()
    {
        CDocTemplate* terminals = app->GetTerminalTemplate(CMainFrame::kDocTerminal);
        if (terminals == nullptr)
            return nullptr;
        POSITION pos = terminals->GetFirstDocPosition();
        return pos != nullptr ? dynamic_cast<CBaseTermDoc*>(terminals->GetNextDoc(pos)) : nullptr;
    }

    CTerminalHooks saved;
    CQtMessagePump pump;
    CSimProcess sim;
    std::unique_ptr<CScopedComPort> port;
};

TEST_F(TerminalConnectionTest, TerminalAsksTheDeviceConnectionAndKeepsItsHops)
{
    bool bShown = false;
    responder.ExpectWindow([&](CWnd& window) {
        bShown = dynamic_cast<CDevConnectionDlg*>(&window) != nullptr;
        ASSERT_TRUE(bShown);
        CUserInput::SetCheck(window, CDevConnectionDlg::IDC_USE_PELK, BST_CHECKED);
        CUserInput::Type(window, CDevConnectionDlg::IDC_LOGGER_ADDRESS, "3");
        CUserInput::Choose(window, CDevConnectionDlg::IDC_LOGGER_PORT, 2);
        quorix_test::SaveScreenshot(window.m_hWnd, "DevConnectionDlgTerminal.png");
        CUserInput::Press(window, CDevConnectionDlg::IDC_CONNECT);
    });
    ASSERT_EQ(menuclicks::ChooseFromMenuBar(app->m_pMainWnd->m_hWnd, kCmdTerminal), "");
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(bShown);
    CBaseTermDoc* doc = OpenTerminal();
    ASSERT_NE(doc, nullptr) << ::testing::PrintToString(responder.MessageTexts());
    ASSERT_NE(doc->GetDataSrc(), nullptr);
    const CCommOption* chain = doc->GetDataSrc()->GetCommOption();
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->GetConnectionCount(), 2);
    EXPECT_EQ(chain->GetConnection(1)->GetType(), CDevConnectionDlg::kLoggerHopType);
    EXPECT_EQ(chain->GetConnection(1)->GetNumber(), "3 2 0 0 0");
    // The conversation went through the logger's port 2.
    EXPECT_TRUE(sim.HasEvent("ROUTE 3 open 2"));
}

} // namespace
