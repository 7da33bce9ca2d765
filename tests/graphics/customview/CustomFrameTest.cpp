// A custom display page's frame inside the real main frame, made through
// the shell's custom-view hooks on the page template: the page starts in
// it, its title follows the page's name and mode, it opens maximised,
// the basemap tools bar goes with it, the project's close asks its page
// (under the stop signal it saves the page without asking),
// and the parameter text command opens its sheet. Screenshot of an open
// page frame.

#include "graphics/customview/CQuorixCustomFrame.h"

#include "graphics/customview/CQuorixCustomView.h"
#include "graphics/customview/CustViewDialogs.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/ScriptedResponder.h"
#include "project/CCustViewInfo.h"
#include "shell/CShellProjectServices.h"
#include "shell/CStopSignalWatcher.h"
#include "widgets/CustViewHooks.h"
#include "platform/ui/COXSizeControlBar.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/widgets/SiteTreeTestSupport.h"
#include "tests/support/Screenshot.h"
#include "tests/core/CoreTestShell.h"
#include "tests/support/EventWait.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <csignal>
#include <filesystem>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT CUSTOM_FRAME_IDR = 260;
constexpr UINT CUSTOM_FRAME_CMD_EDIT = 36250;

// A view of the project that keeps the update hints it hears.
class CustomFrameHintView : public CView {
public:
    void OnDraw(CDC*) override {}
    void OnUpdate(CView*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    std::vector<LPARAM> hints;
};

class CustomFrameTest : public mainframetest::MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        SetProjectServices(&services);
        RegisterCustViewDialogs();
        app = std::make_unique<mainframetest::CTestApp>();
        CMainFrame& main = CreateFrame();
        main.ShowWindow(SW_SHOW);
        app->m_pMainWnd = &main;
        pages = new CMultiDocTemplate(CUSTOM_FRAME_IDR, RUNTIME_CLASS(CQuorixDoc), RUNTIME_CLASS(CQuorixCustomFrame),
                                      RUNTIME_CLASS(CQuorixCustomView));
        app->AddDocTemplate(pages);
        SetCustViewTemplate(pages);

        doc = std::make_unique<CQuorixDoc>();
        doc->m_bAutoDelete = FALSE;
        doc->SetPathName(folder.filePath("site.qpr").toLocal8Bit().constData(), FALSE);
        doc->SetTitle("Site A");
        doc->m_DataSrcArray.Add(new CSiteTreeDataSrc(2, 5, "Inlet"));
    }
    void TearDown() override
    {
        for (int i = 0; i < doc->m_CustViewArray.GetSize(); ++i) {
            CCustViewInfo* pRecord = doc->m_CustViewArray.GetAt(i);
            if (pRecord->GetFrame() != nullptr)
                pRecord->GetFrame()->DestroyWindow();
            pRecord->SetFrame(nullptr);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        doc.reset();
        SetCustViewTemplate(nullptr);
        SetCustViewHooks(CCustViewHooks());
        DestroyFrame();
        app.reset();
        MainFrameTest::TearDown();
    }

    // A new page named name in its own frame, as the project starts one.
    CQuorixCustomFrame& OpenNewPage(int nRecord, const char* name)
    {
        EXPECT_TRUE(doc->EnsureViewFolder());
        while (doc->m_CustViewArray.GetSize() <= nRecord)
            doc->m_CustViewArray.Add(new CCustViewInfo);
        CCustViewInfo& record = Record(nRecord);
        CFrameWnd* pFrame = services.CreateCustViewFrame(*doc);
        EXPECT_NE(pFrame, nullptr);
        record.SetName(name);
        record.SetFilePath(doc->GetCustViewFolder() + "/" + name + ".cvw");
        record.SetProjectDoc(doc.get());
        record.SetFrame(pFrame);
        services.ShowCustViewFrame(*pFrame, CQuorixCustomView::kMsgNewPage, record);
        return *static_cast<CQuorixCustomFrame*>(pFrame);
    }
    CCustViewInfo& Record(int nRecord) const { return *doc->m_CustViewArray.GetAt(nRecord); }
    static CQuorixCustomView& ViewOf(CQuorixCustomFrame& frame)
    {
        return *static_cast<CQuorixCustomView*>(frame.GetActiveView());
    }
    // Two idle passes: the first sees the changed page title, the second
    // puts it into the window title.
    static CString TitleAfterIdle(CQuorixCustomFrame& frame)
    {
        frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        frame.SendMessage(WM_IDLEUPDATECMDUI, TRUE, 0);
        return AfxFromQt(frame.m_hWnd->windowTitle());
    }
    BOOL BasemapBarVisible() const
    {
        CControlBar* pBar = pFrame->GetPanel(CMainFrame::kPanelBasemap);
        return pBar != nullptr && pBar->IsWindowVisible();
    }

    QTemporaryDir folder;
    CShellProjectServices services;
    std::unique_ptr<mainframetest::CTestApp> app;
    CMultiDocTemplate* pages = nullptr;
    std::unique_ptr<CQuorixDoc> doc;
};

