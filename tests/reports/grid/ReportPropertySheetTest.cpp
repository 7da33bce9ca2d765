// The "Report Print Setup" sheet: the grid's print properties shown on its
// pages, written back on OK only, a margin that is no number or negative
// refused, and a picture of it.

#include "tests/support/ShellTest.h"

#include "platform/ui/CGXGridView.h"
#include "platform/ui/ScriptedResponder.h"
#include "reports/grid/CReportPropertySheet.h"
#include "tests/support/Screenshot.h"

namespace {

using ReportPropertySheetTest = ShellTest;

CGXProperties PrintSetupSampleProperties()
{
    CGXProperties properties;
    properties.SetMargins(0.5, 0.25, 0.75, 1.0);
    properties.SetLandscape(TRUE);
    properties.SetPrintFrame(FALSE);
    properties.SetBlackWhite(TRUE);
    properties.SetHeaderText(1, 2, "Lake report");
    properties.SetFooterText(1, 3, "Page $p of $n");
    properties.SetFooterText(10, 1, "last row");
    return properties;
}

TEST_F(ReportPropertySheetTest, OkWritesThePagesBackIntoTheProperties)
{
    CScriptedResponder responder;
    CGXProperties properties = PrintSetupSampleProperties();
    CReportPropertySheet sheet(&properties, nullptr, nullptr);
    ASSERT_EQ(sheet.GetPageCount(), 4);
    EXPECT_STREQ(sheet.m_HeaderPage.GetTabCaption(), "Header");
    EXPECT_STREQ(sheet.m_FooterPage.GetTabCaption(), "Footer");
    responder.ExpectWindow([&sheet](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_STREQ(caption, "Report Print Setup");
        CWnd& setup = sheet.m_PageSetupPage;
        CString shown;
        setup.GetDlgItemText(CReportPrintPageSetupPg::IDC_TOP, shown);
        EXPECT_EQ(atof(shown), 0.5);
        EXPECT_EQ(setup.IsDlgButtonChecked(CReportPrintPageSetupPg::IDC_LANDSCAPE), static_cast<UINT>(BST_CHECKED));
        CUserInput::Type(setup, CReportPrintPageSetupPg::IDC_LEFT, "1.5");
        CUserInput::SetCheck(setup, CReportPrintPageSetupPg::IDC_PORTRAIT, BST_CHECKED);

        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_LayoutPage));
        CWnd& layout = sheet.m_LayoutPage;
        EXPECT_EQ(layout.IsDlgButtonChecked(CReportPrintLayoutPg::IDC_BLACK_WHITE), static_cast<UINT>(BST_CHECKED));
        CUserInput::SetCheck(layout, CReportPrintLayoutPg::IDC_PRINT_FRAME, BST_CHECKED);

        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_FooterPage));
        CWnd& footer = sheet.m_FooterPage;
        footer.GetDlgItemText(CReportHeadFootPg::TextId(0, 2), shown);
        EXPECT_STREQ(shown, "Page $p of $n");
        footer.GetDlgItemText(CReportHeadFootPg::TextId(9, 0), shown);
        EXPECT_STREQ(shown, "last row");
        CUserInput::Type(footer, CReportHeadFootPg::TextId(1, 1), "Printed $d");
        CUserInput::Type(footer, CReportHeadFootPg::TextId(9, 0), "");
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    double top = 0, left = 0, bottom = 0, right = 0;
    properties.GetMargins(top, left, bottom, right);
    EXPECT_EQ(left, 1.5);
    EXPECT_EQ(top, 0.5);
    EXPECT_EQ(bottom, 0.75);
    EXPECT_EQ(right, 1.0);
    EXPECT_FALSE(properties.GetLandscape());
    EXPECT_TRUE(properties.GetPrintFrame());
    EXPECT_TRUE(properties.GetBlackWhite());
    EXPECT_STREQ(properties.GetHeaderText(1, 2), "Lake report");
    EXPECT_STREQ(properties.GetFooterText(1, 3), "Page $p of $n");
    EXPECT_STREQ(properties.GetFooterText(2, 2), "Printed $d");
    EXPECT_STREQ(properties.GetFooterText(10, 1), "");
}

TEST_F(ReportPropertySheetTest, CancelAndRefusedMarginsLeaveThePropertiesAlone)
{
    CScriptedResponder responder;
    CGXProperties properties = PrintSetupSampleProperties();
    CReportPropertySheet sheet(&properties, nullptr, nullptr);
    responder.ExpectWindow([&sheet](CWnd& window) {
        CWnd& setup = sheet.m_PageSetupPage;
        for (const char* bad : {"wide", "-0.5"}) {
            CUserInput::Type(setup, CReportPrintPageSetupPg::IDC_TOP, bad);
            CUserInput::Press(window, IDOK);
            EXPECT_TRUE(window.IsWindowVisible()) << bad << " is refused";
        }
        // Nor can the user leave the page with it.
        EXPECT_FALSE(sheet.SetActivePage(&sheet.m_HeaderPage));
        CUserInput::Type(setup, CReportPrintPageSetupPg::IDC_TOP, "2");
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_HeaderPage));
        CUserInput::Type(sheet.m_HeaderPage, CReportHeadFootPg::TextId(0, 0), "typed then cancelled");
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(responder.MessageTexts().size(), 3u);
    double top = 0, left = 0, bottom = 0, right = 0;
    properties.GetMargins(top, left, bottom, right);
    EXPECT_EQ(top, 0.5);
    EXPECT_STREQ(properties.GetHeaderText(1, 1), "");
}

TEST_F(ReportPropertySheetTest, Screenshot)
{
    CScriptedResponder responder;
    CGXProperties properties = PrintSetupSampleProperties();
    CReportPropertySheet sheet(&properties, nullptr, nullptr);
    responder.ExpectWindow([&sheet](CWnd& window) {
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "report-print-setup.png"));
        ASSERT_TRUE(sheet.SetActivePage(&sheet.m_FooterPage));
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "report-print-setup-footer.png"));
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

}  // namespace
