// The application object in this process, on a program folder of the
// test's own: start-up in order with its failure messages, the start
// dialog's four answers, the command line's opening, opening by extension,
// a project opened and closed through the framework, exit saving only after
// a complete start-up, and the one acquisition status code. A screenshot of
// the main window with a project open, for a person to look at.

#include "QuorixAppFixture.h"

#include "core/SleepWithMessages.h"
#include "platform/afx/StateChangeCount.h"
#include "drivers/base/calculator/CCalcParmDB.h"
#include "platform/ui/COXSkinStyle.h"
#include "platform/ui/CommonDialogs.h"
#include "shell/CRunCtrlView.h"
#include "shell/CRunDevOpView.h"
#include "tests/support/Screenshot.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

#include <sys/stat.h>

#include <fstream>
#include <memory>

namespace {

TEST_F(QuorixAppTest, StartupShowsTheMainFrameWithItsDiagnosticBarAndTheProjectTemplate)
{
    ASSERT_TRUE(Start({"/nodoc"})) << ReadText(home.Path() / "quorix.log");
    EXPECT_TRUE(app->IsStartupComplete());
    CMainFrame* frame = app->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsWindowVisible());
    EXPECT_TRUE(frame->IsFrameReady());

    CDocTemplate* projects = app->GetProjectTemplate();
    ASSERT_NE(projects, nullptr);
    CString ext;
    ASSERT_TRUE(projects->GetDocString(ext, CDocTemplate::filterExt));
    EXPECT_STREQ(ext, ".qpr");
    EXPECT_EQ(GetMainFrameHooks().GetProjectTemplate(), projects);
    // The display rotation passes over the project's device list view only.
    std::unique_ptr<CObject> listView(RUNTIME_CLASS(CRunCtrlView)->CreateObject());
    std::unique_ptr<CObject> deviceView(RUNTIME_CLASS(CRunDevOpView)->CreateObject());
    EXPECT_TRUE(GetMainFrameHooks().IsDeviceListView(dynamic_cast<CView*>(listView.get())));
    EXPECT_FALSE(GetMainFrameHooks().IsDeviceListView(dynamic_cast<CView*>(deviceView.get())));

    // The core's diagnostic text reaches the bar, its status text the frame.
    GetShellServices().DiagOutput("Reply: 100% done");
    EXPECT_TRUE(Contains(DiagText(), "Reply: 100% done")) << DiagText();
    EXPECT_TRUE(Contains(ReadText(home.Path() / "quorix.log"), "S T A R T"));
    EXPECT_TRUE(Messages().empty());
}

// The main window is placed on the real screen: a first start fills most
// of it, and a remembered rectangle that fits the screen comes back as it
// was, however large.
TEST_F(QuorixAppTest, TheMainWindowIsPlacedOnTheRealScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GT(screen.width(), 700);
    ASSERT_TRUE(Start({"/nodoc"})) << ReadText(home.Path() / "quorix.log");
    const QRect first = app->GetMainFrame()->m_hWnd->geometry();
    EXPECT_GT(first.width(), screen.width() * 3 / 4) << first.width() << " of " << screen.width();
    EXPECT_GT(first.height(), screen.height() * 3 / 4) << first.height() << " of " << screen.height();
    EndApp();

    const QRect remembered(screen.left() + 10, screen.top() + 20, screen.width() - 40, screen.height() - 60);
    std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\n[Window Attribute]\nPosition="
                                  << remembered.left() << " " << remembered.top() << " "
                                  << remembered.left() + remembered.width() << " "
                                  << remembered.top() + remembered.height() << "\n";
    ASSERT_TRUE(Start({"/nodoc"})) << ReadText(home.Path() / "quorix.log");
    EXPECT_EQ(app->GetMainFrame()->m_hWnd->geometry(), remembered);
}