TEST_F(CustomFrameTest, TheTemplateMakesAPageFrameAndStartsThePage)
{
    EXPECT_TRUE(services.HasCustViewTemplate());
    CQuorixCustomFrame& frame = OpenNewPage(0, "Lake");
    ASSERT_TRUE(frame.IsKindOf(RUNTIME_CLASS(CQuorixCustomFrame)));
    CQuorixCustomView& view = ViewOf(frame);
    EXPECT_TRUE(view.IsOpened());
    EXPECT_EQ(view.GetProjectDocument(), doc.get());
    // A new page starts in edit mode; the edit command switches it.
    EXPECT_TRUE(services.IsCustViewEditing(frame));
    services.SendCustViewCommand(frame, CUSTOM_FRAME_CMD_EDIT);
    EXPECT_FALSE(services.IsCustViewEditing(frame));
    // Shown maximised, whatever show command is asked for.
    frame.ActivateFrame(SW_SHOWNORMAL);
    ASSERT_NE(frame.GetSubWindow(), nullptr);
    EXPECT_TRUE(frame.GetSubWindow()->isMaximized());

    SetCustViewTemplate(nullptr);
    EXPECT_FALSE(services.HasCustViewTemplate());
    EXPECT_EQ(services.CreateCustViewFrame(*doc), nullptr);
    SetCustViewTemplate(pages);
}

TEST_F(CustomFrameTest, TitleFollowsThePageNameModeAndWindowNumber)
{
    CQuorixCustomFrame& frame = OpenNewPage(0, "Lake");
    struct STitleCase {
        BOOL bEdit = FALSE;
        int nWindow = 0;
        const char* name = "";
        const char* title = "";
    };
    const STitleCase cases[] = {
        {TRUE, 0, "Lake", "Site A:Lake [EDIT]"},
        {FALSE, 0, "Lake", "Site A:Lake"},
        {FALSE, 2, "Lake", "Site A:2:Lake"},
        {FALSE, 0, "Weir", "Site A:Weir"},
    };
    for (const STitleCase& c : cases) {
        SCOPED_TRACE(c.title);
        if (services.IsCustViewEditing(frame) != c.bEdit)
            services.SendCustViewCommand(frame, CUSTOM_FRAME_CMD_EDIT);
        Record(0).SetName(c.name);
        if (frame.m_nWindow != c.nWindow) {
            // A second window on the project renumbers the frames, and the
            // frame is told to update its title.
            frame.m_nWindow = c.nWindow;
            frame.OnUpdateFrameTitle(TRUE);
            EXPECT_EQ(AfxFromQt(frame.m_hWnd->windowTitle()), CString(c.title));
        }
        EXPECT_EQ(TitleAfterIdle(frame), CString(c.title));
        EXPECT_EQ(frame.GetShownPageTitle(), CString(c.title).Mid(CString(c.title).ReverseFind(':') + 1));
    }
    EXPECT_TRUE(quorix_test::SaveScreenshot(pFrame->m_hWnd, "custom-view-frame.png"));
}

