// The report side bar in the program's main frame with a report window of
// the real report view: View > Report Tools shows the bar on the active
// report, each commit on the main page is seen in the page the browser
// shows (the chosen parameters, the sections, the statistic columns), the
// changes that change nothing leave the page file alone, a closed report
// leaves the bar, the schedule tab's XML setup reaches the next output, and
// the colours the graphs are drawn with are saved with the report.

#include "tests/reports/BrowserTestSupport.h"
#include "tests/datasrc/StorageTestSupport.h"
#include "tests/reports/document/ReportDocTestSupport.h"
#include "tests/reports/sidebar/ReportBarTestSupport.h"
#include "tests/shell/MainFrameTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"

#include "app/CAppReportShellLink.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/CDocTemplate.h"
#include "platform/ui/ResourceStore.h"
#include "reports/document/CMirelReportFrame.h"
#include "reports/document/ReportCommandIds.h"
#include "reports/document/ReportTemplateClasses.h"
#include "reports/output/ui/CMirelHtmlView.h"
#include "reports/sidebar/CReportBar.h"
#include "settings/CDisplayProp.h"
#include "shell/CAppMainFrameHooks.h"
#include "tests/platform/ui/TestApplication.h"

#include <QDateTimeEdit>
#include <QEventLoop>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <functional>

namespace {

const bool kReportBarWindowEngine = [] {
    RegisterReportView();
    return true;
}();

// The main frame's hooks: the report template, the report bar and, on
// timer 15, the program's commit of the bar's typed edits.
class CReportBarHooks : public mainframetest::CTestHooks {
public:
    std::unique_ptr<COXSizeControlBar> CreatePanel(int nPanel) override
    {
        if (nPanel == CMainFrame::kPanelReport)
            return std::make_unique<CReportBar>();
        return nullptr;
    }
    void CommitPanelEdits(CMainFrame& frame) override
    {
        mainframetest::CTestHooks::CommitPanelEdits(frame);
        CAppMainFrameHooks::CommitReportBarEdits(frame);
    }
};

class CCheckState : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        bEnabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck) override { nChecked = nCheck; }
    bool bEnabled = true;
    int nChecked = -1;
};