TEST_F(QuorixAppTest, StartupFailuresShowTheirMessageAndExitSavesNothing)
{
    struct Case {
        const char* name;
        const char* removed;
        const char* message;
    };
    const Case cases[] = {
        {"device library", "DEVLIB/_DEVLIB.XML", "Fail to load device library."},
        {"device catalogue", "DEVLIB/_DEVLIB.DES", "Fail to load device library."},
        {"4-20 mA library", "DEVLIB/_420MADEVLIB.DES", "Fail to load 4-20 ma device library."},
    };
    for (const Case& c : cases) {
        FillProgramFolder();
        fs::remove(home.Path() / c.removed);
        fs::remove(SettingsPath());
        responder.ClearMessageBoxes();
        EXPECT_FALSE(Start({})) << c.name;
        EXPECT_FALSE(app->IsStartupComplete());
        EXPECT_EQ(app->GetMainFrame(), nullptr) << c.name;
        // The library's own complaint may come first.
        ASSERT_FALSE(Messages().empty()) << c.name;
        EXPECT_EQ(Messages().back(), c.message) << c.name;
        EXPECT_EQ(EndApp(), 1) << c.name;
        EXPECT_FALSE(fs::exists(SettingsPath())) << c.name;
        EXPECT_FALSE(Contains(ReadText(home.Path() / "quorix.log"), "S T O P")) << c.name;
    }
}

// The calculated-parameter library loads with the parameter library; one
// that cannot be read is told, and the program starts without it.
TEST_F(QuorixAppTest, TheCalculatedParameterLibraryLoadsAtStartUp)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    EXPECT_TRUE(GetCalcParmDB().IsLoaded());
    EXPECT_GT(GetCalcParmDB().GetDefs().GetSize(), 0);
    EXPECT_TRUE(Messages().empty());
    EndApp();

    FillProgramFolder();
    const fs::path file = home.Path() / "System" / CCalcParmDB::FileName;
    std::ofstream(file, std::ios::trunc) << "FileVersion=1\nProgVersion=600\nNumParm=x\n";
    responder.ClearMessageBoxes();
    ASSERT_TRUE(Start({"/nodoc"}));
    EXPECT_TRUE(app->IsStartupComplete());
    EXPECT_FALSE(GetCalcParmDB().IsLoaded());
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Error reading file '" + file.string() + "'.");
}

TEST_F(QuorixAppTest, ExitSavesTheSettingsOnlyAfterACompleteStartup)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    fs::remove(SettingsPath());
    EXPECT_EQ(EndApp(), 0);
    EXPECT_TRUE(fs::exists(SettingsPath()));
    EXPECT_TRUE(Contains(ReadText(home.Path() / "quorix.log"), "S T O P"));

    // Report-only mode keeps the settings file as it was.
    fs::remove(SettingsPath());
    ASSERT_TRUE(Start({"/reportonly"}));
    EXPECT_EQ(EndApp(), 0);
    EXPECT_FALSE(fs::exists(SettingsPath()));
}

