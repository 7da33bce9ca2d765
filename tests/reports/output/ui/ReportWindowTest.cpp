// New Report through the report template with the real report view: the
// document's page is written through the view, shown in its browser with
// the page's four sections, and the view's Refresh Report reloads it.

#include "tests/reports/BrowserTestSupport.h"
#include "tests/reports/CNoDesktopPrograms.h"
#include "tests/reports/CRecordingOpener.h"
#include "tests/reports/ReportWindowFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/ProgramRunner.h"
#include "tests/support/EventWait.h"

#include "core/ProgramPaths.h"
#include "reports/document/ReportTemplateClasses.h"
#include "reports/model/CReptSchedule.h"
#include "reports/model/CSummaryProperty.h"
#include "reports/output/CPDFPageSetupPg.h"
#include "reports/output/ui/CHtmlBrowser.h"
#include "reports/output/ui/CMirelHtmlView.h"
#include "settings/CFontProp.h"
#include "widgets/COnDemandModule.h"
#include "widgets/CPageSetupSht.h"

#include <QEventLoop>
#include <QPageLayout>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <vector>
#include <algorithm>
#include <memory>
#include <string>

namespace {

const bool kReportWindowEngine = [] {
    RegisterReportView();
    return true;
}();

class ReportWindowTest : public reportwindowtest::ReportWindowFixture {
protected:
    CRuntimeClass* ReportViewClass() override { return GetReportViewClass(); }

    void SetUp() override
    {
        ASSERT_TRUE(kReportWindowEngine);
        // The program folder of the test holds the shipped header image.
        std::filesystem::create_directories(home.Path() + "System");
        std::filesystem::copy_file(QUORIX_SOURCE_DIR "/resources/System/korvane_report_header.jpg",
                                   home.Path() + "System/korvane_report_header.jpg",
                                   std::filesystem::copy_options::overwrite_existing);
        ReportWindowFixture::SetUp();
        if (frame != nullptr)
            frame->MoveWindow(0, 0, 900, 1100);
    }

    static CMirelHtmlView* ViewOf(CMirelReportDoc* doc) { return ReportWindowFixture::ViewOf<CMirelHtmlView>(doc); }
};

// The program's modules folder is empty: the browser module is missing.
// A suite of its own, so that no browser loaded earlier in the process.
class ReportWindowWithoutBrowserTest : public ReportWindowTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(modules.isValid());
        qputenv("QUORIX_MODULE_DIR", modules.path().toUtf8());
        ReportWindowTest::SetUp();
    }
    void TearDown() override
    {
        ReportWindowTest::TearDown();
        qunsetenv("QUORIX_MODULE_DIR");
    }

    QTemporaryDir modules;
};

} // namespace

TEST_F(ReportWindowTest, NewReportShowsItsPageWithTheFourSections)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
    doc->GetReptProperty().SetIncludeSummary(TRUE);
    doc->GetReptProperty().SetIncludeStat(TRUE);
    doc->GetReptProperty().SetIncludeGraph(TRUE);
    doc->GetReptProperty().SetIncludeData(TRUE);
    doc->GenerateHtmlReport();
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetBrowser(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(doc->GetHtmlPath().GetString()));

    const QString sections = "['Site Information', 'Statistical Summary', 'Data Graph', 'Date/Time']"
                             ".filter(function (s) { return document.body && "
                             "document.body.textContent.indexOf(s) >= 0; }).length";
    ASSERT_TRUE(reportbrowser::WaitFor([&] { return reportbrowser::RunScriptText(view->GetBrowser(), sections) == "4"; }))
        << doc->GetHtmlPath().GetString();
    EXPECT_EQ(reportbrowser::RunScriptText(view->GetBrowser(), "document.title"), "Korvane Quorix Report");
    // The header image is the work folder's copy, and it loaded.
    EXPECT_EQ(reportbrowser::RunScriptText(view->GetBrowser(),
                                 "var i = document.images[0]; i.getAttribute('src') + ' ' + i.naturalWidth"),
              "IMG/DEFIMAGEFILE 692");

    // Refresh Report shows the page file as it is now.
    std::filesystem::path page(doc->GetHtmlPath().GetString());
    std::ofstream(page, std::ios::trunc) << "<html><head><title>changed</title></head><body></body></html>";
    view->SendMessage(WM_COMMAND, CMirelHtmlView::ID_REFRESH_REPORT, 0);
    EXPECT_TRUE(reportbrowser::WaitFor(
        [&] { return reportbrowser::RunScriptText(view->GetBrowser(), "document.title") == "changed"; }));

    doc->GenerateHtmlReport();
    ASSERT_TRUE(reportbrowser::WaitFor([&] { return reportbrowser::RunScriptText(view->GetBrowser(), sections) == "4"; }));
    QEventLoop settle;
    QTimer::singleShot(1000, &settle, &QEventLoop::quit);
    settle.exec();
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "report-window.png"));
}

