// The report windows driven as a user would: New Report on a project opens
// a maximized report frame with the report menu and the page written by its
// view; the report-mode command opens "Report Mode" on the report's mode;
// leaving a report for another window hides the report side bar.

#include "tests/reports/ReportWindowFixture.h"
#include "tests/support/Screenshot.h"

#include "reports/document/CReportPageWriter.h"
#include "reports/document/CReptModeDlg.h"

#include <QMdiSubWindow>

#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_writtenPages;
// The PDF files the document asked its view for, with the ask flag.
std::vector<std::pair<std::string, BOOL>> g_pdfRequests;

// The report view as the document sees it: it writes the page (here: says
// where) when asked.
class CTestReportView : public CView, public CReportPageWriter {
    DECLARE_DYNCREATE(CTestReportView)
public:
    void OnDraw(CDC*) override {}
    void OutputToHTMLFile(LPCTSTR lpszPath) override { g_writtenPages.emplace_back(lpszPath); }
    BOOL OutputToPdf(const CString& path, CMirelReportDoc& /*doc*/, BOOL bAsk) override
    {
        g_pdfRequests.emplace_back(path.GetString(), bAsk);
        return TRUE;
    }
};
IMPLEMENT_DYNCREATE(CTestReportView, CView)

// The side bar's visibility as the report asks for it.
class CRecordingReportLink : public CReportShellLink {
public:
    CRecordingReportLink() { SetReportShellLink(this); }
    ~CRecordingReportLink() override { SetReportShellLink(nullptr); }
    BOOL IsReportBarVisible() override { return bVisible; }
    void ShowReportBar(BOOL bShow) override
    {
        bVisible = bShow;
        shown.push_back(bShow);
    }
    BOOL AcceptSchedulePage(CMirelReportDoc& /*doc*/) override
    {
        ++scheduleAccepts;
        return TRUE;
    }
    BOOL bVisible = FALSE;
    std::vector<BOOL> shown;
    int scheduleAccepts = 0;
};

// A document of another kind, for a window that is not a report.
class CPlainTestDoc : public CDocument {
    DECLARE_DYNCREATE(CPlainTestDoc)
};
IMPLEMENT_DYNCREATE(CPlainTestDoc, CDocument)

constexpr UINT kOtherTemplateId = 37190;

class ReportWindowsTest : public reportwindowtest::ReportWindowFixture {
protected:
    CRuntimeClass* ReportViewClass() override { return RUNTIME_CLASS(CTestReportView); }

    void AddTemplates() override
    {
        others = new CMultiDocTemplate(ReportIds::IDR_REPORT, RUNTIME_CLASS(CPlainTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                       RUNTIME_CLASS(CTestReportView));
        app->AddDocTemplate(others);
    }

    void SetUp() override
    {
        g_writtenPages.clear();
        g_pdfRequests.clear();
        ReportWindowFixture::SetUp();
    }

    CRecordingReportLink link;
    CMultiDocTemplate* others = nullptr;
};

TEST_F(ReportWindowsTest, NewReportOpensAMaximizedReportFrame)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr) << (shell.boxes.empty() ? "" : shell.boxes.back());
    EXPECT_TRUE(doc->IsReady());
    EXPECT_EQ(responder.PendingCommonDialogs(), 0);
    auto* child = dynamic_cast<CMirelReportFrame*>(frame->MDIGetActive());
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child->GetSubWindow(), nullptr);
    EXPECT_TRUE(child->GetSubWindow()->isMaximized());
    EXPECT_EQ(doc->GetProjectPath(), ProjectPath().c_str());
    EXPECT_EQ(doc->GetHtmlPath(), CString((home.Path() + "site/Lake.Report/~tmp/NReport/Lake.Html").c_str()));
    EXPECT_EQ(g_writtenPages, (std::vector<std::string>{doc->GetHtmlPath().GetString()}));
    EXPECT_TRUE(std::filesystem::is_directory(home.Path() + "site/Lake.Report/~tmp/NReport/IMG"));
    EXPECT_EQ(link.shown, (std::vector<BOOL>{TRUE}));
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(quorix_test::SaveScreenshot(frame->m_hWnd, "report-frame.png"));
}

struct ModeCase {
    const char* name = "";
    int nStored = 0;
    int nChoose = -1;   // the radio button chosen, -1 for none
    int nButton = IDOK;
    int nShownChecked = -1;
    int nResult = 0;
};

