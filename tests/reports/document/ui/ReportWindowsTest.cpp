// The report windows driven as a user would: New Report on a project opens
// a maximized report frame with the report menu and the page written by its
// view; the report-mode command opens "Report Mode" on the report's mode;
// leaving a report for another window hides the report side bar.

#include "tests/core/CoreTestShell.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/model/DevLibTestSupport.h"
#include "tests/platform/ui/TestApplication.h"
#include "tests/project/ProjectTestSupport.h"
#include "tests/support/Screenshot.h"

#include "platform/ui/CDocTemplate.h"
#include "platform/ui/CFrameWnd.h"
#include "platform/ui/CView.h"
#include "platform/ui/CWinApp.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/ResourceStore.h"
#include "platform/ui/ScriptedResponder.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/document/CMirelReportFrame.h"
#include "reports/document/CReportPageWriter.h"
#include "reports/document/CReptModeDlg.h"
#include "reports/document/ReportCommandIds.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_writtenPages;

// The report view as the document sees it: it writes the page (here: says
// where) when asked.
class CTestReportView : public CView, public CReportPageWriter {
    DECLARE_DYNCREATE(CTestReportView)
public:
    void OnDraw(CDC*) override {}
    void OutputToHTMLFile(LPCTSTR lpszPath) override { g_writtenPages.emplace_back(lpszPath); }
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
    BOOL bVisible = FALSE;
    std::vector<BOOL> shown;
};

// A document of another kind, for a window that is not a report.
class CPlainTestDoc : public CDocument {
    DECLARE_DYNCREATE(CPlainTestDoc)
};
IMPLEMENT_DYNCREATE(CPlainTestDoc, CDocument)

class CReportTestApp : public CWinApp {
public:
    CReportTestApp() : CWinApp("Quorix") {}
};

constexpr UINT kOtherTemplateId = 37190;

class ReportWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        g_writtenPages.clear();
        services.version = {6, 2, 17};
        std::filesystem::create_directories(home.Path() + "site");
        CQuorixDoc project;
        projecttest::AddSite(project, "North shore");
        ASSERT_TRUE(project.OnSaveDocument(ProjectPath().c_str()));

        app = std::make_unique<CReportTestApp>();
        reports = new CMultiDocTemplate(ReportIds::IDR_REPORT, RUNTIME_CLASS(CMirelReportDoc),
                                        RUNTIME_CLASS(CMirelReportFrame), RUNTIME_CLASS(CTestReportView));
        app->AddDocTemplate(reports);
        others = new CMultiDocTemplate(ReportIds::IDR_REPORT, RUNTIME_CLASS(CPlainTestDoc), RUNTIME_CLASS(CMDIChildWnd),
                                       RUNTIME_CLASS(CTestReportView));
        app->AddDocTemplate(others);
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->LoadFrame(ReportIds::IDR_REPORT));
        app->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOW);
    }

    void TearDown() override
    {
        app->CloseAllDocuments(TRUE);
        if (app->m_pMainWnd != nullptr)
            app->m_pMainWnd->DestroyWindow();
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string ProjectPath() const { return home.Path() + "site/Lake.qpr"; }

    // New Report, the project chosen in the project prompt.
    CMirelReportDoc* NewReport()
    {
        const std::string path = ProjectPath();
        responder.ExpectCommonDialog([path](CCommonDialog& dialog) {
            dynamic_cast<CFileDialog&>(dialog).SetChosenPaths({CString(path.c_str())});
            return IDOK;
        });
        return dynamic_cast<CMirelReportDoc*>(reports->OpenDocumentFile(nullptr));
    }

    LRESULT Command(UINT nID) { return frame->SendMessage(WM_COMMAND, nID, 0); }

    devlibtest::CTempProgramFolder home;
    CScopedTimeZone zone{"UTC"};
    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    projecttest::CTestProjectServices services;
    CScriptedResponder responder;
    CRecordingReportLink link;
    std::unique_ptr<CReportTestApp> app;
    CMultiDocTemplate* reports = nullptr;
    CMultiDocTemplate* others = nullptr;
    CMDIFrameWnd* frame = nullptr;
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

} // namespace
