// The main frame's tool commands: the supervisor gate in front of the
// programming tools (also in simulation mode for those that reach devices),
// the quick-upload guard, and the terminals and servers opened once and
// then brought forward.

#include "QuorixAppFixture.h"
#include "tests/shell/MainFrameTestSupport.h"

#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CRecentFileList.h"
#include "settings/CAppCfg.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QDir>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include <fstream>

namespace {

constexpr int MAIN_FRAME_TOOLS_IDC_PASSWORD = 1727;
constexpr int MAIN_FRAME_TOOLS_IDC_CHECK = 977;
constexpr int MAIN_FRAME_TOOLS_IDC_CANCEL = 1000;

constexpr const char* kNeedSupervisor = "This operation requires supervisor mode.";
constexpr const char* kNotYet = "is not available yet";
constexpr const char* kAdapterNotChecked =
    "The Z-Node FR/Ax-RS485 adapter firmware was not checked: no adapter was reached, and nothing was updated.";

class ToolsAppTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        QuorixAppTest::SetUp();
        ASSERT_TRUE(Start({"/nodoc"}));
        ASSERT_TRUE(app->GetSettings().GetAppCfg().SetSupervisorPassword("Tide-42"));
        app->SetSupervisorMode(FALSE);
    }
    void Command(UINT nID) { app->GetMainFrame()->SendMessage(WM_COMMAND, nID, 0); }

    // The refusal is told last, and the tool's own answer never comes.
    void ExpectRefused()
    {
        ASSERT_FALSE(Messages().empty());
        EXPECT_TRUE(Contains(Messages().back(), kNeedSupervisor)) << Messages().back();
        for (const std::string& text : Messages()) {
            EXPECT_FALSE(Contains(text, kNotYet)) << text;
            EXPECT_FALSE(Contains(text, "up-to-date")) << text;
        }
    }

    // The password prompt is answered with the password, then given up
    // when that was wrong.
    void AnswerPasswordPrompt(const char* password, const char* shotName = nullptr)
    {
        const bool bGiveUp = std::string(password) != "Tide-42";
        responder.ExpectWindow([password, shotName, bGiveUp](CWnd& window) {
            if (shotName != nullptr) {
                window.m_hWnd->adjustSize();
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, shotName));
            }
            CUserInput::Type(window, MAIN_FRAME_TOOLS_IDC_PASSWORD, password);
            CUserInput::Press(window, MAIN_FRAME_TOOLS_IDC_CHECK);
            if (bGiveUp)
                CUserInput::Press(window, MAIN_FRAME_TOOLS_IDC_CANCEL);
        });
    }
};

struct GatedTool {
    UINT nID;
    const char* name;
};

// The tools that write settings or firmware into real loggers, radios,
// adapters and sensors.
constexpr GatedTool kDeviceTools[] = {
    {35971, "Pelk programming"},  {36293, "7340-Pelk radio"},   {35972, "Pelk code update"},
    {36438, "Pelk-V2 code update"}, {36437, "R7 RTU"},          {36388, "Ax-RS485 adapter setup"},
    {36392, "StageMax"},          {36402, "APG DO-500"},        {36399, "camera"},
    {36367, "Pelk quick upload"}, {36302, "Pelk diagnostic terminal"},
};

TEST_F(ToolsAppTest, SimulationModeStillAsksForEveryToolThatProgramsADevice)
{
    app->SetSimulationMode(TRUE);
    bool bShot = false;
    for (const GatedTool& tool : kDeviceTools) {
        SCOPED_TRACE(tool.name);
        responder.ClearMessageBoxes();
        AnswerPasswordPrompt("wrong", bShot ? nullptr : "supervisor-gate-prompt.png");
        bShot = true;
        Command(tool.nID);
        EXPECT_EQ(responder.PendingWindowActions(), 0) << "no password was asked";
        ExpectRefused();
    }
}

