// The main frame's two timers: the order of the main stage's steps, the
// busy flags that keep a stage from starting again while a long device
// conversation pumps messages, the restart schedules of the server stage
// and the display rotation.

#include "tests/shell/MainFrameTestSupport.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

using namespace mainframetest;

namespace {

class CPlainView : public CView {
    DECLARE_DYNCREATE(CPlainView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPlainView, CView)

class CReportStandIn : public CDocument {
    DECLARE_DYNCREATE(CReportStandIn)
};
IMPLEMENT_DYNCREATE(CReportStandIn, CDocument)

class CServerStandIn : public CDocument {
    DECLARE_DYNCREATE(CServerStandIn)
};
IMPLEMENT_DYNCREATE(CServerStandIn, CDocument)

// The frame's document kind of each server kind, in server-stage order.
constexpr int kServerDocKinds[CMainFrame::kServerKindCount] = {
    CMainFrame::kDocDorevor, CMainFrame::kDocBivio,       CMainFrame::kDocTFisher,
    CMainFrame::kDocAgilent, CMainFrame::kDocTracefinder, CMainFrame::kDocChromeleon,
};
const char* const kServerHeadings[CMainFrame::kServerKindCount] = {
    "Dorevor", "Bivio", "TFisher", "Agilent", "ThermoTracefinder", "Chromeleon",
};

size_t CountOf(const std::vector<std::string>& calls, const std::string& prefix)
{
    return static_cast<size_t>(std::count_if(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.rfind(prefix, 0) == 0;
    }));
}

} // namespace

class MainFrameTimerTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        app = std::make_unique<CTestApp>();
        projects = new CMultiDocTemplate(0, RUNTIME_CLASS(CQuorixDoc), RUNTIME_CLASS(CMDIChildWnd),
                                         RUNTIME_CLASS(CPlainView));
        reports = new CMultiDocTemplate(0, RUNTIME_CLASS(CReportStandIn), RUNTIME_CLASS(CMDIChildWnd),
                                        RUNTIME_CLASS(CPlainView));
        app->AddDocTemplate(projects);
        app->AddDocTemplate(reports);
        hooks.pProjectTemplate = projects;
        hooks.pReportTemplate = reports;
    }

    // The frame takes the views with it; the documents stay until the
    // test deletes them.
    void TearDown() override
    {
        DestroyFrame();
        for (CDocument* pDoc : ownDocs) {
            pDoc->GetDocTemplate()->RemoveDocument(pDoc);
            delete pDoc;
        }
        MainFrameTest::TearDown();
        app.reset();
    }

    CMainFrame& CreateMainFrame()
    {
        CMainFrame& frame = CreateFrame();
        app->m_pMainWnd = &frame;
        frame.ShowWindow(SW_SHOW);
        hooks.diagBar.texts.clear();
        return frame;
    }

    // An idle project document without windows.
    CQuorixDoc* AddProject(const char* title)
    {
        auto* pDoc = new CQuorixDoc;
        pDoc->SetTitle(title);
        pDoc->m_bDoneInit = TRUE;
        pDoc->m_bAutoDelete = FALSE;
        projects->AddDocument(pDoc);
        ownDocs.push_back(pDoc);
        return pDoc;
    }

    CDocument* AddReport(const char* title)
    {
        auto* pDoc = new CReportStandIn;
        pDoc->SetTitle(title);
        pDoc->m_bAutoDelete = FALSE;
        reports->AddDocument(pDoc);
        ownDocs.push_back(pDoc);
        return pDoc;
    }

    // An open document of a laboratory server kind: the server is set up.
    CDocument* AddServer(int nServerKind)
    {
        const int nDocKind = kServerDocKinds[nServerKind];
        CDocTemplate*& pTemplate = hooks.docTemplates[nDocKind];
        if (pTemplate == nullptr) {
            pTemplate = new CMultiDocTemplate(0, RUNTIME_CLASS(CServerStandIn), RUNTIME_CLASS(CMDIChildWnd),
                                              RUNTIME_CLASS(CPlainView));
            app->AddDocTemplate(pTemplate);
        }
        auto* pDoc = new CServerStandIn;
        pDoc->SetTitle(kServerHeadings[nServerKind]);
        pDoc->m_bAutoDelete = FALSE;
        pTemplate->AddDocument(pDoc);
        ownDocs.push_back(pDoc);
        return pDoc;
    }

    // A child frame with a view of the document.
    CFrameWnd* OpenView(CDocument* pDoc)
    {
        CFrameWnd* pChild = pDoc->GetDocTemplate()->CreateNewFrame(pDoc, nullptr);
        EXPECT_NE(pChild, nullptr);
        pDoc->GetDocTemplate()->InitialUpdateFrame(pChild, pDoc, TRUE);
        return pChild;
    }

    QMdiSubWindow* TopSubWindow()
    {
        QList<QMdiSubWindow*> order = pFrame->GetMdiArea()->subWindowList(QMdiArea::StackingOrder);
        return order.isEmpty() ? nullptr : order.last();
    }

    std::unique_ptr<CTestApp> app;
    CMultiDocTemplate* projects = nullptr;
    CMultiDocTemplate* reports = nullptr;
    std::vector<CDocument*> ownDocs;
};

