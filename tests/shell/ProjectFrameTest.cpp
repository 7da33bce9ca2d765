// The project's MDI child frame inside a real main frame: the run view
// alone, or the tabbed Control and Alarm pages with the run-mode alarm
// switch; its close box closing its own project through File Close, and a
// close during an acquisition leaving the frame open with the cancel
// notice. Screenshots of the tabbed frame for a person to look at.

#include "tests/support/ShellTest.h"

#include "comm/CProgressBoxFactory.h"
#include "platform/ui/CDC.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CQuorixDoc.h"
#include "shell/CQPRDocMsgDlg.h"
#include "shell/CQPRFrame.h"
#include "shell/CShellProjectServices.h"
#include "shell/ProgramOptions.h"
#include "platform/ui/QtBridge.h"
#include "tests/support/Screenshot.h"
#include "widgets/MainFrameLink.h"

#include <QDir>
#include <QPixmap>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr UINT PROJECT_FRAME_IDR_PROJECT = 119;

// Stand-ins for the run view and the live alarm view: views that draw
// their name.
class CTestRunView : public CView {
    DECLARE_DYNCREATE(CTestRunView)
public:
    void OnDraw(CDC* pDC) override { pDC->TextOut(10, 10, "Run view: sites and devices"); }
};
IMPLEMENT_DYNCREATE(CTestRunView, CView)

class CTestAlarmView : public CView {
    DECLARE_DYNCREATE(CTestAlarmView)
public:
    void OnDraw(CDC* pDC) override { pDC->TextOut(10, 10, "Live alarms"); }
};
IMPLEMENT_DYNCREATE(CTestAlarmView, CView)

// A progress box that only keeps its cancel flag.
class CFlagBox : public CProgressDisplay {
public:
    BOOL CheckCancel() override { return m_bCancel; }
    BOOL CheckStop() override { return FALSE; }
    void ResetCancel() override { m_bCancel = FALSE; }
    void SetCancel() override { m_bCancel = TRUE; }
    void ResetStop() override {}
    void HideStop(BOOL) override {}
    void SetMsg(int, LPCTSTR) override {}
    void SetMsgID(int, UINT) override {}
    CString GetMsgText(int) const override { return CString(); }
    void ShowProgressWindow(BOOL) override {}
    BOOL IsProgressWindowVisible() const override { return FALSE; }
    void SetProgressParent(CWnd*) override {}

private:
    BOOL m_bCancel = FALSE;
};

class CFlagBoxFactory : public CProgressBoxFactory {
public:
    std::unique_ptr<CProgressDisplay> CreateProgressBox() override { return std::make_unique<CFlagBox>(); }
};

CQuorixCommandLineInfo ParsedWords(const std::vector<std::string>& words)
{
    CQuorixCommandLineInfo info;
    AfxParseCommandLine(info, words);
    return info;
}

class ProjectFrameTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        SetProjectServices(&services);
        SetProgressBoxFactory(&boxes);
        SetLiveAlarmViewClass(RUNTIME_CLASS(CTestAlarmView));
        app = std::make_unique<CWinApp>("Quorix");
        projects = new CMultiDocTemplate(PROJECT_FRAME_IDR_PROJECT, RUNTIME_CLASS(CQuorixDoc), RUNTIME_CLASS(CQPRFrame),
                                         RUNTIME_CLASS(CTestRunView));
        app->AddDocTemplate(projects);
        mainFrame = new CMDIFrameWnd;
        ASSERT_TRUE(mainFrame->LoadFrame(0));
        app->m_pMainWnd = mainFrame;
        mainFrame->MoveWindow(CRect(0, 0, 800, 500));
        mainFrame->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app.reset();
        SetLiveAlarmViewClass(nullptr);
        SetProgressBoxFactory(nullptr);
        SetProjectServices(nullptr);
        ShellTest::TearDown();
    }

    // A project as the template opens one, without asking anybody for a
    // file: the document, its frame and views.
    CQuorixDoc* OpenProject(const char* title)
    {
        auto* doc = static_cast<CQuorixDoc*>(projects->CreateNewDocument());
        CFrameWnd* frame = projects->CreateNewFrame(doc, nullptr);
        if (frame == nullptr)
            return nullptr;
        doc->SetTitle(title);
        projects->InitialUpdateFrame(frame, doc, TRUE);
        return doc;
    }

    static CQPRFrame* FrameOf(CQuorixDoc* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        CView* view = doc->GetNextView(pos);
        return view != nullptr ? dynamic_cast<CQPRFrame*>(view->GetParentFrame()) : nullptr;
    }

    static int ViewCount(CDocument* doc)
    {
        int count = 0;
        for (POSITION pos = doc->GetFirstViewPosition(); pos != nullptr; doc->GetNextView(pos))
            ++count;
        return count;
    }

    CShellProjectServices services;
    CFlagBoxFactory boxes;
    std::unique_ptr<CWinApp> app;
    CMultiDocTemplate* projects = nullptr;
    CMDIFrameWnd* mainFrame = nullptr;
};

} // namespace

