// The report page in the embedded browser: the rows the page's script makes
// from the XML data file and the field notes, report texts shown as text,
// reloading after a new page, "app:" links of the dialog control, and the
// page printed to a PDF file and to a missing printer.

#include "tests/reports/BrowserTestSupport.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/reports/output/PageTestSupport.h"
#include "tests/support/Screenshot.h"

#include "reports/output/ui/CHtmlCtrl.h"
#include "reports/output/ui/CMirelHtmlView.h"

#include <QEventLoop>
#include <cctype>
#include <QPointer>
#include <functional>
#include <memory>
#include <QPrinterInfo>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace pagetest;

namespace {

// Chromium runs here as root without a display: no sandbox, no GPU. This
// must be in place before the application starts.
const bool kReportViewEngineFlags = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Waits for the browser's next load to finish after start() runs.
bool LoadAndWait(QWebEngineView* browser, const std::function<void()>& start)
{
    QEventLoop loop;
    bool ok = false;
    bool done = false;
    const auto connection = QObject::connect(browser, &QWebEngineView::loadFinished, &loop, [&](bool success) {
        ok = success;
        done = true;
        loop.quit();
    });
    QTimer::singleShot(90000, &loop, &QEventLoop::quit);
    start();
    if (!done)
        loop.exec();
    QObject::disconnect(connection);
    return done && ok;
}

std::string CollapsedWhiteSpace(const std::string& text)
{
    std::string words;
    for (const char c : text) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        if (!blank)
            words += c;
        else if (!words.empty() && words.back() != ' ')
            words += ' ';
    }
    return words;
}

void PumpFor(int milliseconds)
{
    QEventLoop wait;
    QTimer::singleShot(milliseconds, &wait, &QEventLoop::quit);
    wait.exec();
}

// The dialog control that remembers the commands of its links.
class RecordingHtmlCtrl : public CHtmlCtrl {
public:
    void OnAppCmd(LPCTSTR where) override { commands.push_back(where); }
    std::vector<std::string> commands;
};

} // namespace

class ReportViewTest : public PageTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kReportViewEngineFlags);
        TestApplication();
        ASSERT_TRUE(m_host.Create(nullptr, "Report", WS_VISIBLE, CRect(0, 0, 760, 900), nullptr, 0));
        m_view = new CMirelHtmlView;
        ASSERT_TRUE(m_view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 760, 900), &m_host, 1));
    }
    void TearDown() override
    {
        m_host.DestroyWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWebEngineView* Browser() const { return reportbrowser::EngineOf(m_view->GetBrowser()); }

    // Writes the page through the view and waits until it is shown.
    void ShowPage()
    {
        int result = 0;
        ASSERT_TRUE(LoadAndWait(Browser(), [&] { result = m_view->OutputToHTMLFile(report); }));
        ASSERT_EQ(result, 1) << shell.diag;
    }

    int ScriptInt(const char* script) { return reportbrowser::RunScript(Browser(), script).toInt(); }
    std::string ScriptText(const char* script) { return reportbrowser::RunScript(Browser(), script).toString().toStdString(); }

    CWnd m_host;
    CMirelHtmlView* m_view = nullptr;
};

TEST_F(ReportViewTest, TheDataTableHasOneRowPerRecordOfTheDataFile)
{
    Sections(TRUE, TRUE, TRUE, TRUE);
    MinuteColumn(12);
    MinuteColumn(12, "<script>window.quorixRan = 1;</script>");
    ShowPage();
    const std::string xml = ReadText(XmlPath());
    ASSERT_EQ(CountOf(xml, "<D>"), 12);
    EXPECT_EQ(ScriptInt("document.querySelectorAll('table[datasrc=\"#report\"] tbody tr').length"), 12);
    EXPECT_EQ(ScriptText("document.querySelectorAll('table[datasrc=\"#report\"] tbody tr')[4]"
                         ".querySelector('span[datafld=P1]').textContent"),
              "5.0");
    EXPECT_EQ(ScriptText("document.querySelectorAll('table[datasrc=\"#report\"] tbody tr')[0]"
                         ".querySelector('span[datafld=t]').textContent"),
              "04/14/2026  00:00");
    // The device named like a script shows as its text and runs nothing.
    EXPECT_EQ(ScriptText("String(typeof window.quorixRan)"), "undefined");
    EXPECT_EQ(ScriptInt("document.body.textContent.indexOf('<script>window.quorixRan') >= 0 ? 1 : 0"), 1);
    EXPECT_EQ(ScriptInt("document.getElementsByTagName('img').length"), 3);   // header and two graphs
    // The picture is for a person: give the compositor a moment to paint the
    // whole page first.
    m_host.m_hWnd->resize(760, 1500);
    m_view->m_hWnd->resize(760, 1500);
    PumpFor(1500);
    EXPECT_TRUE(quorix_test::SaveScreenshot(Browser()->window(), "report-html-view.png"));
}

TEST_F(ReportViewTest, InlineRowsNeedNoScriptAndANewPageIsReloaded)
{
    Sections(FALSE, FALSE, FALSE, TRUE);
    GetAppProfile().m_nGenerateReportMode = 1;
    MinuteColumn(3);
    ShowPage();
    EXPECT_EQ(ScriptInt("document.querySelectorAll('table[datasrc=\"#report\"] tbody tr').length"), 3);
    report.columns.clear();
    MinuteColumn(7);
    ShowPage();
    GetAppProfile().m_nGenerateReportMode = 0;
    EXPECT_EQ(ScriptInt("document.querySelectorAll('table[datasrc=\"#report\"] tbody tr').length"), 7);
}