class ReportBarWindowTest : public reportdoctest::ReportDocTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kReportBarWindowEngine);
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        std::filesystem::create_directories(home.Path() + "System");
        std::filesystem::copy_file(QUORIX_SOURCE_DIR "/resources/System/korvane_report_header.jpg",
                                   home.Path() + "System/korvane_report_header.jpg",
                                   std::filesystem::copy_options::overwrite_existing);
        app = std::make_unique<mainframetest::CTestApp>();
        reports = new CMultiDocTemplate(ReportIds::IDR_REPORT, RUNTIME_CLASS(CMirelReportDoc),
                                        RUNTIME_CLASS(CMirelReportFrame), GetReportViewClass());
        app->AddDocTemplate(reports);
        hooks.pReportTemplate = reports;
        hooks.bWithExecutors = FALSE;
        SetMainFrameHooks(&hooks);
        SetReportShellLink(&link);
        frame = new CMainFrame;
        ASSERT_TRUE(frame->Create(nullptr, "Quorix"));
        app->m_pMainWnd = frame;
        frame->MoveWindow(0, 0, 1200, 1000);
        frame->ShowWindow(SW_SHOW);
        bar = dynamic_cast<CReportBar*>(frame->GetPanel(CMainFrame::kPanelReport));
        ASSERT_NE(bar, nullptr);
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app.reset();
        SetReportShellLink(nullptr);
        SetMainFrameHooks(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    CMirelReportDoc* NewReportWindow()
    {
        AnswerFileDialog(ProjectPath());
        return dynamic_cast<CMirelReportDoc*>(reports->OpenDocumentFile(nullptr));
    }

    // Three parameters of a logger and its sensor, with a day of hourly
    // samples each, as the report's project copy.
    void AddLoggerWithData(CMirelReportDoc& doc)
    {
        CStorageTestDataSrc& source = reportbartest::AddPierSite(doc, "Lake Varn");
        ASSERT_TRUE(doc.BuildSettingGroups(doc.GetSettingGroups()));
        for (int nParm = 0; nParm < 3; ++nParm) {
            std::vector<CTimeStampData> records;
            for (int h = 0; h < 24; ++h)
                records.emplace_back(0, CTime(2009, 3, 5, h, 0, 0), 10.0 * (nParm + 1) + h);
            WriteParmMonthFile(ProjectPath(), source, nParm, records);
        }
    }

    // On the main page: the day of 5 March 2009, and the parameters
    // checked in the site tree, each commit as a user makes it.
    static void ReportTheDay(CReportToolbar& page, CMirelReportDoc* doc, std::initializer_list<int> parms)
    {
        CUserInput::Press(page, CReportToolbar::IDC_TIME_DAY);
        const CTime day(2009, 3, 5, 0, 0, 0);
        page.GetFromPicker().SetTime(&day);
        CUserInput::Press(page, CReportToolbar::IDC_TIME_DAY);
        for (int nParm : parms) {
            const int nItem = page.GetTree().FindParmItem(doc, nParm, 0);
            ASSERT_GE(nItem, 0);
            HTREEITEM hItem = page.GetTree().SearchTreeItem(nItem);
            page.GetTree().SetCheck(hItem, TRUE);
            page.SendMessage(WM_SITETREE_CHECKCHANGED, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(hItem));
        }
    }

    static CMirelHtmlView* ViewOf(CMirelReportDoc* doc)
    {
        POSITION pos = doc->GetFirstViewPosition();
        return pos != nullptr ? dynamic_cast<CMirelHtmlView*>(doc->GetNextView(pos)) : nullptr;
    }

    CCheckState ReportToolsState()
    {
        CCheckState state;
        state.m_nID = ReportIds::ID_VIEW_REPORT_TOOLS;
        state.DoUpdate(frame, TRUE);
        return state;
    }

    // What the browser shows: the statistic headings, the parameter rows
    // and which sections are there.
    QString Shown(CMirelReportDoc* doc)
    {
        return reportbrowser::RunScriptText(
            ViewOf(doc)->GetBrowser(),
            "var r = Array.from(document.querySelectorAll('tr')).filter(function (row) {"
            " var c = row.firstElementChild; return c && c.className == 'SUMMARY_CELL_TOP' &&"
            " c.textContent == 'Parameter'; })[0];"
            "var h = r ? Array.from(r.children).map(function (t) { return t.textContent; }).join('|') : '';"
            "var p = document.querySelectorAll('td.SUMMARY_CELL_PARA').length;"
            "var s = ['Statistical Summary', 'Data Graph'].filter(function (t) {"
            " return document.body && document.body.textContent.indexOf(t) >= 0; }).join('+');"
            "h + ' / ' + p + ' / ' + s");
    }

    bool WaitShown(CMirelReportDoc* doc, const QString& expected)
    {
        const bool bShown = reportbrowser::WaitFor([&] { return Shown(doc) == expected; });
        EXPECT_TRUE(bShown) << Shown(doc).toStdString() << " instead of " << expected.toStdString();
        return bShown;
    }

    mainframetest::CTestApp* App() { return app.get(); }

    std::unique_ptr<mainframetest::CTestApp> app;
    CMultiDocTemplate* reports = nullptr;
    CReportBarHooks hooks;
    CAppReportShellLink link;
    CMainFrame* frame = nullptr;
    CReportBar* bar = nullptr;
};