TEST_F(MainFrameTimerTest, TheMainStageRunsEveryProjectThenTheSharedStepsInOrder)
{
    CMainFrame& frame = CreateMainFrame();
    CQuorixDoc* pLake = AddProject("Lake");
    AddProject("River");
    AddReport("Weekly");
    pLake->m_nOperatingMode = CQuorixDoc::kModeClient;
    const int nPingCountdown = pLake->m_nPingCountdown;

    frame.RunMainStage();
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"odbc Lake", "odbc River", "backup Lake", "backup River",
                                                     "report Weekly", "webpost"}));
    // Each project's own tick ran: its clock step, and the client's ping
    // countdown.
    EXPECT_EQ(projectServices.nClockSteps, 2);
    EXPECT_EQ(pLake->m_nPingCountdown, nPingCountdown - 1);
}

TEST_F(MainFrameTimerTest, TheExecutorsStepOnEverySixthMainStage)
{
    CMainFrame& frame = CreateMainFrame();
    for (int i = 0; i < 5; ++i)
        frame.RunMainStage();
    for (CTestAlarmExe* pExe : hooks.executors)
        EXPECT_EQ(pExe->nTicks, 0);
    for (int i = 0; i < 7; ++i)
        frame.RunMainStage();
    ASSERT_EQ(hooks.executors.size(), static_cast<size_t>(CMainFrame::kAlarmExeKindCount));
    for (CTestAlarmExe* pExe : hooks.executors)
        EXPECT_EQ(pExe->nTicks, 2);
}

// Without templates the project and report steps find no document, the
// others still run, and the missing template is logged once, not on every
// tick.
TEST_F(MainFrameTimerTest, WithoutTemplatesTheSharedStepsStillRun)
{
    hooks.pProjectTemplate = nullptr;
    hooks.pReportTemplate = nullptr;
    CMainFrame& frame = CreateMainFrame();
    frame.RunMainStage();
    frame.RunMainStage();
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"webpost", "webpost"}));
    EXPECT_EQ(frame.SaveAutoInterrogationPause(), 0);
}

// A project tick that talks to a device pumps messages for a long time:
// timer 14 keeps firing, the server stage keeps running, but no second
// main stage (and so no second interrogation or other main step) starts
// until the first has ended.
TEST_F(MainFrameTimerTest, ATickDuringALongInterrogationDoesNotStartASecondMainStage)
{
    CreateMainFrame();
    AddProject("Lake");
    std::vector<std::string> callsDuringConversation;
    int nServerStepsDuring = 0;
    projectServices.onClockStep = [&](CQuorixDoc&) {
        if (projectServices.nClockSteps > 1)
            return;
        const size_t nCallsBefore = hooks.calls.size();
        const int nServerBefore = hooks.nServerSteps;
        // Long enough for several more timer-14 passes.
        EXPECT_TRUE(PumpUntil([&] { return hooks.nServerSteps >= nServerBefore + 4 * CMainFrame::kServerKindCount; }));
        nServerStepsDuring = hooks.nServerSteps - nServerBefore;
        callsDuringConversation.assign(hooks.calls.begin() + static_cast<long>(nCallsBefore), hooks.calls.end());
    };

    ASSERT_TRUE(PumpUntil([&] { return projectServices.nClockSteps >= 1 && hooks.nWebPostSteps >= 1; }));
    EXPECT_GE(nServerStepsDuring, 4 * CMainFrame::kServerKindCount);
    EXPECT_EQ(CountOf(callsDuringConversation, "server "), callsDuringConversation.size());
    EXPECT_EQ(projectServices.nMostInside, 1);

    // Once the conversation is over the main stage runs on every tick again.
    const int nWebPosts = hooks.nWebPostSteps;
    EXPECT_TRUE(PumpUntil([&] { return hooks.nWebPostSteps >= nWebPosts + 2 && projectServices.nClockSteps >= 3; }));
    EXPECT_FALSE(pFrame->IsMainStageBusy());
}

