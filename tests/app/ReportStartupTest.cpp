// Reports in the program as it starts: a report named on the command line
// opens in its window, the reports marked to open at start open minimised,
// and a report scheduled to a folder, made and saved as a user does in
// report mode, writes its file there on the main frame's own timer.

#include "tests/shell/QuorixAppFixture.h"
#include "tests/shell/MenuBarClicks.h"
#include "tests/support/Screenshot.h"

#include "reports/document/CMirelReportDoc.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/model/CReptSchedule.h"
#include "platform/ui/CPageSetupDialog.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ModalResponder.h"
#include "reports/output/ui/CMirelHtmlView.h"
#include "settings/CFontProp.h"
#include "reports/sidebar/CReportBar.h"
#include "reports/sidebar/CReportSchToolBar.h"
#include "reports/sidebar/CReptOtherSetupSht.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMdiSubWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <regex>

namespace {

// The browser engine wants its settings before the application object.
const bool kReportStartupEngine = [] {
    RegisterReportView();
    return true;
}();

using SPage = CReportSchToolBar;

// Pumps events, timers included, until the condition holds or the
// deadline passes.
bool PumpUntil(const std::function<bool()>& condition, int nDeadlineMs)
{
    QDeadlineTimer deadline(nDeadlineMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QEventLoop wait;
        QTimer::singleShot(50, &wait, &QEventLoop::quit);
        wait.exec();
    }
    return true;
}

class ReportStartupTest : public QuorixAppTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kReportStartupEngine);
        QuorixAppTest::SetUp();
        // As the program's main() does.
        RegisterReportOtherSetup();
        RegisterReportBar();
        fs::create_directories(home.Path() / "System");
        project = MakeProject("Lake.qpr");
    }

    // The program's end as the next start finds it: the windows the exit
    // let go of are gone, as the event loop leaves them (the side bar's
    // controls point back to the bar).
    void EndProgram()
    {
        EndApp();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::vector<CMirelReportDoc*> Reports() const
    {
        std::vector<CMirelReportDoc*> docs;
        CDocTemplate* reports = app->GetReportTemplate();
        if (reports == nullptr)
            return docs;
        POSITION pos = reports->GetFirstDocPosition();
        while (pos != nullptr)
            docs.push_back(dynamic_cast<CMirelReportDoc*>(reports->GetNextDoc(pos)));
        return docs;
    }

    static CView* FirstView(CMirelReportDoc* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return pos != nullptr ? doc->GetNextView(pos) : nullptr;
    }

    // The report's page view, or null.
    static CMirelHtmlView* HtmlView(CMirelReportDoc* doc) { return dynamic_cast<CMirelHtmlView*>(FirstView(doc)); }

    static QMdiSubWindow* ReportWindow(CMirelReportDoc* doc)
    {
        CView* view = FirstView(doc);
        auto* child = dynamic_cast<CMDIChildWnd*>(view != nullptr ? view->GetParentFrame() : nullptr);
        return child != nullptr ? child->GetSubWindow() : nullptr;
    }

    std::string Choose(UINT nID) { return menuclicks::ChooseFromMenuBar(app->GetMainFrame()->m_hWnd, nID); }

    // Report > New Report on the test's project.
    CMirelReportDoc* NewReport()
    {
        const std::string path = project.string();
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            dynamic_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
        EXPECT_EQ(Choose(CMainFrame::ID_NEW_REPORT), "");
        const std::vector<CMirelReportDoc*> docs = Reports();
        return docs.empty() ? nullptr : docs.back();
    }

    // File > Save of the active report, under path.
    void SaveReport(const fs::path& path)
    {
        const std::string name = path.string();
        responder.ExpectCommonDialog([name](CCommonDialog& dialog) {
            dynamic_cast<CFileDialog&>(dialog).SetChosenPaths({CString(name.c_str())});
            return IDOK;
        });
        EXPECT_EQ(Choose(ReportIds::ID_FILE_SAVE), "");
        EXPECT_TRUE(fs::exists(path)) << path;
    }

    // A report file of the project, made in report mode.
    fs::path MakeReportFile(const char* name)
    {
        const fs::path path = UsersFolder() / name;
        EXPECT_TRUE(Start({"/reportonly"}));
        EXPECT_NE(NewReport(), nullptr);
        SaveReport(path);
        EndProgram();
        return path;
    }

    // The settings of the next start: no start dialog, and the [Report]
    // lines given.
    void WriteSettings(const std::string& reportLines)
    {
        std::ofstream(SettingsPath()) << "[General]\nShowOpeningDialog=0\n[Report]\n" << reportLines;
    }

    // New Report, then on the schedule tab: Enable Auto Report, Folder,
    // today's day (and tomorrow's, for a test that runs into midnight),
    // every minute with an offset that brings the next run a few seconds
    // ahead; then File > Save under path.
    void MakeScheduledReport(const fs::path& path)
    {
        fs::create_directories(out);
        app->GetMainFrame()->MoveWindow(CRect(0, 0, 1200, 900));
        ASSERT_NE(NewReport(), nullptr);
        auto* bar = dynamic_cast<CReportBar*>(app->GetMainFrame()->GetPanel(CMainFrame::kPanelReport));
        ASSERT_NE(bar, nullptr);
        bar->SetActivePage(CReportBar::kPageSchedule);
        SPage& page = bar->GetSchPage();
        ASSERT_TRUE(PumpUntil([&] { return page.AreControlsReady() != FALSE; }, 30000));
        CUserInput::SetCheck(page, SPage::IDC_ENABLE, BST_CHECKED);
        CUserInput::Choose(page, SPage::IDC_DESTINATION, CReptSchedule::kDestFolder);
        CUserInput::Type(page, SPage::IDC_FOLDER, out.c_str());
        CUserInput::SetCheck(page, SPage::IDC_EVERY, BST_CHECKED);
        CUserInput::Type(page, SPage::IDC_INTERVAL, "1");
        const CTime now = CTime::GetCurrentTime();
        const int nToday = now.GetDayOfWeek() - 1;
        for (int d = 0; d < 7; ++d) {
            const bool bWanted = d == nToday || d == (nToday + 1) % 7;
            if (bWanted != (page.DayList().GetCheck(d) != FALSE))
                page.DayList().ToggleItemAt(d);
        }
        CUserInput::Type(page, SPage::IDC_OFFSET, std::to_string((now.GetSecond() + 8) % 60).c_str());
        quorix_test::SaveScreenshot(page.m_hWnd, "report-scheduled-to-folder.png");
        SaveReport(path);
        CMirelReportDoc* doc = Reports().back();
        EXPECT_TRUE(doc->GetSchedule().GetSchedule().IsEnabled());
        EXPECT_EQ(doc->GetSchedule().GetDestination(), CReptSchedule::kDestFolder);
    }

    // The next run is at most a minute away; the rest is for a loaded
    // machine to make and write the report.
    bool WaitForReportFile()
    {
        return PumpUntil([&] { return !FilesStartingWith(out, "").empty(); }, 100000);
    }

    fs::path project;
    fs::path out = home.Path() / "out";
};