TEST_F(QuorixAppTest, StartDialogAnswers)
{
    const fs::path sample = UsersFolder() / CQuorixApp::kSampleProjectName;
    struct Case {
        const char* name;
        bool bSampleExists;
        std::vector<int> buttons; // pressed in turn, the dialog shown again after a refusal
        std::vector<std::string> messages;
        int nProjects;
    };
    const std::string missingSample = "Sample project '" + sample.string() + "' does not exist.";
    const Case cases[] = {
        {"sample", true, {OPEN_CHOICE_SAMPLE_PROJECT}, {}, 1},
        {"missing sample", false, {OPEN_CHOICE_SAMPLE_PROJECT, OPEN_CHOICE_NO_PROJECT}, {missingSample}, 0},
        // The recent-file list holds only the sample opened above, now gone.
        {"last", false, {OPEN_CHOICE_LAST_PROJECT, OPEN_CHOICE_NO_PROJECT}, {"Last project does not exist."}, 0},
        // The new project asks for its file, and the answer is none.
        {"new", true, {OPEN_CHOICE_NEW_PROJECT}, {}, 0},
        {"none", true, {OPEN_CHOICE_NO_PROJECT}, {}, 0},
    };
    for (const Case& c : cases) {
        if (c.bSampleExists)
            MakeProject(CQuorixApp::kSampleProjectName);
        else
            fs::remove(sample);
        SetShowOpeningDialog(true);
        responder.ClearMessageBoxes();
        for (int nButton : c.buttons)
            responder.ExpectWindow([nButton](CWnd& window) {
                CUserInput::SetCheck(window, COpenChoiceDlg::IDC_DO_NOT_SHOW, BST_CHECKED);
                CUserInput::Press(window, nButton);
            });
        if (c.buttons.back() == OPEN_CHOICE_NEW_PROJECT)
            responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
        // The named project is not looked at while the dialog decides.
        ASSERT_TRUE(Start({(UsersFolder() / "Named.qpr").string()})) << c.name;
        EXPECT_EQ(responder.PendingWindowActions(), 0) << c.name;
        EXPECT_EQ(responder.PendingCommonDialogs(), 0) << c.name;
        EXPECT_EQ(Messages(), c.messages) << c.name;
        EXPECT_EQ(ProjectCount(), c.nProjects) << c.name;
        EXPECT_FALSE(app->IsSimulationMode());
        // The check box's opposite is kept.
        EXPECT_FALSE(GetAppProfile().m_bShowOpeningDialog) << c.name;
        EndApp();
    }
}

// A command line that says what to open is obeyed without asking: the
// start dialog stays away, and its setting stays on for a plain start.
TEST_F(QuorixAppTest, ACommandLineThatSaysWhatToOpenIsNotAskedAgainByTheStartDialog)
{
    const fs::path lake = MakeProject("Lake.qpr");
    struct Case {
        std::vector<std::string> words;
        std::string opened; // empty: no project
        bool bAsksForNewFile = false;
    };
    const Case cases[] = {
        {{lake.string()}, lake.string()},
        {{"/sim", lake.string()}, lake.string()},
        {{"/nodoc", "/o" + lake.string()}, lake.string()},
        {{"/nodoc"}, ""},
        // The new project asks for its file, and the answer is none.
        {{"/newdoc"}, "", true},
    };
    for (const Case& c : cases) {
        SetShowOpeningDialog(true);
        responder.ClearMessageBoxes();
        // Should the dialog come, its caption is kept and it is answered
        // with no project, so the start-up still ends.
        std::string shown;
        const int nPending = responder.PendingWindowActions();
        responder.ExpectWindow([&shown](CWnd& window) {
            CString caption;
            window.GetWindowText(caption);
            shown = caption.GetString();
            CUserInput::Press(window, OPEN_CHOICE_NO_PROJECT);
        });
        if (c.bAsksForNewFile)
            responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
        ASSERT_TRUE(Start(c.words)) << c.words.back();
        EXPECT_EQ(shown, "") << c.words.back();
        EXPECT_EQ(responder.PendingCommonDialogs(), 0) << c.words.back();
        EXPECT_EQ(responder.PendingWindowActions(), nPending + 1) << c.words.back();
        EXPECT_EQ(Messages(), std::vector<std::string>{}) << c.words.back();
        EXPECT_EQ(ProjectCount(), c.opened.empty() ? 0 : 1) << c.words.back();
        EXPECT_EQ(std::string(OpenProjectPath().GetString()), c.opened) << c.words.back();
        EXPECT_TRUE(GetAppProfile().m_bShowOpeningDialog) << c.words.back();
        EndApp();
    }
}

