#include "reports/output/ui/CMirelHtmlView.h"

#include "platform/ui/CPageSetupDialog.h"

#include "reports/output/ui/ReportFontDialog.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "platform/ui/QtBridge.h"
#include "platform/win/RegistryStore.h"
#include "platform/win/WinUser.h"
#include "platform/ui/CDocument.h"
#include "platform/ui/CommonDialogs.h"
#include "project/CProjectServices.h"
#include "reports/document/CAutoCmd.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/ReportCommandIds.h"
#include "settings/CFontProp.h"
#include "reports/document/ReportTemplateClasses.h"
#include "reports/output/CMirelHtmlPage.h"
#include "reports/output/ui/CReportDocPageSource.h"
#include "reports/output/ui/CHtmlBrowser.h"

#include <QEventLoop>
#include <QPointer>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTimer>
#include <QUrl>

#include <QCoreApplication>

#include <cstdlib>
#include <functional>
#include <memory>

#include <unistd.h>

IMPLEMENT_DYNCREATE(CMirelHtmlView, CFixHtmlView)

BEGIN_MESSAGE_MAP(CMirelHtmlView, CFixHtmlView)
    ON_COMMAND(CMirelHtmlView::ID_DATA_FONT, OnDataFont)
    ON_COMMAND(CMirelHtmlView::ID_REFRESH_REPORT, OnRefreshReport)
    ON_COMMAND(CMirelHtmlView::ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(CMirelHtmlView::ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
    ON_COMMAND(CMirelHtmlView::ID_EXPORT, OnExport)
    ON_COMMAND(CMirelHtmlView::ID_EXPORT_EXCEL, OnExportExcel)
    ON_COMMAND(CMirelHtmlView::ID_EXPORT_EXCEL_TOOL, OnExportExcel)
    ON_COMMAND(CMirelHtmlView::ID_SIGMA_THETA, OnSigmaTheta)
    ON_MESSAGE(WM_REPORT_AUTO_EMAIL, OnAutoEmail)
    ON_MESSAGE(WM_REPORT_AUTO_FTP, OnAutoFtp)
    ON_MESSAGE(WM_REPORT_AUTO_FOLDER, OnAutoFolder)
    ON_MESSAGE(WM_REPORT_AUTO_ZARVO, OnAutoZarvo)
    ON_COMMAND(ReportIds::ID_SEND_MAIL, OnSendMail)
    ON_COMMAND(ReportIds::ID_SEND_FTP, OnSendFtp)
    ON_COMMAND(ReportIds::ID_SEND_FOLDER, OnSendFolder)
    ON_COMMAND(ReportIds::ID_SEND_ZARVO, OnSendZarvo)
END_MESSAGE_MAP()

namespace {

constexpr int kReportViewPrintWaitMs = 5 * 60 * 1000;
// A page of a local file loads in moments; one that does not is printed as
// it stands.
constexpr int kReportViewLoadWaitMs = 60 * 1000;

// Starts a print with the function that takes its answer and runs the event
// loop until the browser answers. The engine always answers; a stuck one
// must not hold the window forever, and an answer after the wait lands in
// state that outlives it.
bool WaitForPrint(const std::function<void(std::function<void(bool)>)>& start)
{
    struct Answer {
        bool done = false;
        bool ok = false;
        QPointer<QEventLoop> loop;
    };
    auto answer = std::make_shared<Answer>();
    QEventLoop loop;
    answer->loop = &loop;
    start([answer](bool ok) {
        answer->done = true;
        answer->ok = ok;
        if (answer->loop)
            answer->loop->quit();
    });
    QTimer::singleShot(kReportViewPrintWaitMs, &loop, &QEventLoop::quit);
    if (!answer->done)
        loop.exec();
    return answer->done && answer->ok;
}

// A margin in inches as the page setup stores it; the browser's default of
// 0.75 inch when it is missing or not a number.
double ReportViewMargin(HKEY key, const char* name)
{
    char buffer[64] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (key == nullptr || RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != 0)
        return 0.75;
    char* end = nullptr;
    const double value = std::strtod(buffer, &end);
    if (end == buffer || !(value >= 0.0) || value > 5.0)
        return 0.75;
    return value;
}

} // namespace

void RegisterReportView()
{
    // Chromium refuses to run its sandbox as root; a root session (a test
    // box, a container) runs it without.
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    SetReportViewClass(RUNTIME_CLASS(CMirelHtmlView));
}

CMirelReportDoc* CMirelHtmlView::GetDocument() const
{
    return dynamic_cast<CMirelReportDoc*>(CFixHtmlView::GetDocument());
}

void CMirelHtmlView::OutputToHTMLFile(LPCTSTR)
{
    // The page always goes to the document's HTML path.
    if (CMirelReportDoc* doc = GetDocument()) {
        CReportDocPageSource source(*doc);
        OutputToHTMLFile(source);
    }
}


int CMirelHtmlView::OutputToHTMLFile(CReportPageSource& source)
{
    CMirelHtmlPage page(source);
    if (page.OutputToHTMLFile() == 0)
        return 0;
    if (GetBrowser() != nullptr && GetBrowser()->Url().isLocalFile() &&
        GetBrowser()->Url().toLocalFile() == AfxToQt(source.GetHtmlPath()))
        ReloadPage();
    else
        Navigate2(source.GetHtmlPath());
    return 1;
}

void CMirelHtmlView::ReloadPage()
{
    Refresh();
}

void CMirelHtmlView::OnInitialUpdate()
{
    CFixHtmlView::OnInitialUpdate();
    if (CMirelReportDoc* doc = GetDocument())
        Navigate2(doc->GetHtmlPath());
}

void CMirelHtmlView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView)
{
    CFixHtmlView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    if (bActivate)
        GetProjectServices().ShowHelpPage("16report.mht");
}

void CMirelHtmlView::OnDataFont()
{
    CMirelReportDoc* doc = GetDocument();
    if (doc == nullptr)
        return;
    if (!ChooseReportFont(doc->GetReportFont(), this))
        return;
    Invalidate(TRUE);
    // Marked even when the same font was chosen again.
    doc->SetModifiedFlag(TRUE);
}

void CMirelHtmlView::OnRefreshReport()
{
    ReloadPage();
}

QPageLayout CMirelHtmlView::GetPrintLayout()
{
    // The page of File > Print Setup, when the user chose one.
    if (AfxGetPrintSetup().bChosen)
        return AfxGetPrintSetup().layout;
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Internet Explorer\\PageSetup", 0, KEY_READ, &key) != 0)
        key = nullptr;
    const QMarginsF margins(ReportViewMargin(key, "margin_left") * 25.4, ReportViewMargin(key, "margin_top") * 25.4,
                            ReportViewMargin(key, "margin_right") * 25.4,
                            ReportViewMargin(key, "margin_bottom") * 25.4);
    if (key != nullptr)
        RegCloseKey(key);
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

BOOL CMirelHtmlView::PrintPage(CString& message)
{
    CHtmlBrowser* browser = GetBrowser();
    if (browser == nullptr) {
        message = "The report page is not shown.";
        return FALSE;
    }
    const QPrinterInfo printerInfo = QPrinterInfo::printerInfo(AfxSetupPrinterName());
    if (printerInfo.isNull()) {
        message = "No default printer is set up.";
        return FALSE;
    }
    // A scheduled print comes right after the refresh that reloads the page.
    WaitUntilLoaded(kReportViewLoadWaitMs);
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setPageLayout(GetPrintLayout());
    const bool success =
        WaitForPrint([&](std::function<void(bool)> done) { browser->Print(&printer, std::move(done)); });
    if (!success) {
        message.Format("The report could not be printed on '%s'.", AfxFromQt(printerInfo.printerName()).GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL CMirelHtmlView::PrintPageToPdf(const CString& path)
{
    CHtmlBrowser* browser = GetBrowser();
    if (browser == nullptr)
        return FALSE;
    WaitUntilLoaded(kReportViewLoadWaitMs);
    const QPageLayout layout = GetPrintLayout();
    const bool success =
        WaitForPrint([&](std::function<void(bool)> done) { browser->PrintToPdf(AfxToQt(path), layout, std::move(done)); });
    return success ? TRUE : FALSE;
}

void CMirelHtmlView::OnFilePrint()
{
    // File > Print: the page goes to the default printer without a dialog;
    // the user who asked is told when it cannot.
    CString message;
    if (PrintPage(message))
        return;
    CString line;
    line.Format("Unable to print the report: %s", message.GetString());
    GetShellServices().MessageBox(line, MB_OK | MB_ICONEXCLAMATION);
}

void CMirelHtmlView::OnFilePrintDirect()
{
    // Posted by the report's automatic print: nobody waits at the screen,
    // so a failure goes to the log and the diagnostic output.
    CString message;
    if (PrintPage(message))
        return;
    CString line;
    line.Format("Unable to print the report: %s", message.GetString());
    GetShellServices().GetLogFile().Log(line);
    GetShellServices().GetDebugObj().DiagLine(line);
}

BOOL CMirelHtmlView::CollectDataFiles(std::vector<CString>& files, const std::vector<CString>& folders)
{
    return CMirelHtmlPage::CollectDataFiles(files, folders);
}
