// The instrument windows of the Advanced menu opened by their commands in
// the running program: the YSI 6500 raw test (32772) polling the simulated
// sonde of tests/sim/modbus_ascii_sim.py, and the ProbeCam display (36405)
// showing what a peer on a pseudo-terminal sends.

#include "tests/shell/QuorixAppFixture.h"

#include "setup/device/C6500DiagDlg.h"
#include "setup/device/CProbeCamDlg.h"
#include "setup/device/DevicePages.h"
#include "shell/CMainFrame.h"
#include "shell/CQuorixApp.h"
#include "platform/ui/CComboBox.h"
#include "protocols/CCommModbus.h"
#include "tests/setup/SheetTestSupport.h"
#include "tests/sim/PtyPair.h"
#include "tests/sim/SimProcess.h"
#include "tests/support/Screenshot.h"
#include "widgets/DevicePageHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kAdvCmdCom = 74;
constexpr int kAdvCmdCharTimeoutMs = 1000;
constexpr int kAdvCmdWaitMs = 20000;

class AdvancedInstrumentCommandsTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        RegisterDevicePages();
        responder.ClearMessageBoxes();
    }

    void TearDown() override
    {
        SetDevicePageHooks(CDevicePageHooks{});
        QuorixAppTest::TearDown();
    }

    void Command(UINT nID) { app->GetMainFrame()->SendMessage(WM_COMMAND, nID, 0); }

    static CString Text(CWnd& window, int nID) { return sheet_test::Text(window, nID); }

    std::unique_ptr<CScopedComPort> com;
};

} // namespace

// The raw test reads the chosen parameter once, then on every tick of Auto.
TEST_F(AdvancedInstrumentCommandsTest, YSI6500RawPollsTheSonde)
{
    CSimProcess sim;
    std::string error;
    ASSERT_TRUE(sim.Start(QUORIX_SOURCE_DIR "/tests/sim/modbus_ascii_sim.py", {"--ysi6500"}, error)) << error;
    com = std::make_unique<CScopedComPort>(kAdvCmdCom, sim.PtyPath());
    CString single;
    bool bPolled = false;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<C6500DiagDlg&>(window);
        dlg.GetParmSrc().GetPortInfo().SetPortIndex(kAdvCmdCom - 1);
        dlg.GetParmSrc().GetModbusLink().SetCharTimeout(kAdvCmdCharTimeoutMs);
        auto* pCombo = static_cast<CComboBox*>(dlg.GetDlgItem(C6500DiagDlg::kComboIDs[0]));
        ASSERT_NE(pCombo, nullptr);
        // The first entry that names a parameter.
        int nChoice = -1;
        for (int i = 0; i < pCombo->GetCount() && nChoice < 0; ++i)
            if (pCombo->GetItemData(i) != 0)
                nChoice = i;
        ASSERT_GE(nChoice, 0);
        CUserInput::Choose(dlg, C6500DiagDlg::kComboIDs[0], nChoice);
        CUserInput::Press(dlg, C6500DiagDlg::IDC_SET_PARM);
        CUserInput::Press(dlg, C6500DiagDlg::IDC_SINGLE);
        single = Text(dlg, C6500DiagDlg::kValueIDs[0]);
        const int nReads = sim.CountEvents("REQ :01030180");
        CUserInput::Press(dlg, C6500DiagDlg::IDC_AUTO);
        bPolled = WaitFor([&] { return sim.CountEvents("REQ :01030180") >= nReads + 2; }, kAdvCmdWaitMs);
        quorix_test::SaveScreenshot(dlg.m_hWnd, "Command-6500Raw.png");
        CUserInput::Press(dlg, C6500DiagDlg::IDC_AUTO);
        CUserInput::Press(dlg, C6500DiagDlg::IDC_CLOSE);
    });
    Command(CMainFrame::ID_YSI6500_RAW);
    EXPECT_EQ(responder.PendingWindowActions(), 0) << "the dialog was not shown";
    EXPECT_FALSE(single.IsEmpty());
    EXPECT_TRUE(bPolled) << ::testing::PrintToString(sim.Events());
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

// The display shows the peer's readings while it runs.
TEST_F(AdvancedInstrumentCommandsTest, ProbeCamShowsThePeersValues)
{
    CPtyPair pair;
    CPtyPeer peer;
    std::string error;
    ASSERT_TRUE(pair.Start(error)) << error;
    ASSERT_TRUE(peer.Open(pair.EndB(), error)) << error;
    com = std::make_unique<CScopedComPort>(kAdvCmdCom, pair.EndA());
    CString depth;
    CString temperature;
    responder.ExpectWindow([&](CWnd& window) {
        auto& dlg = static_cast<CProbeCamDlg&>(window);
        dlg.m_PortInfo.SetPortIndex(kAdvCmdCom - 1);
        CUserInput::Press(dlg, CProbeCamDlg::IDC_RUN);
        ASSERT_TRUE(dlg.IsRunning());
        ASSERT_TRUE(peer.Write("$NXMTW,21.37,C\r\n$NXDPT,2.5\r\n"));
        WaitFor([&] { return Text(dlg, CProbeCamDlg::IDC_DEPTH) == "2.500 m"; }, kAdvCmdWaitMs);
        depth = Text(dlg, CProbeCamDlg::IDC_DEPTH);
        temperature = Text(dlg, CProbeCamDlg::IDC_TEMPERATURE);
        quorix_test::SaveScreenshot(dlg.m_hWnd, "Command-ProbeCam.png");
        CUserInput::Press(dlg, CProbeCamDlg::IDC_RUN);
        responder.AnswerMessageBox(IDYES);
        CUserInput::Press(dlg, CProbeCamDlg::IDC_EXIT);
    });
    Command(CQuorixApp::ID_PROBECAM_DISPLAY);
    EXPECT_EQ(responder.PendingWindowActions(), 0) << "the dialog was not shown";
    EXPECT_EQ(depth, "2.500 m");
    EXPECT_EQ(temperature, "21.4 C");
}