TEST_F(ReportBarWindowTest, ReportToolsShowsTheBarAndEachCommitReachesThePage)
{
    CMirelReportDoc* doc = NewReportWindow();
    ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
    AddLoggerWithData(*doc);
    frame->ShowReportBar(FALSE);
    EXPECT_TRUE(ReportToolsState().bEnabled);
    EXPECT_EQ(ReportToolsState().nChecked, 0);

    frame->SendMessage(WM_COMMAND, ReportIds::ID_VIEW_REPORT_TOOLS, 0);

    ASSERT_TRUE(bar->IsWindowVisible());
    EXPECT_EQ(ReportToolsState().nChecked, 1);
    CReportToolbar& page = bar->GetMainPage();
    EXPECT_EQ(page.GetReportDoc(), doc);
    EXPECT_EQ(bar->GetActivePage(), CReportBar::kPageMain);

    // A day of the three parameters' data: parameters 0 and 1 with Avg
    // and Sum.
    ReportTheDay(page, doc, {0, 1});
    ASSERT_FALSE(HasFatalFailure());
    reportbartest::ChooseStatistics(page, {0, 5}); // Avg, Sum
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_STAT, BST_CHECKED);
    WaitShown(doc, "Parameter|Total|Avg / 2 / Statistical Summary+Data Graph");
    reportbartest::ChooseStatistics(page, {1, 3}); // Max, Samples
    WaitShown(doc, "Parameter|Samples|Max / 2 / Statistical Summary+Data Graph");
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_GRAPH, BST_UNCHECKED);
    WaitShown(doc, "Parameter|Samples|Max / 2 / Statistical Summary");
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_GRAPH, BST_CHECKED);
    WaitShown(doc, "Parameter|Samples|Max / 2 / Statistical Summary+Data Graph");

    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "report-tool-bar-window.png"));
    EXPECT_TRUE(quorix_test::SaveScreenshot(bar->m_hWnd, "report-tool-bar-docked.png"));

    // Changes that change nothing leave the page file as it is.
    const std::string pagePath = doc->GetHtmlPath().GetString();
    reportdoctest::WriteText(pagePath, "untouched");
    const std::function<void()> noChanges[] = {
        [&] { page.OnRangeChange(nullptr, nullptr); },
        [&] { CUserInput::Choose(page, CReportToolbar::IDC_RESOLUTION, page.m_vars.nResolution); },
        [&] {
            CUserInput::Type(page, CReportToolbar::IDC_TRACES, "1");
            page.SendMessage(CReportToolEx::kMsgCommitEdit, CReportToolbar::IDC_TRACES);
        },
        [&] {
            CUserInput::Type(page, CReportToolbar::IDC_TRACES, "20");
            CUserInput::SetCheck(page, CReportToolbar::IDC_COMBINE_YAXIS, BST_CHECKED);
        },
    };
    for (const auto& noChange : noChanges)
        noChange();
    EXPECT_EQ(reportdoctest::ReadText(pagePath), "untouched");
    EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{"Please enter an integer between 1 and 12."});

    // Closing the report hides the bar and leaves it without a report.
    doc->OnCloseDocument();
    EXPECT_FALSE(bar->IsWindowVisible());
    EXPECT_EQ(bar->GetAttachedReport(), nullptr);
}

} // namespace

namespace {

// With two report windows the bar follows the window the user activates;
// the report that closes leaves the bar, and a typed edit pending for it
// commits nowhere.
TEST_F(ReportBarWindowTest, TheBarFollowsTheActivatedReportWindow)
{
    CPendingEdit::SetTickSource(&reportbartest::ReportBarTestTicks);
    CMirelReportDoc* first = NewReportWindow();
    ASSERT_NE(first, nullptr);
    AddLoggerWithData(*first);
    CMirelReportDoc* second = NewReportWindow();
    ASSERT_NE(second, nullptr);
    CReportToolbar& page = bar->GetMainPage();
    ASSERT_EQ(page.GetReportDoc(), second);

    frame->MDIActivate(ViewOf(first)->GetParentFrame());
    EXPECT_EQ(page.GetReportDoc(), first);
    EXPECT_EQ(bar->GetAdvPage().GetReportDoc(), first);
    EXPECT_EQ(page.GetTree().GetItemText(page.GetTree().GetRootItem()), "Lake Varn");
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_SUMMARY, BST_CHECKED);
    EXPECT_TRUE(first->GetReptProperty().GetIncludeSummary());
    EXPECT_FALSE(second->GetReptProperty().GetIncludeSummary());

    frame->MDIActivate(ViewOf(second)->GetParentFrame());
    EXPECT_EQ(page.GetReportDoc(), second);
    EXPECT_EQ(page.IsDlgButtonChecked(CReportToolbar::IDC_INCLUDE_SUMMARY), static_cast<UINT>(BST_UNCHECKED));

    // An edit typed for the second report, which then closes.
    CUserInput::Type(page, CReportToolbar::IDC_TRACES, "5");
    page.OnWatchedKey('5', FALSE);
    second->OnCloseDocument();
    EXPECT_NE(bar->GetAttachedReport(), second);
    EXPECT_FALSE(page.GetPendingEdit().IsPending());
    reportbartest::g_reportBarTick += 10000;
    bar->CheckPendingEdits();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->GetGraphProperty().GetTracesPerGraph(), 1);
    CPendingEdit::SetTickSource(nullptr);
}

} // namespace