TEST_F(QuorixAppTest, CommandLineOpening)
{
    const fs::path lake = MakeProject("Lake.qpr");
    const std::string missing = (UsersFolder() / "Gone.qpr").string();
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> messages;
        int nProjects;
        bool bSimulation;
    };
    const Case cases[] = {
        {{"/nodoc", "/o"}, {"Empty project file name."}, 0, false},
        {{"/nodoc", "/o" + missing}, {"Project file not found."}, 0, false},
        {{"/nodoc", "/o" + lake.string()}, {}, 1, false},
        {{"/nodoc", "/sim"}, {}, 0, true},
        // A file name on the command line keeps simulation mode off.
        {{"/sim", lake.string()}, {}, 1, false},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        ASSERT_TRUE(Start(c.words)) << c.words.back();
        EXPECT_EQ(Messages(), c.messages) << c.words.back();
        EXPECT_EQ(ProjectCount(), c.nProjects) << c.words.back();
        EXPECT_EQ(app->IsSimulationMode() != 0, c.bSimulation) << c.words.back();
        EXPECT_EQ(GetShellProjectServices().IsSimulationMode() != 0, c.bSimulation) << c.words.back();
        EndApp();
    }

    // Without nodoc the last project comes first, and o<file> is not
    // looked at.
    const fs::path pond = MakeProject("Pond.qpr");
    ASSERT_TRUE(Start({"/o" + pond.string()}));
    ASSERT_EQ(ProjectCount(), 1);
    EXPECT_STREQ(OpenProjectPath(), lake.c_str());
    EndApp();

    // Without a last project that exists, the default project.
    fs::remove(lake);
    fs::copy_file(pond, UsersFolder() / CQuorixApp::kDefaultProjectName);
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(ProjectCount(), 1);
    EXPECT_STREQ(OpenProjectPath(), (UsersFolder() / CQuorixApp::kDefaultProjectName).c_str());
}

// The recent-file list keeps projects and Dorevor server files only, the
// newest first, and survives the run in the registry store.
TEST_F(QuorixAppTest, TheLastProjectIsTheNewestRecentProjectThatExists)
{
    const fs::path lake = MakeProject("Lake.qpr");
    const fs::path pond = MakeProject("Pond.qpr");
    ASSERT_TRUE(Start({"/nodoc"}));
    EXPECT_STREQ(app->GetLastProjectPath(), "");
    app->AddToRecentFileList(lake.c_str());
    app->AddToRecentFileList(pond.c_str());
    app->AddToRecentFileList("/reports/Week.qrp");
    app->AddToRecentFileList("/data/Lake.qdt");
    ASSERT_EQ(app->GetRecentFileList()->GetCount(), 2);
    EXPECT_STREQ(app->GetLastProjectPath(), pond.c_str());
    EndApp();

    fs::remove(pond);
    SetShowOpeningDialog(true);
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, OPEN_CHOICE_LAST_PROJECT); });
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(ProjectCount(), 1);
    EXPECT_STREQ(OpenProjectPath(), lake.c_str());
}

TEST_F(QuorixAppTest, SupervisorPasswordOfTheCommandLineMustMatchExactly)
{
    struct Case {
        const char* word;
        bool bSupervisor;
    };
    // No password is stored: only the empty text matches.
    const Case cases[] = {{"/s", true}, {"/sSecret", false}, {"/nodoc", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Start({"/nodoc", c.word}));
        EXPECT_EQ(app->IsSupervisorMode() != 0, c.bSupervisor) << c.word;
        EndApp();
    }
}