// Timer 15's commit and the server stage share one busy flag: while a
// panel commit waits, no server step starts, and the main stage goes on.
TEST_F(MainFrameTimerTest, APanelCommitHoldsBackTheServerStageButNotTheMainStage)
{
    CreateMainFrame();
    Profile().m_bAdapativeKeyStrokes = TRUE;
    int nServerStepsDuring = -1;
    int nMainStagesDuring = 0;
    hooks.onPanelCommit = [&] {
        if (hooks.nPanelCommits > 1)
            return;
        const int nServerBefore = hooks.nServerSteps;
        const int nWebPostsBefore = hooks.nWebPostSteps;
        EXPECT_TRUE(PumpUntil([&] { return hooks.nWebPostSteps >= nWebPostsBefore + 3; }));
        nServerStepsDuring = hooks.nServerSteps - nServerBefore;
        nMainStagesDuring = hooks.nWebPostSteps - nWebPostsBefore;
    };
    ASSERT_TRUE(PumpUntil([&] { return nServerStepsDuring >= 0; }));
    EXPECT_EQ(nServerStepsDuring, 0);
    EXPECT_GE(nMainStagesDuring, 3);
    EXPECT_EQ(hooks.nPanelCommits, 1);

    const int nServerAfter = hooks.nServerSteps;
    EXPECT_TRUE(PumpUntil([&] { return hooks.nServerSteps > nServerAfter; }));

    Profile().m_bAdapativeKeyStrokes = FALSE;
    const int nCommits = hooks.nPanelCommits;
    pFrame->RunPanelCommitStage();
    EXPECT_EQ(hooks.nPanelCommits, nCommits);
}

TEST_F(MainFrameTimerTest, RestartSchedulesAreArmedOnceFromTheSettings)
{
    Profile().m_nBivioRestartIntervalMin = 240;
    Profile().m_nBivioRestartOffsetSec = 300;
    CMainFrame& frame = CreateMainFrame();
    for (int nKind = 0; nKind < CMainFrame::kServerKindCount; ++nKind)
        AddServer(nKind);
    frame.RunServerStage();
    frame.RunServerStage();
    const std::string all = hooks.diagBar.All();
    for (const char* heading : kServerHeadings) {
        const std::string line = std::string(heading) + " server restart schedule:\r\n";
        const size_t first = all.find(line);
        EXPECT_NE(first, std::string::npos) << heading;
        EXPECT_EQ(all.find(line, first + 1), std::string::npos) << heading;
    }
    EXPECT_EQ(hooks.nServerSteps, 2 * CMainFrame::kServerKindCount);

    // Every four hours at five past the hour, local time.
    const CInterrogateSch& sch = frame.GetRestartSchedule(CMainFrame::kServerBivio);
    EXPECT_TRUE(sch.IsEnabled());
    const CTime next = sch.GetNextTime();
    EXPECT_EQ(next.GetHour() % 4, 0);
    EXPECT_EQ(next.GetMinute(), 5);
    EXPECT_EQ(next.GetSecond(), 0);
    EXPECT_GT(next, CTime::GetCurrentTime());
}

// A new user has no laboratory server: the diagnostic output shows no
// restart schedule until a server's document opens, and then only that
// server's, once.
TEST_F(MainFrameTimerTest, OnlyServersThatAreSetUpGetARestartSchedule)
{
    CMainFrame& frame = CreateMainFrame();
    frame.RunServerStage();
    frame.RunServerStage();
    EXPECT_EQ(hooks.diagBar.All().find("restart"), std::string::npos) << hooks.diagBar.All();
    EXPECT_EQ(hooks.nServerSteps, 2 * CMainFrame::kServerKindCount);
    for (int nKind = 0; nKind < CMainFrame::kServerKindCount; ++nKind)
        EXPECT_FALSE(frame.GetRestartSchedule(nKind).GetNextSch().IsValid()) << kServerHeadings[nKind];

    AddServer(CMainFrame::kServerAgilent);
    frame.RunServerStage();
    frame.RunServerStage();
    const CInterrogateSch& sch = frame.GetRestartSchedule(CMainFrame::kServerAgilent);
    ASSERT_TRUE(sch.GetNextSch().IsValid());
    const std::string expected = std::string("Agilent server restart schedule:\r\nNext restart: ") +
                                 sch.GetNextTime().Format("%Y-%m-%d %H:%M:%S").GetString() + "\r\n";
    EXPECT_EQ(hooks.diagBar.All(), expected);
    for (int nKind = 0; nKind < CMainFrame::kServerKindCount; ++nKind) {
        if (nKind != CMainFrame::kServerAgilent) {
            EXPECT_FALSE(frame.GetRestartSchedule(nKind).GetNextSch().IsValid()) << kServerHeadings[nKind];
        }
    }
    EXPECT_EQ(hooks.nServerSteps, 4 * CMainFrame::kServerKindCount);
}