namespace {

// A typed "Traces per graph" commits from the main frame's timer once the
// single-key time-out has passed, and only then.
TEST_F(ReportBarWindowTest, ATypedEditCommitsFromTheFramesTimerAfterThePause)
{
    CPendingEdit::SetTickSource(&reportbartest::ReportBarTestTicks);
    CMirelReportDoc* doc = NewReportWindow();
    ASSERT_NE(doc, nullptr);
    CReportToolbar& page = bar->GetMainPage();
    CWnd* pTraces = page.GetDlgItem(CReportToolbar::IDC_TRACES);
    frame->m_hWnd->activateWindow();
    pTraces->SetFocus();
    CUserInput::Type(page, CReportToolbar::IDC_TRACES, "3");
    page.OnWatchedKey('3', FALSE);
    const int nTimerRuns = hooks.nPanelCommits;
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return hooks.nPanelCommits >= nTimerRuns + 2; }));
    EXPECT_EQ(doc->GetGraphProperty().GetTracesPerGraph(), 1);
    reportbartest::g_reportBarTick += 2000;
    EXPECT_TRUE(mainframetest::PumpUntil([&] { return doc->GetGraphProperty().GetTracesPerGraph() == 3; }));
    CPendingEdit::SetTickSource(nullptr);
}

// The schedule tab of the docked bar: every time field shows its whole
// text, the check of the "At" fields included, at the width the bar docks
// with. A field cut off scrolls its text inside the edit.
TEST_F(ReportBarWindowTest, TheScheduleTimeFieldsShowTheirWholeText)
{
    CMirelReportDoc* doc = NewReportWindow();
    ASSERT_NE(doc, nullptr);
    bar->SetActivePage(CReportBar::kPageSchedule);
    CReportSchToolBar& page = bar->GetSchPage();
    ASSERT_TRUE(mainframetest::PumpUntil([&] { return page.AreControlsReady() != FALSE; }));
    CUserInput::SetCheck(page, CReportSchToolBar::IDC_ENABLE, BST_CHECKED);
    // The widest times of the format.
    const CTime late(2009, 3, 5, 22, 58, 58);
    const CTime noon(2009, 3, 5, 12, 48, 48);
    QCoreApplication::processEvents();
    QEventLoop settle;
    QTimer::singleShot(300, &settle, &QEventLoop::quit);
    settle.exec();

    struct Field {
        const char* name;
        CDateTimeCtrl* picker;
        const CTime* shown;
    };
    const Field fields[] = {
        {"Between", &page.WindowPicker(0), &noon}, {"and", &page.WindowPicker(1), &late},
        {"At 1", &page.TimePicker(0), &late},      {"At 2", &page.TimePicker(1), &noon},
        {"At 3", &page.TimePicker(2), &late},      {"At 4", &page.TimePicker(3), &noon},
    };
    for (const Field& f : fields) {
        SCOPED_TRACE(f.name);
        f.picker->SetTime(f.shown);
        auto* edit = qobject_cast<QDateTimeEdit*>(f.picker->m_hWnd);
        ASSERT_NE(edit, nullptr);
        QLineEdit* field = edit->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        // The text starts at the field's left margin (after the check)
        // and its end is inside the field, with the cursor at either end.
        // (A field scrolls its text to the cursor as it paints.)
        field->setCursorPosition(static_cast<int>(field->text().size()));
        field->repaint();
        const int nEnd = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        field->setCursorPosition(0);
        field->repaint();
        const int nStart = field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
        const int nText = field->fontMetrics().horizontalAdvance(field->text());
        EXPECT_GE(nEnd - nStart, nText - 1) << field->text().toStdString();
        EXPECT_LE(nEnd, field->contentsRect().right()) << field->text().toStdString() << " in " << field->width();
        // And the whole field is inside the bar.
        const QRect inBar(edit->mapTo(bar->m_hWnd, QPoint(0, 0)), edit->size());
        EXPECT_TRUE(bar->m_hWnd->rect().contains(inBar))
            << inBar.x() << "+" << inBar.width() << " in a bar " << bar->m_hWnd->width() << " wide; page needs "
            << page.m_hWnd->minimumSizeHint().width();
    }
    EXPECT_TRUE(quorix_test::SaveScreenshot(bar->m_hWnd, "report-tool-bar-schedule-times.png"));
}

} // namespace