TEST_F(QuorixAppTest, FilesOpenByTheirExtension)
{
    const fs::path lake = MakeProject("Lake.qpr");
    ASSERT_TRUE(Start({"/nodoc"}));
    GetAppProfile().m_bLogDiagnosticData = TRUE;

    // Kinds this program does not have yet say so, a laboratory server's
    // file that is not there is refused by its kind's window; unknown kinds
    // only write a diagnostic line.
    struct Case {
        const char* path;
        const char* message; // null: no message box
        const char* diag;
    };
    const Case cases[] = {
        {"/data/Lake.txt", nullptr, "Unknow file type.  Only .qpr and .qrp files can be drag-and-drop."},
        // A data file opens as its chart; a missing one says so.
        {"/data/Lake.qdt", "Failed to open data file '/data/Lake.qdt'.\nThe file does not exist.", nullptr},
        {"/data/Lake.tf3", "Failed to open document.\nThe path is invalid: '/data/Lake.tf3' (No such file or directory).",
         nullptr},
        {"/data/Lake.chr", "Failed to open document.\nThe path is invalid: '/data/Lake.chr' (No such file or directory).",
         nullptr},
        {"/data/Lake.hsr", "Failed to open document.\nThe path is invalid: '/data/Lake.hsr' (No such file or directory).",
         nullptr},
        {"/data/Lake.QRP", "Quorix report files (.qrp) are not available yet in this version.", nullptr},
        // Only after the first character.
        {".qpr", nullptr, "Unknow file type."},
    };
    for (const Case& c : cases) {
        responder.ClearMessageBoxes();
        EXPECT_EQ(app->OpenDocumentFile(c.path), nullptr) << c.path;
        EXPECT_EQ(Messages(), c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{})
            << c.path;
        if (c.diag != nullptr) {
            EXPECT_TRUE(Contains(DiagText(), c.diag)) << c.path;
        }
    }

    // One project at a time, whichever way it comes.
    responder.ClearMessageBoxes();
    CDocument* doc = app->OpenDocumentFile(lake.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(ProjectCount(), 1);
    const fs::path doubled = MakeProject("Pond.qpr.qrp");
    EXPECT_EQ(app->OpenDocumentFile(doubled.c_str()), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please close existing project before opening a new one."});
}

TEST_F(QuorixAppTest, AProjectOpensAndClosesThroughTheFramework)
{
    const fs::path lake = MakeProject("Lake.qpr");
    ASSERT_TRUE(Start({"/nodoc"}));
    CMainFrame* frame = app->GetMainFrame();
    frame->MoveWindow(CRect(0, 0, 1000, 640));

    CDocument* doc = app->OpenDocumentFile(lake.c_str());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->IsKindOf(RUNTIME_CLASS(CQuorixDoc)));
    POSITION pos = doc->GetFirstViewPosition();
    CView* view = doc->GetNextView(pos);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CRunDevOpView)));
    EXPECT_EQ(frame->MDIGetActive(), view->GetParentFrame());
    EXPECT_EQ(frame->GetProjectDocs(), std::vector<CQuorixDoc*>{static_cast<CQuorixDoc*>(doc)});

    frame->MDIMaximize(view->GetParentFrame());
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "main-window-project.png"));

    doc->OnCloseDocument();
    EXPECT_EQ(ProjectCount(), 0);
    EXPECT_TRUE(frame->GetProjectDocs().empty());
    // The same file opens again once the first is closed.
    EXPECT_NE(app->OpenDocumentFile(lake.c_str()), nullptr);
}

// The end of one application object (its main window gone, so a quit is
// requested) must not leave that request to the next one in the process:
// every device conversation of the next one would stop at its first wait.
TEST_F(QuorixAppTest, AnEndedApplicationLeavesNoQuitRequestToTheNext)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    EndApp();
    ASSERT_TRUE(Start({"/nodoc"}));
    EXPECT_FALSE(AfxIsQuitPending());
    EXPECT_EQ(SleepWithMessages(1), 1) << "a wait of the new application is not cut short";
}

