// The windows around the site setup: Setup Site is off while a report
// window is active (a frame of the report template's frame class plays the
// report window), and the project's message that the navigation
// panel select a device reaches the panel through the main frame, which
// lets it go while there is no panel.

#include "tests/shell/MainFrameTestSupport.h"

#include "reports/document/CMirelReportFrame.h"
#include "shell/CShellProjectServices.h"

#include <memory>
#include <utility>
#include <vector>

using namespace mainframetest;

namespace {

class CDerivedReportFrame : public CMirelReportFrame {
    DECLARE_DYNCREATE(CDerivedReportFrame)
};
IMPLEMENT_DYNCREATE(CDerivedReportFrame, CMirelReportFrame)

// Records what an update handler decided.
class CRecordingCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        CCmdUI::Enable(bOn);
        enabled = bOn;
    }
    BOOL enabled = -1;
};

// The navigation panel as the frame sees it: a window that records the
// messages it is sent.
class CNavPanelStandIn : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message >= WM_USER)
            received.emplace_back(message, wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<std::pair<UINT, WPARAM>> received;
};

} // namespace

class SiteSetupWindowsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        SetProjectServices(&shellServices);
        app = std::make_unique<CTestApp>();
        CMainFrame& frame = CreateFrame();
        app->m_pMainWnd = &frame;
        frame.ShowWindow(SW_SHOW);
        doc.SetTitle("Lake");
        doc.m_bDoneInit = TRUE;
    }

    // The frame takes its children with it.
    void TearDown() override
    {
        DestroyFrame();
        MainFrameTest::TearDown();
        app.reset();
    }

    // An MDI child of the frame class, made active.
    void OpenChild(CRuntimeClass* pFrameClass)
    {
        auto* pChild = static_cast<CMDIChildWnd*>(pFrameClass->CreateObject());
        ASSERT_TRUE(pChild->LoadFrame(0, WS_OVERLAPPEDWINDOW, pFrame));
        pChild->ActivateFrame();
        pFrame->MDIActivate(pChild);
        ASSERT_EQ(pFrame->MDIGetActive(), pChild);
    }

    BOOL SetupSiteEnabled()
    {
        CRecordingCmdUI ui;
        ui.m_nID = CQuorixDoc::kCmdSetupSite;
        ui.DoUpdate(&doc, FALSE);
        return ui.enabled;
    }

    CShellProjectServices shellServices;
    std::unique_ptr<CTestApp> app;
    CQuorixDoc doc;
};

TEST_F(SiteSetupWindowsTest, SetupSiteIsOffWhileAReportWindowIsActive)
{
    EXPECT_TRUE(SetupSiteEnabled()) << "no window open";
    const struct {
        const char* what;
        CRuntimeClass* pFrameClass;
        BOOL enabled;
    } cases[] = {
        {"a project window", RUNTIME_CLASS(CMDIChildWnd), TRUE},
        {"a report window", RUNTIME_CLASS(CMirelReportFrame), FALSE},
        {"a report window of a derived frame", RUNTIME_CLASS(CDerivedReportFrame), FALSE},
        {"a project window again", RUNTIME_CLASS(CMDIChildWnd), TRUE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenChild(c.pFrameClass);
        EXPECT_EQ(SetupSiteEnabled(), c.enabled);
    }
}

TEST_F(SiteSetupWindowsTest, TheSelectDeviceMessageReachesThePanelThroughTheMainFrame)
{
    // Without a panel the frame lets the message go.
    EXPECT_EQ(pFrame->SendMessage(CMainFrame::kMsgNavSelectDevice, 2, 0), 0);

    CNavPanelStandIn panel;
    ASSERT_TRUE(panel.Create(nullptr, "Navigation", WS_CHILD, CRect(0, 0, 50, 50), pFrame, 4711));
    pFrame->SetNavPanelWnd(&panel);
    shellServices.SendNavBarMessage(CQuorixDoc::kMsgNavSelectDevice, 3, 0);
    EXPECT_TRUE(panel.received.empty()) << "posted, not sent";
    ASSERT_TRUE(PumpUntil([&] { return !panel.received.empty(); }));
    EXPECT_EQ(panel.received, (std::vector<std::pair<UINT, WPARAM>>{{CQuorixDoc::kMsgNavSelectDevice, 3}}));
    pFrame->SetNavPanelWnd(nullptr);
}