// With no laboratory server set up timer 14 stands still while the main
// stage goes on; a server whose document opens later gets its server steps
// and its restart schedule, and keeps them.
TEST_F(MainFrameTimerTest, TheServerTimerStandsStillUntilAServerIsSetUp)
{
    bool bServerDocs = false;
    hooks.mayHaveServerDocs = [&] { return bServerDocs ? TRUE : FALSE; };
    CreateMainFrame();
    EXPECT_TRUE(PumpUntil([&] { return pFrame->IsServerTimerPaused(); }));
    const int nWebPosts = hooks.nWebPostSteps;
    EXPECT_TRUE(PumpUntil([&] { return hooks.nWebPostSteps >= nWebPosts + 2; })) << "the main stage goes on";
    EXPECT_EQ(hooks.nServerSteps, 0);

    AddServer(CMainFrame::kServerAgilent);
    bServerDocs = true;
    EXPECT_TRUE(PumpUntil([&] { return hooks.nServerSteps >= 2 * CMainFrame::kServerKindCount; }));
    EXPECT_FALSE(pFrame->IsServerTimerPaused());
    EXPECT_TRUE(pFrame->GetRestartSchedule(CMainFrame::kServerAgilent).GetNextSch().IsValid());

    // The schedule armed, the stage has work even without the document.
    bServerDocs = false;
    const int nServerSteps = hooks.nServerSteps;
    EXPECT_TRUE(PumpUntil([&] { return hooks.nServerSteps >= nServerSteps + 2 * CMainFrame::kServerKindCount; }));
    EXPECT_FALSE(pFrame->IsServerTimerPaused());
}

TEST_F(MainFrameTimerTest, DisplayRotationIsOffWithoutAnInterval)
{
    Profile().m_nEnableRotateDisplay = -1;
    Profile().m_lRotateDisplayIntvSec = 0;
    hooks.diagBar.texts.clear();
    CMainFrame& frame = CreateFrame();
    EXPECT_EQ(std::count(hooks.diagBar.texts.begin(), hooks.diagBar.texts.end(), "Cycle basemap view: DISABLE\r\n"), 1);
    EXPECT_EQ(frame.GetRotationSchedule().GetKind(), 0);

    Profile().m_nEnableRotateDisplay = 1;
    Profile().m_lRotateDisplayIntvSec = 30;
    frame.SetupDisplayRotation();
    EXPECT_EQ(frame.GetRotationSchedule().GetKind(), 6);
    EXPECT_GT(frame.GetRotationSchedule().GetNextTime(), CTime::GetCurrentTime());
}

TEST_F(MainFrameTimerTest, TheRotationVisitsTheProjectsViewsThenTheReports)
{
    CMainFrame& frame = CreateMainFrame();
    CQuorixDoc* pLake = AddProject("Lake");
    std::vector<QMdiSubWindow*> projectWindows;
    for (int i = 0; i < 3; ++i)
        projectWindows.push_back(static_cast<CMDIChildWnd*>(OpenView(pLake))->GetSubWindow());
    QMdiSubWindow* pWeekly = static_cast<CMDIChildWnd*>(OpenView(AddReport("Weekly")))->GetSubWindow();
    QMdiSubWindow* pMonthly = static_cast<CMDIChildWnd*>(OpenView(AddReport("Monthly")))->GetSubWindow();

    const std::vector<QMdiSubWindow*> expected = {projectWindows[0], projectWindows[1], projectWindows[2],
                                                  pWeekly, pMonthly, projectWindows[0]};
    for (size_t i = 0; i < expected.size(); ++i) {
        frame.RotateDisplay();
        EXPECT_EQ(TopSubWindow(), expected[i]) << "step " << i;
    }
}

TEST_F(MainFrameTimerTest, TheRotationPassesOverTheDeviceListView)
{
    struct CListViewHooks : CTestHooks {
        BOOL IsDeviceListView(CView* pView) override { return pView == pListView; }
        CView* pListView = nullptr;
    } listHooks;
    listHooks.pProjectTemplate = projects;
    listHooks.pReportTemplate = reports;
    SetMainFrameHooks(&listHooks);
    CMainFrame& frame = CreateMainFrame();
    CQuorixDoc* pLake = AddProject("Lake");
    std::vector<CFrameWnd*> children;
    for (int i = 0; i < 3; ++i)
        children.push_back(OpenView(pLake));
    listHooks.pListView = children[1]->GetActiveView();
    ASSERT_NE(listHooks.pListView, nullptr);
    QMdiSubWindow* pWeekly = static_cast<CMDIChildWnd*>(OpenView(AddReport("Weekly")))->GetSubWindow();

    auto sub = [&](int i) { return static_cast<CMDIChildWnd*>(children[static_cast<size_t>(i)])->GetSubWindow(); };
    const std::vector<QMdiSubWindow*> expected = {sub(0), sub(2), pWeekly, sub(0)};
    for (size_t i = 0; i < expected.size(); ++i) {
        frame.RotateDisplay();
        EXPECT_EQ(TopSubWindow(), expected[i]) << "step " << i;
    }
    DestroyFrame(); // before the hooks on this stack go
}
