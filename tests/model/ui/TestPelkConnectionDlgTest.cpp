// The logger connection test dialog run modally through the scripted
// responder against the simulated logger: its 513 ms timer drives the test
// for real, Close stays disabled until the result shows, and the window is
// saved as a picture passed and failed.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/DevLibCodes.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "tests/comm/KorvaneTestRig.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/support/EventWait.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Long, since only a failure waits it out: a test of a few states on a
// loaded machine.
constexpr int kFinishWaitMs = 60000;

class TestPelkConnectionDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
    }
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    struct Seen {
        BOOL bCloseEnabledAtStart = TRUE;
        BOOL bCloseEnabledAtEnd = FALSE;
        bool bStillOpenAfterEscape = false;
        bool bStillOpenAfterEarlyCloseBox = false;
        CString caption;
        CString result;
        bool bVerifyNoteShown = false;
        std::vector<std::string> lines;
    };

    // Runs the test dialog of a kind against the simulator on a direct link,
    // tries the close box while the test runs (Close is off: nothing
    // happens), waits for Close to be enabled, saves the window as shotName,
    // presses Escape (which must do nothing) and then Close, or with
    // m_bEndByCloseBox clicks the close box instead.
    INT_PTR Run(int nKind, const std::vector<std::string>& simArgs, CKiv_DevLibNode* pEntry, const char* shotName,
                Seen& seen)
    {
        std::string error;
        EXPECT_TRUE(m_link.Start(simArgs, error)) << error;
        CCommOption chain; // holds one direct hop
        CCommPortInfo info;
        m_link.FillPortInfo(info);
        CScriptedResponder responder;
        responder.ExpectWindow([&](CWnd& window) {
            auto& dlg = static_cast<CKiv2_TestPelkConnectionDlg&>(window);
            CWnd* pClose = window.GetDlgItem(CKiv2_SetupBaseDlg::IDC_CLOSE);
            ASSERT_NE(pClose, nullptr);
            seen.bCloseEnabledAtStart = pClose->IsWindowEnabled();
            CUserInput::CloseWindow(window);
            seen.bStillOpenAfterEarlyCloseBox = window.m_hWnd != nullptr && window.m_hWnd->isVisible();
            quorix_test::WaitUntil([pClose] { return pClose->IsWindowEnabled() != FALSE; }, kFinishWaitMs);
            seen.bCloseEnabledAtEnd = pClose->IsWindowEnabled();
            window.GetWindowText(seen.caption);
            seen.result = dlg.GetResultText();
            CWnd* pNote = window.GetDlgItem(CKiv2_TestPelkConnectionDlg::IDC_VERIFY_NOTE);
            seen.bVerifyNoteShown = pNote != nullptr && pNote->IsWindowVisible();
            for (int i = 0; i < dlg.GetOutput().GetLineCount(); ++i)
                seen.lines.emplace_back(dlg.GetOutput().GetLine(i).GetString());
            EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, shotName));
            CUserInput::PressEscape(window);
            QCoreApplication::processEvents();
            seen.bStillOpenAfterEscape = window.m_hWnd != nullptr && window.m_hWnd->isVisible();
            if (m_bEndByCloseBox)
                CUserInput::CloseWindow(window);
            else
                CUserInput::Press(window, CKiv2_SetupBaseDlg::IDC_CLOSE);
        });
        CKiv2_TestPelkConnectionDlg dlg(nKind, &chain, &info, pEntry);
        const INT_PTR nResult = dlg.DoModal();
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        m_nSdi12ParmCount = dlg.m_nSdi12ParmCount;
        return nResult;
    }

    static bool HasLine(const Seen& seen, const std::string& line)
    {
        return std::find(seen.lines.begin(), seen.lines.end(), line) != seen.lines.end();
    }

    CKorvaneTestShell m_shell;
    CSimLink m_link;
    int m_nSdi12ParmCount = -2;
    bool m_bEndByCloseBox = false;
};

} // namespace