// The data font command edits the report's font through the font dialog,
// preset with the font as it is; Cancel changes nothing, OK marks the report
// modified even with the same font.
TEST_F(ReportWindowTest, TheDataFontCommandEditsTheReportFont)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    CFontProp& font = doc->GetReportFont();
    font.SetFaceName("Verdana");
    font.SetPointSize(100);
    font.m_Colors.m_crText = 0x112233;

    const struct {
        const char* name;
        int button;
        const char* face;
        int size;
        COLORREF color;
        bool modified;
    } cases[] = {
        {"cancelled", IDCANCEL, "Courier New", 140, 0x0000FF, false},
        {"a new font", IDOK, "Courier New", 140, 0x0000FF, true},
        {"the same font again", IDOK, "Courier New", 140, 0x0000FF, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->SetModifiedFlag(FALSE);
        const CString faceBefore = font.m_LogFont.lfFaceName;
        const int sizeBefore = font.m_nPointSize;
        const COLORREF colorBefore = font.m_Colors.m_crText;
        CString shownFace;
        COLORREF shownColor = 0;
        responder.ExpectCommonDialog([&](CCommonDialog& dialog) {
            auto& fonts = dynamic_cast<CFontDialog&>(dialog);
            shownFace = fonts.GetFaceName();
            shownColor = fonts.GetColor();
            fonts.SetChosenFont(c.face, c.size, 700, TRUE, FALSE, FALSE, c.color);
            return c.button;
        });
        view->SendMessage(WM_COMMAND, CMirelHtmlView::ID_DATA_FONT, 0);
        EXPECT_EQ(responder.PendingCommonDialogs(), 0);
        EXPECT_EQ(shownFace, faceBefore);
        EXPECT_EQ(shownColor, colorBefore);
        EXPECT_EQ(doc->IsModified() != FALSE, c.modified);
        if (c.button == IDOK) {
            EXPECT_STREQ(font.m_LogFont.lfFaceName, c.face);
            EXPECT_EQ(font.m_nPointSize, c.size);
            EXPECT_EQ(font.m_LogFont.lfWeight, 700);
            EXPECT_EQ(font.m_LogFont.lfItalic, 1);
            EXPECT_EQ(font.m_Colors.m_crText, c.color);
        } else {
            EXPECT_EQ(CString(font.m_LogFont.lfFaceName), faceBefore);
            EXPECT_EQ(font.m_nPointSize, sizeBefore);
            EXPECT_EQ(font.m_Colors.m_crText, colorBefore);
        }
    }
}

namespace {

using ReportWindowOpener = reporttest::CRecordingOpener;

// The smallest left edge of the words of a PDF's first page, in points.
double ReportWindowLeftmostWord(const std::string& pdf)
{
    const CommandResult result = RunCommand({"pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"}, 60000);
    EXPECT_TRUE(result.Succeeded()) << result.Describe();
    static const std::regex word(R"re(<word xMin="([-0-9.]+)")re");
    double left = 1e9;
    for (auto it = std::sregex_iterator(result.m_output.begin(), result.m_output.end(), word);
         it != std::sregex_iterator(); ++it)
        left = std::min(left, std::stod((*it)[1]));
    return left;
}

} // namespace