TEST_F(ToolsAppTest, TheRightPasswordLetsAToolThroughInAndOutOfSimulation)
{
    for (BOOL bSimulation : {FALSE, TRUE}) {
        SCOPED_TRACE(bSimulation ? "simulation" : "normal");
        app->SetSimulationMode(bSimulation);
        app->SetSupervisorMode(FALSE);
        responder.ClearMessageBoxes();
        AnswerPasswordPrompt("Tide-42");
        bool bSheetShown = false;
        responder.ExpectWindow([&bSheetShown](CWnd& sheet) {
            bSheetShown = true;
            CUserInput::Press(sheet, IDOK);
        });
        Command(36437);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_TRUE(bSheetShown) << "the R7 RTU sheet did not open";
        EXPECT_TRUE(Messages().empty()) << Messages().front();
    }
}

TEST_F(ToolsAppTest, ToolsThatReachNoDeviceNeedNoPasswordInSimulation)
{
    app->SetSimulationMode(TRUE);
    Command(CMainFrame::ID_AX485_CODE_UPDATE);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), kAdapterNotChecked);

    responder.ExpectWindow([](CWnd& sheet) { CUserInput::Press(sheet, IDCANCEL); });
    Command(CMainFrame::ID_PREFERENCES);
    EXPECT_EQ(responder.PendingWindowActions(), 0) << "the settings sheet was not shown";

    // Outside simulation the adapter command asks too.
    app->SetSimulationMode(FALSE);
    responder.ClearMessageBoxes();
    AnswerPasswordPrompt("wrong");
    Command(CMainFrame::ID_AX485_CODE_UPDATE);
    ExpectRefused();
}

// The adapter update reaches no adapter, on no port: whoever runs it is
// told that nothing was checked or updated, as a warning, and never that
// the firmware is current.
TEST_F(ToolsAppTest, TheAdapterUpdateSaysItReachedNoAdapterNeverThatTheFirmwareIsCurrent)
{
    for (BOOL bSimulation : {FALSE, TRUE}) {
        SCOPED_TRACE(bSimulation ? "simulation" : "normal");
        app->SetSimulationMode(bSimulation);
        app->SetSupervisorMode(TRUE);
        responder.ClearMessageBoxes();
        Command(CMainFrame::ID_AX485_CODE_UPDATE);
        const auto& shown = responder.MessageBoxes();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(std::string(shown[0].text.GetString()), kAdapterNotChecked);
        EXPECT_EQ(shown[0].nType & 0xF0u, MB_ICONEXCLAMATION) << "a warning";
        EXPECT_FALSE(Contains(shown[0].text.GetString(), "up-to-date"));
    }
}

TEST_F(ToolsAppTest, CommandsWithoutEffectShowNothing)
{
    for (UINT nID : {CMainFrame::ID_SEND_SMS, CMainFrame::ID_TEST_NO_OP, CMainFrame::ID_TEST_NO_OP_2})
        Command(nID);
    EXPECT_TRUE(Messages().empty());
}

// ---------------------------------------------------------------------------
// The frame with documents of the later kinds standing in.

class CPlainToolView : public CView {
    DECLARE_DYNCREATE(CPlainToolView)
public:
    void OnDraw(CDC*) override {}
};
IMPLEMENT_DYNCREATE(CPlainToolView, CView)

// A document that records the file it was opened from.
class CStandInDoc : public CDocument {
    DECLARE_DYNCREATE(CStandInDoc)
public:
    BOOL OnOpenDocument(LPCTSTR lpszPathName) override
    {
        openedFrom = lpszPathName;
        return TRUE;
    }
    std::string openedFrom;
};
IMPLEMENT_DYNCREATE(CStandInDoc, CDocument)