TEST_F(TestPelkConnectionDlgTest, PassedLoggerTestEnablesCloseOnlyAtTheEnd)
{
    Seen seen;
    EXPECT_EQ(Run(0, {"--device", "addr=1,id=501"}, nullptr, "connection-test-passed.png", seen), IDOK);
    EXPECT_FALSE(seen.bCloseEnabledAtStart);
    EXPECT_TRUE(seen.bCloseEnabledAtEnd);
    EXPECT_TRUE(seen.bStillOpenAfterEscape);
    EXPECT_TRUE(seen.bStillOpenAfterEarlyCloseBox);
    EXPECT_EQ(seen.caption, "Test Data Logger");
    EXPECT_EQ(seen.result, "Test passed!");
    ASSERT_FALSE(seen.lines.empty());
    EXPECT_EQ(seen.lines.back(), "Test passed!");
    EXPECT_TRUE(HasLine(seen, "   Pelk ID=501; Address=1"));
    EXPECT_FALSE(seen.bVerifyNoteShown);
}

TEST_F(TestPelkConnectionDlgTest, FailedSdi12TestReportsTheParseFailure)
{
    CKiv_DevLibNode entry;
    entry.SetDevAddr(0);
    Seen seen;
    // Once the test has ended, the close box does what Close does.
    m_bEndByCloseBox = true;
    EXPECT_EQ(Run(1, {"--device", "addr=1,sdi=0,sdiident=13QUORIXSMLEVEL110"}, &entry, "connection-test-failed.png",
                  seen),
              IDOK);
    EXPECT_EQ(seen.caption, "Test SDI-12 Sensor");
    EXPECT_EQ(seen.result, "Test failed!");
    EXPECT_TRUE(HasLine(seen, "Fail parsing SDI-12 result."));
    ASSERT_FALSE(seen.lines.empty());
    EXPECT_EQ(seen.lines.back(), "Test failed!");
    EXPECT_EQ(m_nSdi12ParmCount, -1);
    EXPECT_FALSE(m_link.sim.HasEvent("SDI12 0M!"));
}

TEST_F(TestPelkConnectionDlgTest, PassedAnalogTestAsksToVerifyTheReadings)
{
    CKiv_DevLibNode entry;
    entry.m_nType = 4;
    auto* pParm = new CKiv_DevParm(0x30000);
    pParm->m_nConnType = DEVCONN_SE;
    pParm->m_nDevAddr = 0;
    for (float value : {0.0F, 0.0F, 5000.0F, 100.0F}) {
        auto* pArg = new CKiv_DevArg;
        pArg->m_fValue = value;
        pParm->m_ArgList.Add(pArg);
    }
    entry.m_DefParmList.Add(pParm);
    Seen seen;
    EXPECT_EQ(Run(3, {"--device", "addr=1,analog=2500000"}, &entry, "connection-test-analog.png", seen), IDOK);
    EXPECT_EQ(seen.result, "Test passed!");
    EXPECT_TRUE(seen.bVerifyNoteShown);
}

TEST(SetupBaseDlgPlacement, OpensBesideTheParentInsideTheWorkArea)
{
    struct Case {
        CRect parent;
        CRect expected;
    };
    const CRect work(0, 0, 1000, 800);
    const CRect dialog(0, 0, 300, 200);
    const Case cases[] = {
        {CRect(100, 50, 600, 500), CRect(255, 150, 555, 350)},
        {CRect(800, 700, 990, 790), CRect(700, 600, 1000, 800)}, // pushed back left and up
        {CRect(-400, -300, 0, 0), CRect(0, 0, 300, 200)},        // pushed back right and down
    };
    for (const Case& c : cases) {
        const CRect placed = CKiv2_SetupBaseDlg::PlaceBesideParent(dialog, c.parent, work);
        EXPECT_EQ(placed, c.expected) << c.parent.left << "," << c.parent.top;
    }
}