TEST_F(ProjectFrameTest, WithoutTheAlarmSwitchTheFrameShowsTheRunViewAloneWithoutTabs)
{
    CQuorixDoc* doc = OpenProject("Lake");
    ASSERT_NE(doc, nullptr);
    CQPRFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTabView(), nullptr);
    EXPECT_EQ(frame->m_hWnd->findChild<QTabWidget*>(), nullptr);
    EXPECT_EQ(ViewCount(doc), 1);
    EXPECT_TRUE(frame->GetActiveView()->IsKindOf(RUNTIME_CLASS(CTestRunView)));
    EXPECT_EQ(mainFrame->MDIGetActive(), frame);
}

TEST_F(ProjectFrameTest, WithTheAlarmSwitchTheFrameOpensOnTheControlPageOfTwoTabs)
{
    services.ApplyCommandLine(ParsedWords({"/qlvalarm"}));
    CQuorixDoc* doc = OpenProject("Lake");
    ASSERT_NE(doc, nullptr);
    CQPRFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    CMyTabView* tabs = frame->GetTabView();
    ASSERT_NE(tabs, nullptr);

    ASSERT_EQ(tabs->GetPageCount(), 2);
    EXPECT_STREQ(tabs->GetPageTitle(0), "  Control  ");
    EXPECT_STREQ(tabs->GetPageTitle(1), "  Quorix Alarm  ");
    EXPECT_EQ(tabs->GetPageImage(0), 0);
    EXPECT_EQ(tabs->GetPageImage(1), 1);
    ASSERT_NE(tabs->GetImageList(), nullptr);
    EXPECT_EQ(tabs->GetImageList()->GetImageCount(), 2);
    EXPECT_EQ(tabs->GetOffsetInside(), -2);
    EXPECT_EQ(tabs->GetOffsetOutside(), 0);
    EXPECT_EQ(tabs->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));

    EXPECT_EQ(tabs->GetActivePageIndex(), CQPRFrame::PAGE_CONTROL);
    EXPECT_TRUE(tabs->GetPage(0)->IsKindOf(RUNTIME_CLASS(CTestRunView)));
    EXPECT_TRUE(tabs->GetPage(1)->IsKindOf(RUNTIME_CLASS(CTestAlarmView)));
    EXPECT_EQ(frame->GetActiveView(), tabs->GetPage(0));
    // Both pages are views of the project, inside its frame.
    EXPECT_EQ(ViewCount(doc), 2);
    EXPECT_EQ(tabs->GetPage(1)->GetParentFrame(), frame);
    mainFrame->MDIMaximize(frame);
    EXPECT_TRUE(quorix_test::SaveScreenshot(mainFrame->m_hWnd, "project-frame-control-tab.png"));

    EXPECT_TRUE(tabs->ActivatePage(CQPRFrame::PAGE_ALARM));
    EXPECT_EQ(frame->GetActiveView(), tabs->GetPage(1));
    EXPECT_EQ(frame->GetActiveDocument(), doc);
    EXPECT_TRUE(quorix_test::SaveScreenshot(mainFrame->m_hWnd, "project-frame-alarm-tab.png"));
    EXPECT_FALSE(tabs->ActivatePage(2));
    EXPECT_FALSE(tabs->ActivatePage(-1));
    EXPECT_EQ(tabs->GetActivePageIndex(), CQPRFrame::PAGE_ALARM);
}

TEST_F(ProjectFrameTest, WithoutTheAlarmViewTheTabbedFrameHasTheControlPageOnly)
{
    SetLiveAlarmViewClass(nullptr);
    services.ApplyCommandLine(ParsedWords({"/qlvalarm"}));
    CQuorixDoc* doc = OpenProject("Lake");
    ASSERT_NE(doc, nullptr);
    CMyTabView* tabs = FrameOf(doc)->GetTabView();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetPageCount(), 1);
    EXPECT_EQ(FrameOf(doc)->GetActiveView(), tabs->GetPage(0));
}

TEST_F(ProjectFrameTest, TheFramesOwnMessagesAndCommandsDoNothing)
{
    CQuorixDoc* doc = OpenProject("Lake");
    CQPRFrame* frame = FrameOf(doc);
    EXPECT_EQ(frame->SendMessage(CQPRFrame::WM_QPR_FRAME_QUERY, 7, 9), 0);
    EXPECT_EQ(frame->SetFirstPageName("Chart 1"), 0);
    EXPECT_TRUE(frame->AddChartViewPage(nullptr));
    EXPECT_EQ(frame->SelectPage(1), 0);
    frame->SendMessage(WM_COMMAND, CQPRFrame::ID_NEW_CHART_VIEW, 0);
    frame->SendMessage(WM_COMMAND, CQPRFrame::ID_REMOVE_CHART_VIEW, 0);
    EXPECT_EQ(ViewCount(doc), 1);
    EXPECT_TRUE(AfxIsLiveFrame(frame));
}