class ToolsFrameTest : public mainframetest::MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        app = std::make_unique<mainframetest::CTestApp>();
        hooks.pProjectTemplate = AddTemplate();
        hooks.pReportTemplate = AddTemplate();
        for (int nKind = 0; nKind < CMainFrame::kDocKindCount; ++nKind)
            hooks.docTemplates[nKind] = AddTemplate();
        app->m_pMainWnd = &CreateFrame();
        pFrame->ShowWindow(SW_SHOW);
    }
    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        MainFrameTest::TearDown();
        app.reset();
    }
    CDocTemplate* AddTemplate()
    {
        auto* pTemplate = new CMultiDocTemplate(0, RUNTIME_CLASS(CStandInDoc), RUNTIME_CLASS(CMDIChildWnd),
                                                RUNTIME_CLASS(CPlainToolView));
        app->AddDocTemplate(pTemplate);
        return pTemplate;
    }
    CDocument* Open(CDocTemplate* pTemplate) { return pTemplate->OpenDocumentFile(nullptr, TRUE); }
    void Command(UINT nID) { pFrame->SendMessage(WM_COMMAND, nID, 0); }
    // The quick upload dialog opens, and is left with Exit.
    void ExpectUploadDialog()
    {
        responder.ExpectWindow([](CWnd& window) {
            CString caption;
            window.GetWindowText(caption);
            EXPECT_EQ(std::string(caption.GetString()), "Pelk Quick Data Upload");
            CUserInput::Press(window, 977);
        });
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CString& text : responder.MessageTexts())
            texts.emplace_back(text.GetString());
        return texts;
    }

    CScriptedResponder responder;
    std::unique_ptr<mainframetest::CTestApp> app;
};

struct QuickUploadCase {
    const char* name;
    int nKind; // -1 project, -2 report, else the document kind
    const char* message; // null: the upload dialog opens
};

constexpr const char* kQuickUploadOpens = nullptr;

// Each open document of a guarded kind stops the quick upload with its
// message; the other servers and the Airmar terminal do not.
constexpr QuickUploadCase kQuickUploadCases[] = {
    {"project", -1, "Please close current project before running quick upload."},
    {"report", -2, "Please close all reports before running quick upload."},
    {"basemap", CMainFrame::kDocMapView, "Please close all basemaps before running quick upload."},
    {"custom view", CMainFrame::kDocCustView, "Please close all basemaps before running quick upload."},
    {"Dorevor", CMainFrame::kDocDorevor, "Please close Dorevor Modbus server before running quick upload."},
    {"sonde terminal", CMainFrame::kDocSondeTerm, "Please close Sonde terminal before running quick upload."},
    {"terminal", CMainFrame::kDocTerminal, "Please close terminal before running quick upload."},
    {"Sontek terminal", CMainFrame::kDocSontekTerm, "Please close Sontek terminal before running quick upload."},
    {"Agilent", CMainFrame::kDocAgilent, kQuickUploadOpens},
    {"Bivio", CMainFrame::kDocBivio, kQuickUploadOpens},
    {"Airmar terminal", CMainFrame::kDocAirmarTerm, kQuickUploadOpens},
};

TEST_F(ToolsFrameTest, QuickUploadIsRefusedWhileADocumentThatMayHoldThePortIsOpen)
{
    for (const QuickUploadCase& c : kQuickUploadCases) {
        SCOPED_TRACE(c.name);
        CDocTemplate* pTemplate = c.nKind == -1   ? hooks.pProjectTemplate
                                  : c.nKind == -2 ? hooks.pReportTemplate
                                                  : hooks.docTemplates[c.nKind];
        CDocument* pDoc = Open(pTemplate);
        ASSERT_NE(pDoc, nullptr);
        responder.ClearMessageBoxes();
        if (c.message == nullptr)
            ExpectUploadDialog();
        Command(CMainFrame::ID_QUICK_UPLOAD);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        if (c.message != nullptr) {
            ASSERT_EQ(Messages().size(), 1u);
            EXPECT_EQ(Messages().back(), c.message);
        } else {
            EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
        }
        pDoc->OnCloseDocument();
    }
}