namespace {

std::string ReportBarWindowFileText(const CString& path)
{
    std::ifstream in(path.GetString(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The schedule tab's "..." in the main window: the CAP and the NDBC setup
// of a report of a day's data, and the output of each format that follows
// carries what was entered; each file passes xmllint.
TEST_F(ReportBarWindowTest, TheScheduleSetupDialogsFeedTheNextXmlOutput)
{
    std::filesystem::copy_file(QUORIX_SOURCE_DIR "/resources/System/_ndbcxmltag.txt",
                               home.Path() + "System/_ndbcxmltag.txt",
                               std::filesystem::copy_options::overwrite_existing);
    CMirelReportDoc* doc = NewReportWindow();
    ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
    AddLoggerWithData(*doc);
    frame->SendMessage(WM_COMMAND, ReportIds::ID_VIEW_REPORT_TOOLS, 0);
    CReportToolbar& main = bar->GetMainPage();
    ReportTheDay(main, doc, {0, 1});
    ASSERT_FALSE(HasFatalFailure());
    bar->SetActivePage(CReportBar::kPageSchedule);
    QCoreApplication::processEvents();
    CReportSchToolBar& sch = bar->GetSchPage();
    CUserInput::SetCheck(sch, CReportSchToolBar::IDC_ENABLE, BST_CHECKED);
    CUserInput::Choose(sch, CReportSchToolBar::IDC_DESTINATION, CReptSchedule::kDestFolder);

    // ---- CAP
    CUserInput::Choose(sch, CReportSchToolBar::IDC_FORMAT, CReptSchedule::kFormatZarvoCAPXML);
    responder.ExpectWindow([&](CWnd& window) {
        CUserInput::Type(window, 2969, "Water temperature");
        CUserInput::Type(window, 2972, "degC");
        CUserInput::Choose(window, 1021, 1);
        CUserInput::Type(window, 2969, "Air temperature");
        CUserInput::Type(window, 2963, "P-17");
        CUserInput::Type(window, 2970, "stream-9");
        CUserInput::Type(window, 2968, "buoy A");
        CUserInput::Type(window, 2967, "Sonde");
        CUserInput::Type(window, 2964, "Lake Varn Authority");
        CUserInput::Type(window, 2965, "45.5");
        CUserInput::Type(window, 2966, "-81.25");
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "report-cap-setup-window.png"));
        CUserInput::Press(window, IDOK);
    });
    CUserInput::Press(sch, CReportSchToolBar::IDC_FORMAT_SETUP);
    ASSERT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_STREQ(doc->GetCAPSender(), "Lake Varn Authority");
    EXPECT_TRUE(doc->IsModified());

    doc->GetSchedule().SetOutputFormat(CReptSchedule::kFormatZarvoCAPXML);
    doc->GetReptProperty().SetLastReportTime(0);
    CString path = ViewOf(doc)->OutputReport(TRUE);
    ASSERT_FALSE(path.IsEmpty()) << shell.Log();
    const std::vector<CString> alerts = ViewOf(doc)->GetOutputFiles();
    ASSERT_FALSE(alerts.empty());
    for (const CString& file : alerts) {
        const CommandResult lint = RunCommand({"xmllint", "--noout", file.GetString()}, 30000);
        EXPECT_TRUE(lint.Succeeded()) << file.GetString() << lint.Describe();
    }
    const std::string alert = ReportBarWindowFileText(alerts.front());
    for (const char* part : {"<sender>Lake Varn Authority</sender>", "<source>Sonde,stream-9,P-17,buoy A</source>",
                             "Water temperature;10", "degC;Green;", "Air temperature;20",
                             "<circle>45.5000000,-81.2500000 0</circle>"})
        EXPECT_NE(alert.find(part), std::string::npos) << part << "\n" << alert;

    // ---- NDBC
    CUserInput::Choose(sch, CReportSchToolBar::IDC_FORMAT, CReptSchedule::kFormatNDBCXML);
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{});
        CUserInput::Type(window, 2568, "45013");
        CUserInput::Type(window, 2606, "wtmp3");
        CUserInput::Type(window, 2607, "dp001");
        CUserInput::Type(window, 2608, "1.5");
        CUserInput::SetCheck(window, 2811, BST_CHECKED);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "report-ndbc-setup-window.png"));
        CUserInput::Press(window, IDOK);
    });
    CUserInput::Press(sch, CReportSchToolBar::IDC_FORMAT_SETUP);
    ASSERT_EQ(responder.PendingWindowActions(), 0);

    doc->GetSchedule().SetOutputFormat(CReptSchedule::kFormatNDBCXML);
    doc->GetReptProperty().SetLastReportTime(0);
    path = ViewOf(doc)->OutputReport(TRUE);
    ASSERT_FALSE(path.IsEmpty()) << shell.Log();
    EXPECT_NE(path.Find("45013_"), -1) << path.GetString();
    const CommandResult lint = RunCommand({"xmllint", "--noout", path.GetString()}, 30000);
    EXPECT_TRUE(lint.Succeeded()) << lint.Describe();
    const std::string ndbc = ReportBarWindowFileText(path);
    for (const char* part : {"<station>45013</station>", "<fm64iii>820</fm64iii>", "<dp001>1.5</dp001>", "<wtmp3>10"})
        EXPECT_NE(ndbc.find(part), std::string::npos) << part << "\n" << ndbc.substr(0, 800);
}

} // namespace