TEST_F(CustomFrameTest, BasemapToolsCommandTogglesTheBarAndClosingHidesIt)
{
    CQuorixCustomFrame& lake = OpenNewPage(0, "Lake");
    CQuorixCustomFrame& weir = OpenNewPage(1, "Weir");
    pFrame->ShowBasemapBar(FALSE);
    pFrame->ShowReportBar(TRUE);

    struct SToggleCase {
        BOOL bVisibleAfter = FALSE;
    };
    for (const SToggleCase& c : {SToggleCase{TRUE}, SToggleCase{FALSE}, SToggleCase{TRUE}}) {
        weir.SendMessage(WM_COMMAND, CQuorixCustomFrame::ID_VIEW_BASEMAP_TOOLS, 0);
        EXPECT_EQ(BasemapBarVisible(), c.bVisibleAfter);
    }
    // Showing the bar put the report tools away.
    EXPECT_FALSE(pFrame->GetPanel(CMainFrame::kPanelReport)->IsWindowVisible());

    // Closing one page hides the bar though another page is still open.
    CScriptedResponder responder;
    lake.SendMessage(WM_CLOSE, 0, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(BasemapBarVisible());
    EXPECT_EQ(Record(1).GetFrame(), &weir);
}

TEST_F(CustomFrameTest, ProjectCloseAsksEveryModifiedPage)
{
    CQuorixCustomFrame& frame = OpenNewPage(0, "Lake");
    OpenNewPage(1, "Weir");
    struct SAnswerCase {
        int nAnswer = 0;
        BOOL bMayClose = FALSE;
    };
    const SAnswerCase cases[] = {{IDCANCEL, FALSE}, {IDNO, TRUE}};
    for (const SAnswerCase& c : cases) {
        SCOPED_TRACE(c.nAnswer);
        ViewOf(frame).MarkModified();
        CScriptedResponder responder;
        responder.AnswerMessageBox(c.nAnswer);
        EXPECT_EQ(services.CustomViewsMayClose(*doc), c.bMayClose);
        // Only the modified page asked.
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{CString("Do you want to save custom view Lake?")});
    }
}

// After the system's stop signal nobody answers the question, and Cancel
// would keep the project open: a modified page is saved to its file
// without asking, a page whose file cannot be written is logged, and the
// project may close either way.
TEST_F(CustomFrameTest, UnderTheStopSignalTheProjectCloseSavesModifiedPagesWithoutAsking)
{
    CQuorixCustomFrame& lake = OpenNewPage(0, "Lake");
    CQuorixCustomFrame& weir = OpenNewPage(1, "Weir");
    CCoreTestShell shell;
    const QString log = folder.filePath("quorix.log");
    shell.logFile.SetFileName(log.toLocal8Bit().constData());
    shell.logFile.SetEnabled(TRUE);

    // The watcher's closes go nowhere: the test's main frame stays.
    app->m_pMainWnd = nullptr;
    CStopSignalWatcher watcher;
    watcher.SetOnDeadline(CStopSignalWatcher::kStopDeadlineMs, [] {});
    ASSERT_TRUE(watcher.Watch());
    ASSERT_EQ(std::raise(SIGTERM), 0);
    ASSERT_TRUE(quorix_test::WaitUntil([] { return CStopSignalWatcher::IsStopRequested(); }, 20000));

    const std::string lakeFile = Record(0).GetFilePath().GetString();
    std::filesystem::remove(lakeFile);
    ViewOf(lake).MarkModified();
    ViewOf(weir).MarkModified();
    ViewOf(weir).GetCustomDoc().m_strPagePath = folder.filePath("gone/Weir.cvw").toLocal8Bit().constData();
    CScriptedResponder responder;
    EXPECT_TRUE(services.CustomViewsMayClose(*doc));
    app->m_pMainWnd = pFrame;

    for (const CString& text : responder.MessageTexts())
        EXPECT_EQ(text.Find("Do you want to save"), -1) << text.GetString();
    EXPECT_TRUE(std::filesystem::exists(lakeFile));
    EXPECT_FALSE(ViewOf(lake).GetCustomDoc().IsModified());
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    const std::string written = logFile.readAll().toStdString();
    EXPECT_NE(written.find("Stop signal: custom view 'Lake' saved before closing."), std::string::npos) << written;
    EXPECT_NE(written.find("Stop signal: custom view 'Weir' could not be saved: its changes are lost."),
              std::string::npos)
        << written;
}

TEST_F(CustomFrameTest, ParameterTextCommandOpensTheSheetAndRefreshesTheViews)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(nullptr, "Hints", WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
    auto* view = new CustomFrameHintView;
    CCreateContext context;
    context.m_pCurrentDoc = doc.get();
    ASSERT_TRUE(view->CreateView(&parent, AFX_IDW_PANE_FIRST, &context));

    // A project still loading does not open it.
    doc->OnCmdMsg(CQuorixDoc::kCmdCustomizeParmText, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(view->hints.empty());

    doc->m_bDoneInit = TRUE;
    CScriptedResponder responder;
    CString caption;
    responder.ExpectWindow([&](CWnd& window) {
        window.GetWindowText(caption);
        EXPECT_TRUE(view->hints.empty());
        CUserInput::Press(window, IDOK);
    });
    doc->OnCmdMsg(CQuorixDoc::kCmdCustomizeParmText, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_EQ(caption, CString("Setup Parameter"));
    EXPECT_EQ(view->hints, std::vector<LPARAM>{4});
    parent.DestroyWindow();
}

} // namespace