TEST_F(ToolsFrameTest, QuickUploadWithATemplateMissingLogsItAndGoesOn)
{
    hooks.docTemplates.erase(CMainFrame::kDocMapView);
    const std::string logPath = (QDir::current().absoluteFilePath("quick-upload.log")).toStdString();
    std::remove(logPath.c_str());
    CLogFile& log = GetLogFile();
    log.SetFileName(logPath.c_str());
    log.SetEnabled(TRUE);
    ExpectUploadDialog();
    Command(CMainFrame::ID_QUICK_UPLOAD);
    log.SetEnabled(FALSE);
    std::ifstream in(logPath);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Contains(logged, "NULL DocTemplate.")) << logged;
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(Messages().empty()) << ::testing::PrintToString(Messages());
}

TEST_F(ToolsFrameTest, ATerminalOrServerOpensOnceAndIsThenBroughtForward)
{
    for (auto [nID, nKind] : {std::pair{36036u, int(CMainFrame::kDocTerminal)},
                              std::pair{36386u, int(CMainFrame::kDocAgilent)}}) {
        SCOPED_TRACE(nID);
        CDocTemplate* pTemplate = hooks.docTemplates[nKind];
        Command(nID);
        ASSERT_EQ(pTemplate->GetDocumentCount(), 1);
        Open(hooks.pReportTemplate); // another window on top
        Command(nID);
        EXPECT_EQ(pTemplate->GetDocumentCount(), 1);
        POSITION pos = pTemplate->GetFirstDocPosition();
        CDocument* pDoc = pTemplate->GetNextDoc(pos);
        POSITION viewPos = pDoc->GetFirstViewPosition();
        CFrameWnd* pChild = pDoc->GetNextView(viewPos)->GetParentFrame();
        EXPECT_EQ(pFrame->MDIGetActive(), pChild);
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ToolsFrameTest, AServerOpensItsDefaultFileOnlyWhenItExists)
{
    const std::string path = QDir::current().absoluteFilePath("dorevor-server.qds").toStdString();
    std::remove(path.c_str());
    hooks.serverPaths[CMainFrame::kDocDorevor] = path.c_str();
    CDocTemplate* pTemplate = hooks.docTemplates[CMainFrame::kDocDorevor];

    Command(36342);
    POSITION pos = pTemplate->GetFirstDocPosition();
    auto* pNew = static_cast<CStandInDoc*>(pTemplate->GetNextDoc(pos));
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(pNew->openedFrom, "");
    pNew->OnCloseDocument();

    std::ofstream(path) << "server";
    Command(36342);
    pos = pTemplate->GetFirstDocPosition();
    auto* pOpened = static_cast<CStandInDoc*>(pTemplate->GetNextDoc(pos));
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened->openedFrom, path);
}

struct MissingTemplateCase {
    UINT nID;
    int nKind;
    const char* message;
};

constexpr MissingTemplateCase kMissingTemplateCases[] = {
    {36033, CMainFrame::kDocSondeTerm, "Misconfigured sonde terminal document template."},
    {36409, CMainFrame::kDocAirmarTerm, "Misconfigured Airmar WS terminal document template."},
    {36036, CMainFrame::kDocTerminal, "Misconfigured terminal document template."},
    {36262, CMainFrame::kDocSontekTerm, "Misconfigured Sontek terminal document template."},
    {36342, CMainFrame::kDocDorevor, "Misconfigured Dorevor document template."},
    {36379, CMainFrame::kDocBivio, "Misconfigured Bivio document template."},
    {36385, CMainFrame::kDocTFisher, "Misconfigured TFisher document template."},
    {36386, CMainFrame::kDocAgilent, "Misconfigured Agilent document template."},
    {36431, CMainFrame::kDocTracefinder, "Misconfigured ThermoTracefinder document template."},
    {36435, CMainFrame::kDocChromeleon, "Misconfigured Chromeleon document template."},
};

TEST_F(ToolsFrameTest, AMissingTemplateIsToldAndNothingOpens)
{
    hooks.docTemplates.clear();
    for (const MissingTemplateCase& c : kMissingTemplateCases) {
        SCOPED_TRACE(c.nID);
        responder.ClearMessageBoxes();
        Command(c.nID);
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages().back(), c.message);
    }
    EXPECT_EQ(pFrame->MDIGetActive(), nullptr);
}