// The field log reads the notes file, which holds Note elements without an
// enclosing element, texts in CDATA sections (a "]]>" split in two).
TEST_F(ReportViewTest, TheFieldLogShowsOneRowPerNote)
{
    Sections(TRUE, FALSE, FALSE, FALSE);
    report.property.SetShowFieldNote(TRUE);
    std::ofstream(NoteFile()) << "<qpr><![CDATA[/tmp/Lake.qpr]]></qpr>\n<DateCreated>20260414000000</DateCreated>\n"
                                 "<Note>\n<Time>04/14/2026 08:00</Time>\n<Type>1</Type>\n"
                                 "<Desc><![CDATA[a ]]]]><![CDATA[> b <i>]]></Desc>\n</Note>\n"
                                 "<Note>\n<Time>04/14/2026 09:00</Time>\n<Desc><![CDATA[second]]></Desc>\n</Note>\n";
    ShowPage();
    EXPECT_EQ(ScriptInt("document.querySelectorAll('table[datasrc=\"#korvane\"] tbody tr').length"), 2);
    EXPECT_EQ(ScriptText("document.querySelectorAll('table[datasrc=\"#korvane\"] span[datafld=Desc]')[0].textContent"),
              "a ]]> b <i>");
}

TEST_F(ReportViewTest, ThePrintedLayoutCarriesThePageText)
{
    Sections(TRUE, TRUE, FALSE, TRUE);
    GetAppProfile().m_nGenerateReportMode = 1;
    MinuteColumn(4);
    ShowPage();
    GetAppProfile().m_nGenerateReportMode = 0;
    const std::filesystem::path pdf = Work() / "printed.pdf";
    ASSERT_TRUE(m_view->PrintPageToPdf(pdf.c_str()));
    const CommandResult text = RunCommand({"pdftotext", pdf.string(), "-"}, 60000);
    ASSERT_TRUE(text.Succeeded()) << text.Describe();
    // Where a line breaks in a table cell depends on the fonts at hand, so
    // the words are compared with every run of white space made one blank.
    const std::string words = CollapsedWhiteSpace(text.m_output);
    EXPECT_NE(words.find("Statistical Summary"), std::string::npos) << text.m_output;
    EXPECT_NE(words.find("04/14/2026 00:03"), std::string::npos) << text.m_output;
}

TEST_F(ReportViewTest, PrintingWithoutAPrinterFailsWithItsReason)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer is set up here";
    Sections(FALSE, FALSE, FALSE, FALSE);
    ShowPage();
    CString message;
    EXPECT_FALSE(m_view->PrintPage(message));
    EXPECT_STREQ(message, "No default printer is set up.");
    // The automatic print logs it instead of asking anyone.
    m_view->SendMessage(WM_COMMAND, CMirelHtmlView::ID_FILE_PRINT_DIRECT, 0);
    EXPECT_NE(shell.diag.find("Unable to print the report: No default printer is set up."), std::string::npos);
    EXPECT_TRUE(shell.boxes.empty());
    // File > Print tells the user who asked.
    m_view->SendMessage(WM_COMMAND, CMirelHtmlView::ID_FILE_PRINT, 0);
    ASSERT_EQ(shell.boxes.size(), 1u);
    EXPECT_EQ(shell.boxes[0], "Unable to print the report: No default printer is set up.");
}

TEST_F(ReportViewTest, TheDialogControlTakesTheStaticsPlaceAndCatchesAppLinks)
{
    CWnd placeholder;
    ASSERT_TRUE(placeholder.Create(nullptr, "static", WS_CHILD | WS_VISIBLE, CRect(10, 20, 410, 320), &m_host, 100));
    RecordingHtmlCtrl control;
    struct DestroyOnExit {
        CWnd& wnd;
        ~DestroyOnExit()
        {
            if (wnd.GetSafeHwnd() != nullptr)
                wnd.DestroyWindow();
        }
    } destroyControl{control};
    EXPECT_FALSE(control.ReplaceStaticControl(999, &m_host));
    EXPECT_EQ(control.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(control.ReplaceStaticControl(100, &m_host));
    EXPECT_EQ(m_host.GetDlgItem(100), &control);
    CRect rect;
    control.GetWindowRect(&rect);
    m_host.ScreenToClient(&rect);
    EXPECT_EQ(rect, CRect(10, 20, 410, 320));

    const std::filesystem::path page = Work() / "links.htm";
    std::ofstream(page) << "<html><body><a id=upper href=\"APP:Close\">x</a><a id=lower href=\"app:next page\">y</a>"
                           "<a id=plain href=\"apple.htm\">z</a></body></html>";
    std::ofstream(Work() / "apple.htm") << "<html><body>apple</body></html>";
    ASSERT_TRUE(LoadAndWait(reportbrowser::EngineOf(control.GetBrowser()), [&] { control.Navigate2(page.c_str()); }));
    const struct {
        const char* link;
        const char* command;
    } cases[] = {{"upper", "Close"}, {"lower", "next page"}};
    for (const auto& c : cases) {
        control.commands.clear();
        reportbrowser::RunScript(control.GetBrowser(), QString("document.getElementById('%1').click(); 1").arg(c.link));
        reportbrowser::WaitFor([&] { return !control.commands.empty(); });
        ASSERT_EQ(control.commands.size(), 1u) << c.link;
        EXPECT_EQ(control.commands[0], c.command);
        EXPECT_TRUE(control.GetLocationURL().Find("links.htm") >= 0);
    }
    // Three letters of the prefix without the colon navigate as usual.
    control.commands.clear();
    reportbrowser::RunScript(control.GetBrowser(), "document.getElementById('plain').click(); 1");
    EXPECT_TRUE(reportbrowser::WaitFor([&] { return control.GetLocationURL().Find("apple.htm") >= 0; }));
    EXPECT_TRUE(control.commands.empty());
}