// The dialog opens on the report's mode; OK stores the chosen one, Cancel
// nothing; a mode the dialog does not offer shows no choice.
TEST_F(ReportWindowsTest, ReportModeDialogEditsTheTimeLimitMode)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    const ModeCase cases[] = {
        {"previous to current", 2, 1, IDOK, 2, 1},
        {"cancelled", 2, 0, IDCANCEL, 2, 2},
        {"not offered, OK unchosen", 4, -1, IDOK, -1, -1},
        {"fixed to last", 0, 3, IDOK, 0, 3},
    };
    const int ids[] = {CReptModeDlg::IDC_MODE_FIXED, CReptModeDlg::IDC_MODE_CURRENT, CReptModeDlg::IDC_MODE_PREVIOUS,
                       CReptModeDlg::IDC_MODE_LAST};
    bool bShot = false;
    for (const ModeCase& c : cases) {
        SCOPED_TRACE(c.name);
        doc->GetReptProperty().SetTimeLimitMode(c.nStored);
        doc->SetModifiedFlag(FALSE);
        int nChecked = -2;
        CString caption;
        responder.ExpectWindow([&](CWnd& window) {
            window.GetWindowText(caption);
            nChecked = -1;
            for (int i = 0; i < 4; ++i) {
                if (window.IsDlgButtonChecked(ids[i]))
                    nChecked = i;
            }
            if (!bShot) {
                EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "report-mode-dialog.png"));
                bShot = true;
            }
            if (c.nChoose >= 0)
                CUserInput::Press(window, ids[c.nChoose]);
            CUserInput::Press(window, c.nButton);
        });
        Command(ReportIds::ID_REPORT_MODE);
        EXPECT_EQ(responder.PendingWindowActions(), 0);
        EXPECT_EQ(caption, "Report Mode");
        EXPECT_EQ(nChecked, c.nShownChecked);
        EXPECT_EQ(doc->GetReptProperty().GetTimeLimitMode(), c.nResult);
        EXPECT_FALSE(doc->IsModified());
    }
}

// Without a report window the command reaches nobody and opens nothing.
TEST_F(ReportWindowsTest, ReportModeNeedsAReportWindow)
{
    Command(ReportIds::ID_REPORT_MODE);
    EXPECT_EQ(responder.PendingWindowActions(), 0);
    EXPECT_TRUE(responder.MessageBoxes().empty());
}

// Moving from a report to a window that is not one hides the side bar;
// moving between reports leaves it.
TEST_F(ReportWindowsTest, LeavingReportsHidesTheReportBar)
{
    CMirelReportDoc* first = NewReport();
    ASSERT_NE(first, nullptr);
    CMirelReportDoc* second = NewReport();
    ASSERT_NE(second, nullptr);
    link.shown.clear();
    POSITION pos = first->GetFirstViewPosition();
    static_cast<CMDIChildWnd*>(first->GetNextView(pos)->GetParentFrame())->MDIActivate();
    EXPECT_TRUE(link.shown.empty());
    ASSERT_NE(others->OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(link.shown, (std::vector<BOOL>{FALSE}));
}

// Create PDF Report takes the schedule page's values and has the view write
// the PDF beside the page, named "<page>_ <seconds>.PDF", asking the user.
TEST_F(ReportWindowsTest, CreatePdfReportAsksTheViewForAFileBesideThePage)
{
    CMirelReportDoc* doc = NewReport();
    ASSERT_NE(doc, nullptr);
    const std::string folder = home.Path() + "site/Lake.Report/~tmp/NReport/";
    EXPECT_EQ(std::string(doc->GetCreatePdfPath(CTime(static_cast<__time64_t>(1776124800))).GetString()),
              folder + "Lake_ 1776124800.PDF");
    const long before = static_cast<long>(CTime::GetCurrentTime().GetTime());
    Command(ReportIds::ID_REPORT_CREATE_PDF);
    const long after = static_cast<long>(CTime::GetCurrentTime().GetTime());
    EXPECT_EQ(link.scheduleAccepts, 1);
    ASSERT_EQ(g_pdfRequests.size(), 1u);
    EXPECT_TRUE(g_pdfRequests[0].second);
    const std::string& path = g_pdfRequests[0].first;
    ASSERT_EQ(path.rfind(folder + "Lake_ ", 0), 0u) << path;
    const long stamp = std::stol(path.substr(folder.size() + 6));
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, after);
    EXPECT_EQ(path.substr(path.size() - 4), ".PDF");
}

} // namespace