TEST_F(ProjectFrameTest, TheCloseBoxDuringAnAcquisitionLeavesTheFrameOpenWithTheCancelNotice)
{
    CQuorixDoc* doc = OpenProject("Lake");
    CQPRFrame* frame = FrameOf(doc);
    doc->m_bAcquiringData = TRUE;

    CUserInput::CloseWindow(*frame);

    EXPECT_TRUE(AfxIsLiveFrame(frame));
    EXPECT_EQ(FrameOf(doc), frame);
    EXPECT_TRUE(doc->m_bClosing);
    auto* notice = dynamic_cast<CQPRDocMsgDlg*>(doc->m_pMsgDlg.get());
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsWindowVisible());
    EXPECT_STREQ(notice->GetText(), "Cancelling data acquisition and preparing to close...\nPlease wait.");
    EXPECT_FALSE(notice->GetDlgItem(IDOK)->IsWindowVisible());
    EXPECT_FALSE(notice->GetDlgItem(IDCANCEL)->IsWindowVisible());
    doc->m_bAcquiringData = FALSE;
    doc->m_bClosing = FALSE;
}

// The close box of a frame that is not the active one closes its own
// project: File Close goes to the active child, so the frame is made
// active first.
TEST_F(ProjectFrameTest, TheCloseBoxOfAnInactiveFrameClosesItsOwnProject)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CQuorixDoc* lake = OpenProject("Lake");
    CQuorixDoc* river = OpenProject("River");
    lake->SetPathName(AfxFromQt(folder.filePath("Lake.qpr")), FALSE);
    river->SetPathName(AfxFromQt(folder.filePath("River.qpr")), FALSE);
    CQPRFrame* lakeFrame = FrameOf(lake);
    CQPRFrame* riverFrame = FrameOf(river);
    ASSERT_EQ(mainFrame->MDIGetActive(), riverFrame);

    CUserInput::CloseWindow(*lakeFrame);

    EXPECT_FALSE(AfxIsLiveFrame(lakeFrame));
    EXPECT_TRUE(AfxIsLiveFrame(riverFrame));
    ASSERT_EQ(projects->GetDocumentCount(), 1);
    POSITION pos = projects->GetFirstDocPosition();
    EXPECT_EQ(projects->GetNextDoc(pos), river);
}

TEST_F(ProjectFrameTest, TheFrameOpensMaximisedAndStaysSoWhenActivatedWithANormalShowCommand)
{
    CQuorixDoc* doc = OpenProject("Lake");
    ASSERT_NE(doc, nullptr);
    CQPRFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->GetSubWindow(), nullptr);
    EXPECT_TRUE(frame->GetSubWindow()->isMaximized());

    frame->GetSubWindow()->showNormal();
    frame->ActivateFrame(SW_SHOWNORMAL);
    EXPECT_TRUE(frame->GetSubWindow()->isMaximized());
}

TEST_F(ProjectFrameTest, WithTheProjectViewActiveTheTitleNamesProjectWindowAndShownObject)
{
    CRunBaseFrame::SetProjectViewClass(RUNTIME_CLASS(CTestRunView));
    CQuorixDoc* doc = OpenProject("Lake");
    ASSERT_NE(doc, nullptr);
    CQPRFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    frame->m_nWindow = 2;
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(frame->m_hWnd->windowTitle(), "Lake:2") << "no device is current: no caption";

    // Another view class as the project's: the default child title.
    CRunBaseFrame::SetProjectViewClass(RUNTIME_CLASS(CTestAlarmView));
    frame->OnUpdateFrameTitle(TRUE);
    EXPECT_EQ(frame->m_hWnd->windowTitle(), "Lake");
    CRunBaseFrame::SetProjectViewClass(nullptr);
}

TEST_F(ProjectFrameTest, TheProjectTitleAddsTheWindowNumberAndTheCaptionOnlyWhenPresent)
{
    CQuorixDoc* doc = OpenProject("Lake");
    ASSERT_NE(doc, nullptr);
    CQPRFrame* frame = FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    struct Case {
        int nWindow;
        const char* caption;
        const char* title;
    };
    const Case cases[] = {
        {2, "Buoy 1", "Lake:2:Buoy 1"},
        {0, "Buoy 1", "Lake:Buoy 1"},
        {3, "", "Lake:3"},
        {-1, "", "Lake"},
    };
    for (const Case& c : cases) {
        frame->m_nWindow = c.nWindow;
        EXPECT_EQ(frame->BuildProjectTitle(doc, c.caption), c.title) << c.nWindow << " " << c.caption;
    }
    frame->m_nWindow = 0;
    frame->m_strTitle = "Project";
    EXPECT_EQ(frame->BuildProjectTitle(nullptr, ""), "Project") << "without a document, the frame's own title";
}