// Page Property shows the margins page and the PDF page; Cancel keeps the
// report and the printed page as they were, OK stores both pages' values in
// the report's schedule and the margins reach the printed page.
TEST_F(ReportWindowTest, PagePropertyAppliesBothPagesOnlyOnOkAndItsMarginsReachThePrint)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    doc->GetReptProperty().SetIncludeSummary(TRUE);
    doc->GenerateHtmlReport();
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetBrowser(), nullptr);
    ASSERT_TRUE(reportbrowser::WaitFor([&] {
        return reportbrowser::RunScriptText(view->GetBrowser(),
                                  "document.body && document.body.textContent.indexOf('Site Information') >= 0") ==
               "true";
    }));
    const CPDFReptProp before = doc->GetSchedule().GetPDFProp();
    const struct {
        const char* name;
        int button;
    } cases[] = {{"cancelled", IDCANCEL}, {"confirmed", IDOK}};
    double leftBefore = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        doc->SetModifiedFlag(FALSE);
        int pages = 0;
        responder.ExpectWindow([&](CWnd& window) {
            auto* sheet = dynamic_cast<CPageSetupSht*>(&window);
            ASSERT_NE(sheet, nullptr);
            pages = sheet->GetPageCount();
            CPageSetupPg& general = sheet->m_GeneralPage;
            CUserInput::Type(general, CPageSetupPg::IDC_LEFT, "2");
            CUserInput::Type(general, CPageSetupPg::IDC_TOP, "0.25");
            CUserInput::SetCheck(general, CPageSetupPg::IDC_BREAK_AFTER_GRAPH, BST_CHECKED);
            if (c.button == IDOK) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "page-property-margins.png"));
            }
            ASSERT_TRUE(sheet->SetActivePage(1));
            CPropertyPage* pdf = sheet->GetPage(1);
            ASSERT_NE(pdf, nullptr);
            CUserInput::Type(*pdf, CPDFPageSetupPg::IDC_SCALE, "80");
            if (c.button == IDOK) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "page-property-pdf.png"));
            }
            CUserInput::Press(window, c.button);
        });
        view->SendMessage(WM_COMMAND, ReportIds::ID_REPORT_PAGE_PROPERTY, 0);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(pages, 2);
        const CPDFReptProp& stored = doc->GetSchedule().GetPDFProp();
        const QMarginsF margins = CMirelHtmlView::GetPrintLayout().margins(QPageLayout::Inch);
        const std::string pdf = home.Path() + "printed-" + c.name + ".pdf";
        ASSERT_TRUE(view->PrintPageToPdf(pdf.c_str()));
        const double left = ReportWindowLeftmostWord(pdf);
        if (c.button == IDCANCEL) {
            EXPECT_EQ(stored, before);
            EXPECT_FALSE(doc->IsModified());
            EXPECT_DOUBLE_EQ(margins.left(), 0.75);
            leftBefore = left;
            EXPECT_LT(left, 2.0 * 72 - 1);
        } else {
            EXPECT_EQ(stored.GetMargin(CPDFReptProp::kMarginLeft), 2000);
            EXPECT_EQ(stored.GetMargin(CPDFReptProp::kMarginTop), 250);
            EXPECT_TRUE(stored.GetHtmlBreak(CPDFReptProp::kBreakAfterGraph));
            EXPECT_EQ(stored.GetScale(), 80);
            EXPECT_EQ(doc->GetPageProperty(), stored);
            EXPECT_TRUE(doc->IsModified());
            EXPECT_NEAR(margins.left(), 2.0, 1e-3);
            EXPECT_NEAR(margins.top(), 0.25, 1e-3);
            EXPECT_GE(left, 2.0 * 72 - 1);
            EXPECT_GT(left, leftBefore + 50);
        }
    }
}