TEST_F(ReportStartupTest, AReportNamedOnTheCommandLineOpensInItsWindow)
{
    const fs::path pond = MakeReportFile("Pond.qrp");
    ASSERT_FALSE(HasFailure());
    WriteSettings("AutoloadReport=0\n");
    responder.ClearMessageBoxes();
    ASSERT_TRUE(Start({pond.string()})) << ReadText(home.Path() / "quorix.log");
    const std::vector<CMirelReportDoc*> docs = Reports();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(fs::path(docs[0]->GetPathName().GetString()), pond);
    QMdiSubWindow* window = ReportWindow(docs[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(ProjectCount(), 0);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    quorix_test::SaveScreenshot(app->GetMainFrame()->m_hWnd, "report-from-command-line.png");
}

TEST_F(ReportStartupTest, ReportsMarkedToOpenAtStartOpenMinimised)
{
    const fs::path pond = MakeReportFile("Pond.qrp");
    const fs::path lake = MakeReportFile("Lake.QRP");
    ASSERT_FALSE(HasFailure());
    const std::string missing = (UsersFolder() / "Gone.qrp").string();
    struct Case {
        const char* name;
        std::string settings;
        std::vector<std::string> words;
        std::vector<fs::path> opened;
    };
    const Case cases[] = {
        {"list", "AutoloadReportFile00=" + pond.string() + "\nAutoloadReportFile01=" + missing +
                     "\nAutoloadReportFile02=" + lake.string() + "\n",
         {}, {pond, lake}},
        {"one file", "AutoloadReportFile=" + lake.string() + "\n", {}, {lake}},
        {"one missing file", "AutoloadReportFile=" + missing + "\n", {}, {}},
        {"not a report", "AutoloadReportFile=" + project.string() + "\n", {}, {}},
        {"switched off", "AutoloadReport=0\nAutoloadReportFile=" + lake.string() + "\n", {}, {}},
        {"nodoc", "AutoloadReportFile=" + lake.string() + "\n", {"/nodoc"}, {}},
        {"report mode", "AutoloadReportFile=" + lake.string() + "\n", {"/reportonly"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.settings);
        responder.ClearMessageBoxes();
        ASSERT_TRUE(Start(c.words)) << ReadText(home.Path() / "quorix.log");
        std::vector<fs::path> opened;
        for (CMirelReportDoc* doc : Reports()) {
            opened.emplace_back(doc->GetPathName().GetString());
            QMdiSubWindow* window = ReportWindow(doc);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isMinimized());
        }
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        if (std::string(c.name) == "list")
            quorix_test::SaveScreenshot(app->GetMainFrame()->m_hWnd, "reports-opened-at-start.png");
        EndProgram();
    }
}

// The user's road: report mode, New Report, the schedule tab with Enable
// Auto Report, Folder, today's day, every minute, then File > Save. The
// main frame's timer alone has to bring the report file into the folder.
TEST_F(ReportStartupTest, AReportScheduledToAFolderWritesThereOnTheMainFrameTimer)
{
    ASSERT_TRUE(Start({"/reportonly"}));
    MakeScheduledReport(UsersFolder() / "Minutely.qrp");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(WaitForReportFile()) << ReadText(home.Path() / "quorix.log") << DiagText();
}

// The same report marked to open at start runs with nobody there after the
// program starts again.
TEST_F(ReportStartupTest, AScheduledReportRunsAgainAfterARestart)
{
    const fs::path path = UsersFolder() / "Minutely.qrp";
    ASSERT_TRUE(Start({"/reportonly"}));
    MakeScheduledReport(path);
    ASSERT_FALSE(HasFatalFailure());
    EndProgram();
    fs::remove_all(out);
    fs::create_directories(out);
    WriteSettings("AutoloadReportFile=" + path.string() + "\n");
    ASSERT_TRUE(Start({}));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(WaitForReportFile()) << ReadText(home.Path() / "quorix.log") << DiagText();
}

} // namespace

namespace {

// With a project open in the normal window, Report > New Report makes a
// report on that project at once: no project prompt, and the report window
// reads the open project's file.
TEST_F(ReportStartupTest, NewReportWithAProjectOpenReportsOnThatProject)
{
    WriteSettings("AutoloadReport=0\n");
    ASSERT_TRUE(Start({project.string()}));
    ASSERT_EQ(ProjectCount(), 1);
    responder.ClearMessageBoxes();
    ASSERT_EQ(Choose(CMainFrame::ID_NEW_REPORT), "");
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    const std::vector<CMirelReportDoc*> docs = Reports();
    ASSERT_EQ(docs.size(), 1u) << ::testing::PrintToString(Messages());
    EXPECT_EQ(fs::path(docs[0]->GetProjectPath().GetString()), project);
    QMdiSubWindow* window = ReportWindow(docs[0]);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(ProjectCount(), 1);
    quorix_test::SaveScreenshot(app->GetMainFrame()->m_hWnd, "new-report-on-open-project.png");
}

} // namespace

// Report > Refresh Report reloads the page shown, and Report > Data Font
// gives the report the font chosen and marks it changed, both from the
// report window's menu as a user chooses them.
TEST_F(ReportStartupTest, TheReportMenuRefreshesThePageAndChangesTheDataFont)
{
    ASSERT_TRUE(Start({"/reportonly"}));
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = HtmlView(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->WaitUntilLoaded(60000));
    ASSERT_NE(view->GetBrowser(), nullptr);

    ASSERT_FALSE(view->IsLoadPending());
    EXPECT_EQ(Choose(CMirelHtmlView::ID_REFRESH_REPORT), "");
    EXPECT_TRUE(view->IsLoadPending());
    EXPECT_TRUE(view->WaitUntilLoaded(60000));

    doc->SetModifiedFlag(FALSE);
    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        dynamic_cast<CFontDialog&>(dialog).SetChosenFont("Liberation Serif", 140, 700, TRUE, FALSE, FALSE,
                                                         RGB(0, 0, 128));
        return IDOK;
    });
    EXPECT_EQ(Choose(CMirelHtmlView::ID_DATA_FONT), "");
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    const CFontProp& font = doc->GetReportFont();
    EXPECT_STREQ(font.m_LogFont.lfFaceName, "Liberation Serif");
    EXPECT_EQ(font.m_nPointSize, 140);
    EXPECT_EQ(font.m_LogFont.lfWeight, 700);
    EXPECT_EQ(font.m_Colors.m_crText, RGB(0, 0, 128));
    EXPECT_TRUE(doc->IsModified());

    // Cancelled, the font and the mark stay as they are.
    doc->SetModifiedFlag(FALSE);
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    EXPECT_EQ(Choose(CMirelHtmlView::ID_DATA_FONT), "");
    EXPECT_STREQ(doc->GetReportFont().m_LogFont.lfFaceName, "Liberation Serif");
    EXPECT_FALSE(doc->IsModified());
}