// ---------------------------------------------------------------------------
// Drop-down menus of the main tool bar

// Records the items of each pop-up menu, then dismisses it.
class CMenuRecorder : public CScriptedResponder {
public:
    UINT OnPopupMenu(CMenu& menu) override
    {
        items.clear();
        for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
            CString text;
            menu.GetMenuString(i, text, MF_BYPOSITION);
            items.emplace_back(menu.GetMenuItemID(static_cast<int>(i)), text.GetString());
        }
        ++nShown;
        return 0;
    }
    std::vector<std::pair<UINT, std::string>> items;
    int nShown = 0;
};

TEST_F(ToolsFrameTest, TheOpenProjectDropDownShowsTheRecentProjects)
{
    CMenuRecorder recorder;
    app->LoadStdProfileSettings(4);
    ASSERT_NE(app->GetRecentFileList(), nullptr);
    // Short enough to show whole.
    const std::string path = "/data/Lake.qpr";
    app->GetRecentFileList()->Add(path.c_str());

    EXPECT_EQ(pFrame->OnToolbarDropDown(ID_FILE_OPEN), 0);
    ASSERT_EQ(recorder.nShown, 1);
    // The slots go through the recent-file list's own update when the
    // pop-up opens: the used slot is numbered, the empty ones drop out.
    const std::vector<std::pair<UINT, std::string>> expected = {
        {ID_FILE_OPEN, "Open Project..."}, {0, ""}, {57616, "&1 " + path}};
    EXPECT_EQ(recorder.items, expected);
}

TEST_F(ToolsFrameTest, TheNewReportDropDownNeedsTheRecentReportList)
{
    CMenuRecorder recorder;
    // Without the application's recent-report list nothing shows.
    EXPECT_EQ(pFrame->OnToolbarDropDown(CMainFrame::ID_NEW_REPORT), 0);
    EXPECT_EQ(recorder.nShown, 0);

    CRecentFileList reports(36147, "MRU Report List", "Report%d", 2);
    reports.Add("/data/Weekly.qrp");
    hooks.pReportMRUList = &reports;
    pFrame->OnToolbarDropDown(CMainFrame::ID_NEW_REPORT);
    ASSERT_EQ(recorder.nShown, 1);
    const std::vector<std::pair<UINT, std::string>> expected = {{CMainFrame::ID_NEW_REPORT, "New Report..."},
                                                                {1444, "Print PageSetup..."},
                                                                {0, ""},
                                                                {36147, "/data/Weekly.qrp"},
                                                                {36148, ""}};
    EXPECT_EQ(recorder.items, expected);
    // Another button has no drop-down.
    pFrame->OnToolbarDropDown(57643);
    EXPECT_EQ(recorder.nShown, 1);
}

TEST_F(ToolsFrameTest, APressOnTheButtonsArrowOpensItsPopupAndOnItsFaceRunsTheCommand)
{
    CMenuRecorder recorder;
    CRecentFileList reports(36147, "MRU Report List", "Report%d", 2);
    hooks.pReportMRUList = &reports;
    auto* bar = qobject_cast<QToolBar*>(pFrame->GetMainToolBar().m_hWnd);
    ASSERT_NE(bar, nullptr);
    const int nIndex = pFrame->GetMainToolBar().CommandToIndex(CMainFrame::ID_NEW_REPORT);
    ASSERT_GE(nIndex, 0);
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(bar->actions()[nIndex]));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->popupMode(), QToolButton::MenuButtonPopup);
    button->resize(button->sizeHint());

    auto press = [button](QPoint at) {
        QMouseEvent event(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(button, &event);
        QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &release);
    };
    press(QPoint(button->width() - 2, button->height() / 2));
    EXPECT_EQ(recorder.nShown, 1);
    ASSERT_FALSE(recorder.items.empty());
    EXPECT_EQ(recorder.items.front().second, "New Report...");

    press(QPoint(2, button->height() / 2));
    EXPECT_EQ(recorder.nShown, 1);
}