// Export & launch Excel writes the CSV file into the project's export
// folder and opens it; a hand-made export leaves the last report time.
TEST_F(ReportWindowTest, ExportWritesTheCsvFileIntoTheExportFolderAndOpensIt)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ReportWindowOpener opener;
    doc->GetReptProperty().SetLastReportTime(1234);
    for (UINT command : {CMirelHtmlView::ID_EXPORT_EXCEL, CMirelHtmlView::ID_EXPORT_EXCEL_TOOL}) {
        SCOPED_TRACE(command);
        opener.opened.clear();
        view->SendMessage(WM_COMMAND, command, 0);
        const std::string expected = std::string(GetProjectExportFolder(ProjectPath().c_str()).GetString()) + "/default.csv";
        ASSERT_EQ(opener.opened, std::vector<std::string>{expected}) << (shell.boxes.empty() ? "" : shell.boxes.back());
        std::ifstream in(expected, std::ios::binary);
        std::string first;
        std::getline(in, first);
        EXPECT_EQ(first, "\"\"\r");
    }
    EXPECT_EQ(doc->GetReptProperty().GetLastReportTime(), 1234);
}

// With no program of the desktop for the file (the real xdg-open finds
// none, and the fallback browser fails), the export says where the file is
// once the desktop has answered.
TEST_F(ReportWindowTest, AnExportThatNoProgramOpensSaysWhereTheFileIs)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(QStandardPaths::findExecutable("xdg-open").isEmpty()) << "xdg-utils";
    const reporttest::CNoDesktopPrograms noPrograms;
    shell.boxes.clear();
    view->SendMessage(WM_COMMAND, CMirelHtmlView::ID_EXPORT_EXCEL, 0);
    const std::string path = std::string(GetProjectExportFolder(ProjectPath().c_str()).GetString()) + "/default.csv";
    EXPECT_TRUE(std::filesystem::exists(path));
    ASSERT_TRUE(quorix_test::WaitUntil([&] { return !shell.boxes.empty(); }, 30000));
    EXPECT_EQ(shell.boxes.back(), "No program of the desktop opened '" + path +
                                      "'.  The file is saved there: open it with a spreadsheet program.");
}

// An export folder that cannot be made ends the command with its message
// and opens nothing.
TEST_F(ReportWindowTest, AnExportFolderThatCannotBeMadeIsReported)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ReportWindowOpener opener;
    // A file where the export folder should be.
    const std::string folder = GetProjectExportFolder(ProjectPath().c_str()).GetString();
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path());
    std::ofstream(folder) << "in the way";
    view->SendMessage(WM_COMMAND, CMirelHtmlView::ID_EXPORT_EXCEL, 0);
    ASSERT_FALSE(shell.boxes.empty());
    EXPECT_EQ(shell.boxes.back(), "Unable to create export folder '" + folder + "'.");
    EXPECT_TRUE(opener.opened.empty());
}

// Sigma Theta asks for the wind-direction column first; Cancel writes and
// opens nothing.
TEST_F(ReportWindowTest, SigmaThetaAsksForTheColumnAndCancelWritesNothing)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    ReportWindowOpener opener;
    CString caption;
    responder.ExpectWindow([&](CWnd& window) {
        window.GetWindowText(caption);
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "sigma-theta.png"));
        CUserInput::Press(window, 1000);
    });
    view->SendMessage(WM_COMMAND, CMirelHtmlView::ID_SIGMA_THETA, 0);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_STREQ(caption, "Sigma Theta ");
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_FALSE(std::filesystem::exists(GetProjectExportFolder(ProjectPath().c_str()).GetString()));
}