// File > Print Setup on the report window's menu: the page chosen there is
// the page the report then prints on; cancelled, nothing changes.
TEST_F(ReportStartupTest, PrintSetupChoosesThePageTheReportPrintsOn)
{
    ASSERT_TRUE(Start({"/reportonly"}));
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = HtmlView(doc);
    ASSERT_NE(view, nullptr);

    const QPageLayout chosen(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(20, 15, 20, 15),
                             QPageLayout::Millimeter);
    responder.ExpectCommonDialog([&chosen](CCommonDialog& dialog) {
        dynamic_cast<CPageSetupDialog&>(dialog).SetChosenLayout(chosen);
        return IDOK;
    });
    EXPECT_EQ(Choose(CQuorixApp::ID_FILE_PRINT_SETUP), "");
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    EXPECT_TRUE(CMirelHtmlView::GetPrintLayout().isEquivalentTo(chosen));

    // The printed page is A5 across: 595 x 420 points.
    const fs::path pdf = home.Path() / "printed.pdf";
    ASSERT_TRUE(view->PrintPageToPdf(pdf.string().c_str()));
    const std::string bytes = ReadText(pdf);
    // The engine rounds the page to its own units.
    EXPECT_TRUE(std::regex_search(bytes, std::regex(R"(/MediaBox \[0 0 59[45](\.\d+)? 4(19|20)(\.\d+)?\])")));

    responder.ExpectCommonDialog([](CCommonDialog& dialog) {
        dynamic_cast<CPageSetupDialog&>(dialog).SetChosenLayout(
            QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Portrait, QMarginsF()));
        return IDCANCEL;
    });
    EXPECT_EQ(Choose(CQuorixApp::ID_FILE_PRINT_SETUP), "");
    EXPECT_TRUE(CMirelHtmlView::GetPrintLayout().isEquivalentTo(chosen));
    AfxSetPrintSetup(AfxPrintSetup());
}

