// The report page setup sheet: the general page's margins and page breaks
// going in and out, a margin that is not a number refused, the pages in
// their order and no Apply button.

#include "tests/support/ShellTest.h"

#include "platform/ui/ScriptedResponder.h"
#include "tests/support/Screenshot.h"
#include "widgets/CPageSetupSht.h"

#include <QDir>
#include <QPixmap>

namespace {

using PageSetupShtTest = ShellTest;

// A page standing for the PDF page the report output hands in.
class PdfStandIn : public CPropertyPage {
public:
    PdfStandIn() : CPropertyPage(CPageSetupPg::IDD) { m_psp.pszTitle = "PDF"; }
};

TEST_F(PageSetupShtTest, GeneralPageExchangesMarginsAndBreaks)
{
    CScriptedResponder responder;
    PdfStandIn pdf;
    CPageSetupSht sheet("Page Property", nullptr, 0, &pdf);
    ASSERT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetPage(0), &sheet.m_GeneralPage);
    EXPECT_EQ(sheet.GetPage(1), &pdf);
    EXPECT_TRUE(sheet.m_psh.dwFlags & PSH_NOAPPLYNOW);

    CPageSetupPg& page = sheet.m_GeneralPage;
    EXPECT_EQ(page.m_fTop, 0.0f);
    EXPECT_EQ(page.m_bBreakAfterSummary, 0);
    page.m_fTop = 0.75f;   // 750 thousandths of an inch
    page.m_fBottom = 1.0f;
    page.m_fLeft = 0.5f;
    page.m_fRight = 0.25f;
    page.m_bBreakAfterGraph = 1;
    responder.ExpectWindow([](CWnd& window) {
        CString caption;
        window.GetWindowText(caption);
        EXPECT_STREQ(caption, "Page Property");
        CWnd* apply = window.GetDlgItem(ID_APPLY_NOW);
        EXPECT_TRUE(apply == nullptr || !apply->IsWindowVisible());
        auto& sht = static_cast<CPageSetupSht&>(window);
        CWnd& general = sht.m_GeneralPage;
        CString shown;
        general.GetDlgItemText(CPageSetupPg::IDC_TOP, shown);
        EXPECT_EQ(atof(shown), 0.75);
        EXPECT_EQ(general.IsDlgButtonChecked(CPageSetupPg::IDC_BREAK_AFTER_GRAPH), static_cast<UINT>(BST_CHECKED));

        CUserInput::Type(general, CPageSetupPg::IDC_LEFT, "one inch");
        CUserInput::Press(window, IDOK);
        EXPECT_TRUE(window.IsWindowVisible()) << "a margin that is not a number is refused";
        CUserInput::Type(general, CPageSetupPg::IDC_LEFT, "1.25");
        CUserInput::Type(general, CPageSetupPg::IDC_TOP, "0.5");
        CUserInput::SetCheck(general, CPageSetupPg::IDC_BREAK_AFTER_GRAPH, BST_UNCHECKED);
        CUserInput::SetCheck(general, CPageSetupPg::IDC_BREAK_AFTER_SUMMARY, BST_CHECKED);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(responder.MessageTexts(), (std::vector<CString>{"Please enter a number."}));
    EXPECT_FLOAT_EQ(page.m_fLeft, 1.25f);
    EXPECT_FLOAT_EQ(page.m_fTop, 0.5f);
    EXPECT_FLOAT_EQ(page.m_fBottom, 1.0f);
    EXPECT_FLOAT_EQ(page.m_fRight, 0.25f);
    EXPECT_EQ(page.m_bBreakAfterGraph, 0);
    EXPECT_EQ(page.m_bBreakAfterStatsSummary, 0);
    EXPECT_EQ(page.m_bBreakAfterSummary, 1);
}

TEST_F(PageSetupShtTest, Screenshot)
{
    CScriptedResponder responder;
    CPageSetupSht sheet("Page Property");
    EXPECT_EQ(sheet.GetPageCount(), 1) << "without a PDF page the general page stands alone";
    sheet.m_GeneralPage.m_fTop = 0.75f;
    sheet.m_GeneralPage.m_fBottom = 0.75f;
    sheet.m_GeneralPage.m_fLeft = 0.5f;
    sheet.m_GeneralPage.m_fRight = 0.5f;
    sheet.m_GeneralPage.m_bBreakAfterStatsSummary = 1;
    responder.ExpectWindow([](CWnd& window) {
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "page-setup-sheet.png"));
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

} // namespace