// ---------------------------------------------------------------------------
// Tool bar toggles

TEST_F(ToolsFrameTest, TheDeviceToolbarMakesRoomOnItsSideAndTheAlarmToolbarToggles)
{
    CControlBar* basemap = pFrame->GetPanel(CMainFrame::kPanelBasemap);
    CControlBar* zentro = pFrame->GetPanel(CMainFrame::kPanelZentro);
    ASSERT_NE(basemap, nullptr);
    ASSERT_NE(zentro, nullptr);
    CToolBar& devices = pFrame->GetDeviceToolBar();
    pFrame->ShowControlBar(&devices, FALSE, FALSE);
    pFrame->ShowBasemapBar(TRUE);
    ASSERT_TRUE(basemap->IsWindowVisible());

    Command(CMainFrame::ID_TOGGLE_DEVICE_TOOLBAR);
    EXPECT_TRUE(devices.IsWindowVisible());
    EXPECT_FALSE(basemap->IsWindowVisible());
    EXPECT_FALSE(zentro->IsWindowVisible());

    // Hiding it leaves the panels alone.
    pFrame->ShowZentroBar(TRUE);
    Command(CMainFrame::ID_TOGGLE_DEVICE_TOOLBAR);
    EXPECT_FALSE(devices.IsWindowVisible());
    EXPECT_TRUE(zentro->IsWindowVisible());

    CToolBar& alarms = pFrame->GetAlarmToolBar();
    const BOOL bWasVisible = alarms.IsWindowVisible();
    Command(CMainFrame::ID_TOGGLE_ALARM_TOOLBAR);
    EXPECT_NE(alarms.IsWindowVisible(), bWasVisible);
    Command(CMainFrame::ID_TOGGLE_ALARM_TOOLBAR);
    EXPECT_EQ(alarms.IsWindowVisible(), bWasVisible);
    quorix_test::SaveScreenshot(pFrame->m_hWnd, "main-frame-tool-bars.png");
}

// ---------------------------------------------------------------------------
// Instrument control

// What an update handler set.
class CEnableState : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        bEnabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    bool bEnabled = true;
};

TEST_F(ToolsFrameTest, InstrumentControlNeedsAnOpenProject)
{
    auto isEnabled = [this] {
        CEnableState state;
        state.m_nID = CMainFrame::ID_INSTRUMENT_CONTROL;
        state.DoUpdate(pFrame, TRUE);
        return state.bEnabled;
    };
    EXPECT_FALSE(isEnabled());
    Command(CMainFrame::ID_INSTRUMENT_CONTROL);
    EXPECT_TRUE(hooks.calls.empty());

    // A project without windows: the page still opens.
    CQuorixDoc project;
    project.m_bAutoDelete = FALSE;
    hooks.pProjectTemplate->AddDocument(&project);
    EXPECT_TRUE(isEnabled());
    Command(CMainFrame::ID_INSTRUMENT_CONTROL);
    hooks.pProjectTemplate->RemoveDocument(&project);
    EXPECT_EQ(hooks.calls, std::vector<std::string>{"instrument page"});
}

} // namespace

namespace {

// The advanced pop-up lists the advanced commands that have no menu item of
// their own, each reaching its handler.
TEST_F(ToolsFrameTest, TheAdvancedPopupListsItsCommands)
{
    CMenuRecorder recorder;
    pFrame->SendMessage(WM_COMMAND, CMainFrame::kCmdAdvancedPopup, 0);
    ASSERT_EQ(recorder.nShown, 1);
    const std::vector<std::pair<UINT, std::string>> expected = {{36032, "Model &7340 Radio..."},
                                                                {36303, "SDI-12..."},
                                                                {36381, "Send SMS"},
                                                                {36325, "Compact single .QDT file"}};
    EXPECT_EQ(recorder.items, expected);
}

} // namespace