// The report's output file goes to the automatic output path in its
// schedule's format; formats without a writer here say so where the user
// or the log sees it, and nothing is written.
TEST_F(ReportWindowTest, OutputReportWritesTheScheduledFormatOrSaysWhyNot)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    const std::string logPath = home.Path() + "quorix.log";
    shell.logFile.SetFileName(logPath.c_str());
    shell.logFile.SetEnabled(TRUE);
    auto logText = [&] {
        std::ifstream in(logPath, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    const struct {
        int format;
        BOOL automatic;
        const char* message; // empty: written
    } cases[] = {
        {CReptSchedule::kFormatCSV, TRUE, ""},
        {CReptSchedule::kFormatPDF, TRUE, ""},
        {CReptSchedule::kFormatLumetraSudCSV, FALSE, "Less than 7 parameters detected.  Abort!"},
        {CReptSchedule::kFormatLumetraSudCSV, TRUE, "Less than 7 parameters detected.  Abort!"},
        {CReptSchedule::kFormatXLS, FALSE, ""},
        {CReptSchedule::kFormatQDB, TRUE, "No data on the reported interval.  Check 'Time Limit'"},
        {CReptSchedule::kFormatQDB, FALSE, "No data on the reported interval.  Check 'Time Limit'"},
        {CReptSchedule::kFormatZarvoCAPXML, TRUE, "No CAP alert was written"},
        {CReptSchedule::kFormatWMF, FALSE, "Unknown autoreport output file format."},
        {CReptSchedule::kFormatWMF, TRUE, "Unknown autoreport output file format."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.format) + (c.automatic ? " automatic" : " by hand"));
        shell.boxes.clear();
        std::filesystem::remove(logPath);
        doc->GetSchedule().SetOutputFormat(c.format);
        const CString path = view->OutputReport(c.automatic);
        if (*c.message == '\0') {
            ASSERT_FALSE(path.IsEmpty());
            EXPECT_TRUE(std::filesystem::exists(path.GetString()));
            EXPECT_TRUE(shell.boxes.empty());
            continue;
        }
        EXPECT_TRUE(path.IsEmpty());
        if (c.automatic) {
            EXPECT_TRUE(shell.boxes.empty());
            EXPECT_NE(logText().find(c.message), std::string::npos) << logText();
        } else {
            ASSERT_FALSE(shell.boxes.empty());
            EXPECT_EQ(shell.boxes.back().rfind(c.message, 0), 0u) << shell.boxes.back();
        }
    }
}

// Create PDF Report writes the report as a PDF beside its page, named by
// the time, with its sections and footers (a new report breaks the page
// after the summary and the statistics); Yes opens it, No leaves it.
TEST_F(ReportWindowTest, CreatePdfReportWritesThePdfAndOpensItOnYes)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    CMirelHtmlView* view = ViewOf(doc);
    ASSERT_NE(view, nullptr);
    doc->GetReptProperty().SetIncludeSummary(TRUE);
    doc->GetReptProperty().SetIncludeStat(TRUE);
    doc->GetReptProperty().SetIncludeData(TRUE);
    doc->GetSummary().SetText(CSummaryProperty::kSite, "North shore");
    ReportWindowOpener opener;
    const std::string page = doc->GetHtmlPath().GetString();
    const std::string stem = page.substr(0, page.rfind('.'));
    const std::regex named(std::regex_replace(stem, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                           "_ [0-9]+\\.PDF");
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "yes" : "no");
        opener.opened.clear();
        shell.boxes.clear();
        shell.answers = {answer};
        const std::filesystem::path folder = std::filesystem::path(page).parent_path();
        std::set<std::string> before;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            before.insert(entry.path().string());
        view->SendMessage(WM_COMMAND, ReportIds::ID_REPORT_CREATE_PDF, 0);
        std::vector<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (before.count(entry.path().string()) == 0)
                written.push_back(entry.path().string());
        }
        ASSERT_EQ(written.size(), 1u) << (shell.boxes.empty() ? "" : shell.boxes.back());
        const std::string pdf = written.front();
        EXPECT_TRUE(std::regex_match(pdf, named)) << pdf;
        ASSERT_EQ(shell.boxes.size(), 1u);
        EXPECT_EQ(shell.boxes.back(), "Report PDF output has been successfully saved in file '" + pdf +
                                          "'.\n\nWould you like to view the PDF file?");
        EXPECT_EQ(opener.opened, answer == IDYES ? std::vector<std::string>{pdf} : std::vector<std::string>{});
        const CommandResult check = RunCommand({"qpdf", "--check", pdf}, 60000);
        EXPECT_TRUE(check.Succeeded()) << check.Describe();
        const CommandResult text = RunCommand({"pdftotext", "-layout", pdf, "-"}, 60000);
        for (const char* expected : {"Site Information", "North shore", "Statistical Summary", "Sample",
                                     "Powered by Korvane Quorix Software", "Page 3 of 3"})
            EXPECT_NE(text.m_output.find(expected), std::string::npos) << expected << "\n" << text.m_output;
        // Two reports made within one second would share a name.
        if (answer == IDNO)
            std::filesystem::rename(pdf, pdf + ".first");
    }
}