namespace {

// The colours the report's graphs are drawn with go into the report's copy
// of the parameters and are saved with it: blue for a parameter whose colour
// the user never chose, the user's own colour kept, and a distinct colour
// for a later trace that would look like an earlier one. The parameters
// are read back as the report file stores them.
TEST_F(ReportBarWindowTest, TheGraphsColoursAreSavedWithTheReport)
{
    CMirelReportDoc* doc = NewReportWindow();
    ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
    AddLoggerWithData(*doc);
    const struct {
        COLORREF color;
        int bUserChosen;
    } before[] = {{0x00AA00, 0}, {0x123456, 1}, {0x00AA00, 0}};
    for (int nParm = 0; nParm < 3; ++nParm) {
        CColorProp& trace = doc->GetDataSrc(0)->GetParmObj(nParm)->GetDisplayProp().m_Graph.m_Color1;
        trace.m_crText = before[nParm].color;
        trace.m_nReserved = before[nParm].bUserChosen;
    }
    Profile().m_bGraphAutoTraceColor = TRUE;

    frame->SendMessage(WM_COMMAND, ReportIds::ID_VIEW_REPORT_TOOLS, 0);
    CReportToolbar& page = bar->GetMainPage();
    CUserInput::Type(page, CReportToolbar::IDC_TRACES, "3");
    page.SendMessage(CReportToolEx::kMsgCommitEdit, CReportToolbar::IDC_TRACES);
    ReportTheDay(page, doc, {0, 1, 2});
    ASSERT_FALSE(HasFatalFailure());
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_GRAPH, BST_CHECKED);
    ASSERT_EQ(doc->GetGraphProperty().GetTracesPerGraph(), 3);
    ASSERT_EQ(doc->GetItems().GetSize(), 3);

    COLORREF drawn[3] = {};
    for (int nParm = 0; nParm < 3; ++nParm)
        drawn[nParm] = doc->GetDataSrc(0)->GetParmObj(nParm)->GetDisplayProp().m_Graph.m_Color1.m_crText;
    EXPECT_EQ(drawn[0], 0xFF0000u);
    EXPECT_EQ(drawn[1], 0x123456u);
    EXPECT_NE(drawn[2], 0xFF0000u) << "the third trace looks like the first";
    EXPECT_NE(drawn[2], 0x00AA00u);
    EXPECT_NE(drawn[2], 0x123456u);

    // Each parameter of the project copy as the report file stores it, read
    // back.
    for (int nParm = 0; nParm < 3; ++nParm) {
        SCOPED_TRACE(nParm);
        CParmObj* parm = doc->GetDataSrc(0)->GetParmObj(nParm);
        CParmObj reread;
        archivebytes::Load(archivebytes::Store([parm](CArchive& ar) { parm->Serialize(ar); }),
                           [&reread](CArchive& ar) { reread.Serialize(ar); });
        const CColorProp& trace = reread.GetDisplayProp().m_Graph.m_Color1;
        EXPECT_EQ(trace.m_crText, drawn[nParm]);
        EXPECT_EQ(trace.m_nReserved, before[nParm].bUserChosen);
    }
}

} // namespace
