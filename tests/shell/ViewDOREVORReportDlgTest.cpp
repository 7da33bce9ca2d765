// The DOREVOR report list: file names shown for full paths, the chosen
// report handed to the desktop by "&View" or a double click, and only
// "&Close" ending the dialog.

#include "tests/support/ShellTest.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CViewDOREVORReportDlg.h"
#include "tests/support/Screenshot.h"
#include "widgets/DesktopOpener.h"

#include <QDir>
#include <QPixmap>

#include <string>
#include <vector>

namespace {

class RecordingOpener : public CDesktopOpener {
public:
    RecordingOpener() { SetDesktopOpener(this); }
    ~RecordingOpener() override { SetDesktopOpener(nullptr); }
    bool Open(const QUrl& url) override
    {
        opened.push_back(url.toLocalFile().toStdString());
        return true;
    }
    std::vector<std::string> opened;
};

using ViewDOREVORReportDlgTest = ShellTest;

CListBox& ReportList(CWnd& window)
{
    return *static_cast<CListBox*>(window.GetDlgItem(CViewDOREVORReportDlg::IDC_REPORT_LIST));
}

void DoubleClickList(CWnd& window)
{
    window.SendMessage(WM_COMMAND, MAKEWPARAM(CViewDOREVORReportDlg::IDC_REPORT_LIST, LBN_DBLCLK),
                       reinterpret_cast<LPARAM>(ReportList(window).m_hWnd));
}

TEST_F(ViewDOREVORReportDlgTest, ListsFileNamesAndOpensTheChosenReport)
{
    RecordingOpener opener;
    CScriptedResponder responder;
    CViewDOREVORReportDlg dlg;
    dlg.m_ReportPaths.Add("/data/lake.Data/a.rql_sum");
    dlg.m_ReportPaths.Add("/data/lake.Data/b.rql_sum");
    responder.ExpectWindow([](CWnd& window) {
        CListBox& list = ReportList(window);
        ASSERT_EQ(list.GetCount(), 2);
        CString text;
        list.GetText(0, text);
        EXPECT_STREQ(text, "a.rql_sum");
        list.GetText(1, text);
        EXPECT_STREQ(text, "b.rql_sum");
        EXPECT_EQ(list.GetCurSel(), 0);

        CUserInput::Choose(window, CViewDOREVORReportDlg::IDC_REPORT_LIST, 1);
        CUserInput::Press(window, CViewDOREVORReportDlg::IDC_VIEW);
        CUserInput::Choose(window, CViewDOREVORReportDlg::IDC_REPORT_LIST, 0);
        DoubleClickList(window);
        CUserInput::Press(window, CViewDOREVORReportDlg::IDC_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"/data/lake.Data/b.rql_sum", "/data/lake.Data/a.rql_sum"}));
}

TEST_F(ViewDOREVORReportDlgTest, OnlyCloseEndsItAndAnEmptyListOpensNothing)
{
    RecordingOpener opener;
    CScriptedResponder responder;
    CViewDOREVORReportDlg dlg;
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_EQ(ReportList(window).GetCount(), 0);
        CUserInput::Press(window, CViewDOREVORReportDlg::IDC_VIEW);
        CUserInput::PressEnter(window);
        CUserInput::PressEscape(window);
        CUserInput::CloseWindow(window);
        EXPECT_TRUE(window.IsWindowVisible());
        CUserInput::Press(window, CViewDOREVORReportDlg::IDC_CLOSE);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(opener.opened.empty());
}

TEST_F(ViewDOREVORReportDlgTest, Screenshot)
{
    CViewDOREVORReportDlg dlg;
    for (const char* name : {"20261201_0600.rql_sum", "20261201_1200.rql_sum", "20261201_1800.rql_sum"})
        dlg.m_ReportPaths.Add(CString("/data/lake.Data/") + name);
    ASSERT_TRUE(dlg.Create(CViewDOREVORReportDlg::IDD));
    dlg.ShowWindow(SW_SHOW);
    EXPECT_TRUE(quorix_test::SaveScreenshot(dlg.m_hWnd, "view-dorevor-report.png"));
    dlg.DestroyWindow();
}

} // namespace