// A new report, never saved, on the open project. A user closing it is
// asked whether to save it, and Cancel keeps it open. The system's stop
// signal asks nobody: the report closes without its changes, the log names
// it, and the program ends with code 0 through its exit sequence. The
// program answers for itself from the signal on, as it does without a
// screen.
TEST_F(ReportStartupTest, AStopSignalClosesANewReportUnsavedAndEndsTheProgram)
{
    ASSERT_TRUE(Start({project.string()}));
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->GetPathName().IsEmpty());
    const std::string title = doc->GetTitle().GetString();

    responder.ClearMessageBoxes();
    responder.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(Choose(ID_FILE_CLOSE), "");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Save changes to " + title + "?"});
    ASSERT_EQ(Reports().size(), 1u) << "Cancel closed the report";

    const fs::path log = home.Path() / "quorix.log";
    fs::remove(log);
    AfxSetModalResponder(nullptr);
    QTimer::singleShot(0, qApp, [] { ASSERT_EQ(std::raise(SIGTERM), 0); });
    // Well before the stop's own deadline: a close still refused by then is
    // the fault, and the report is let go so that the test ends.
    QTimer::singleShot(20000, qApp, [this] {
        ADD_FAILURE() << "the stop signal has not closed the report";
        for (CMirelReportDoc* report : Reports())
            report->SetModifiedFlag(FALSE);
    });
    const int nExit = app->Run();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    AfxSetModalResponder(&responder);

    EXPECT_EQ(nExit, 0);
    EXPECT_EQ(app->m_pMainWnd, nullptr);
    const std::string text = ReadText(log);
    EXPECT_TRUE(Contains(text, "Stop signal: '" + title + "' has never been saved: its changes are not saved.")) << text;
    EXPECT_TRUE(Contains(text, "S T O P")) << text;
    app.reset();
}