// Without the browser module the report window still opens: a message box
// and the window itself name the missing file and the reason, the report's
// page is still written, printing says there is no page shown, and the next
// report window opens the same way.
TEST_F(ReportWindowWithoutBrowserTest, TheWindowSaysWhichModuleIsMissingAndTheProgramGoesOn)
{
    const std::string module = modules.path().toStdString() + "/quorix-htmlbrowser.so";
    const std::string said = "The module '" + module + "' could not be loaded: the file does not exist.";
    for (int nWindow = 1; nWindow <= 2; ++nWindow) {
        SCOPED_TRACE(nWindow);
        responder.ClearMessageBoxes();
        CMirelReportDoc* doc = NewReport();
        ASSERT_NE(doc, nullptr);
        CMirelHtmlView* view = ViewOf(doc);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetBrowser(), nullptr);

        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(std::string(texts[0].GetString()).find(said), std::string::npos) << texts[0].GetString();
        EXPECT_EQ(responder.MessageBoxes()[0].nType & MB_ICONEXCLAMATION, static_cast<UINT>(MB_ICONEXCLAMATION));
        auto* window = qobject_cast<QLabel*>(view->m_hWnd);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->text().contains(QString::fromStdString(said)));

        doc->GenerateHtmlReport();
        EXPECT_TRUE(std::filesystem::exists(doc->GetHtmlPath().GetString()));
        CString message;
        EXPECT_FALSE(view->PrintPage(message));
        EXPECT_STREQ(message.GetString(), "The report page is not shown.");
        EXPECT_FALSE(view->PrintPageToPdf((home.Path() + "report.pdf").c_str()));
        if (nWindow == 1) {
            EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "report-window-without-browser.png"));
        }
    }
}

// A file under the browser module's name that is no module of this program,
// or a module of another interface or version: the window says which file
// and why, and the report's page is still written.
TEST_F(ReportWindowWithoutBrowserTest, AModuleThatCannotBeLoadedIsNamedWithItsReason)
{
    const std::string module = modules.path().toStdString() + "/quorix-htmlbrowser.so";
    // The sound module serves as a module of another interface; its
    // interface id is the one it declares.
    constexpr char kSoundIid[] = "org.quorix.SoundOutput/1";
    qunsetenv("QUORIX_MODULE_DIR");
    const std::string soundModule = std::string(COnDemandModule::ModuleFolder().GetString()) + "/quorix-sound.so";
    qputenv("QUORIX_MODULE_DIR", modules.path().toUtf8());
    const struct {
        const char* name;
        bool bModule;
        std::string reason;
    } cases[] = {
        {"damaged", false, "' could not be loaded: "},
        {"other version", true,
         std::string("' could not be loaded: it is of another version (") + kSoundIid + "; this program needs " +
             QUORIX_HTML_BROWSER_MODULE_IID + ")."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(module);
        if (c.bModule) {
            ASSERT_TRUE(std::filesystem::copy_file(soundModule, module)) << soundModule;
        } else {
            std::ofstream(module) << "not a module\n";
        }
        responder.ClearMessageBoxes();
        CMirelReportDoc* doc = NewReport();
        ASSERT_NE(doc, nullptr);
        CMirelHtmlView* view = ViewOf(doc);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->GetBrowser(), nullptr);

        const std::string said = "The module '" + module + c.reason;
        const std::vector<CString> texts = responder.MessageTexts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NE(std::string(texts[0].GetString()).find(said), std::string::npos) << texts[0].GetString();
        auto* window = qobject_cast<QLabel*>(view->m_hWnd);
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->text().contains(QString::fromStdString(said))) << window->text().toStdString();

        doc->GenerateHtmlReport();
        EXPECT_TRUE(std::filesystem::exists(doc->GetHtmlPath().GetString()));
    }
}