// The log-polling code reports "no more data" through the Orra settings'
// acquire result, the data sources read the application's status code:
// one code, so that an empty logger is not reported as a failure.
TEST_F(QuorixAppTest, OneAcquisitionStatusCodeForDriversAndDataSources)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    CAcquisitionServices* acquisition = GetAcquisitionServices();
    ASSERT_EQ(acquisition, static_cast<CAcquisitionServices*>(app.get()));
    EXPECT_EQ(acquisition->GetAcqStatusCode(), 0);

    GetOrraSettings().SetAcquireResult(COrraSettings::AcquireNoMoreData);
    EXPECT_EQ(acquisition->GetAcqStatusCode(), CAcqStatusServices::kNoMoreData);

    acquisition->SetAcqStatusCode(0);
    EXPECT_EQ(GetOrraSettings().GetAcquireResult(), 0);

    SetAppAcqStatusCode(CAcqStatusServices::kComPortNotOpen);
    EXPECT_EQ(GetOrraSettings().GetAcquireResult(), CAcqStatusServices::kComPortNotOpen);
    EXPECT_EQ(app->GetAcqStatusCode(), CAcqStatusServices::kComPortNotOpen);

    // The Orra settings still answer from the loaded settings.
    GetAppProfile().m_nErasePelkFlashTiming = 33;
    EXPECT_EQ(GetOrraSettings().GetErasePelkFlashTiming(), 33);

    EndApp();
    EXPECT_EQ(GetAcquisitionServices(), nullptr);
}

TEST_F(QuorixAppTest, PrioritySettingsOutsideOneToSixFallBackToTheStartClass)
{
    ASSERT_TRUE(Start({"/nodoc"}));
    const DWORD start = app->PriorityClassOfSetting(0);
    EXPECT_EQ(app->PriorityClassOfSetting(7), start);
    EXPECT_EQ(app->PriorityClassOfSetting(-1), start);
    const DWORD expected[] = {0x100, 0x80, 0x8000, 0x20, 0x4000, 0x40};
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(app->PriorityClassOfSetting(n), expected[n - 1]) << n;
}

} // namespace

namespace {

TEST_F(QuorixAppTest, StartupWearsTheSkinTheSettingNamesAndFollowsItsChange)
{
    const struct {
        const char* value;
        const char* skin;
    } cases[] = {{"0", "Classic"}, {"1", "Office 2003"}, {"2", "Office XP"}, {"3", "Marlo Skin"}, {"7", "Classic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\nAppSkin=" << c.value << "\n";
        ASSERT_TRUE(Start({"/nodoc"})) << ReadText(home.Path() / "quorix.log");
        ASSERT_NE(app->GetCurrentSkin(), nullptr);
        EXPECT_STREQ(app->GetCurrentSkin()->GetName(), c.skin);
        auto* style = dynamic_cast<COXSkinStyle*>(QApplication::style());
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->GetSkin(), app->GetCurrentSkin());
        EndApp();
    }
    std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\nAppSkin=1\n";
    ASSERT_TRUE(Start({"/nodoc"}));
    app->GetSettings().GetAppProfile().m_nAppSkin = 3;
    EXPECT_TRUE(app->SelectSkinFromSetting());
    EXPECT_STREQ(app->GetCurrentSkin()->GetName(), "Marlo Skin");
    EXPECT_TRUE(Messages().empty());
}

} // namespace

// Showing a project as it opens (the site tree and its selection, the
// report bars filled from their settings) changes nothing the project
// stores: no change is noted, so the close that follows serialises nothing
// to find the file current, and the file stays as it was.
TEST_F(QuorixAppTest, ShowingAnOpenedProjectNotesNoChangeAndItsCloseWritesNothing)
{
    const fs::path path = MakeProject("Shown.qpr");
    ASSERT_TRUE(Start({"/nodoc"})) << ReadText(home.Path() / "quorix.log");
    QCoreApplication::processEvents();
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ASSERT_NE(app->OpenDocumentFile(path.c_str()), nullptr);
    const unsigned long long nCountBefore = AfxGetStateChangeCount();
    // The windows' own posted work (the report bars fill their controls).
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(AfxGetStateChangeCount(), nCountBefore);
    EXPECT_EQ(EndApp(), 0);
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}
