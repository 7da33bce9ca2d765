// The PDF page of the page setup sheet: its fields going in and out, the
// custom size fields enabled only with "Custom...", Cancel leaving the
// fields alone, and the mapping to and from the report's page properties.

#include "tests/support/ShellTest.h"

#include "platform/ui/CComboBox.h"
#include "platform/ui/ScriptedResponder.h"
#include "reports/model/CPDFReptProp.h"
#include "reports/output/CPDFPageSetupPg.h"
#include "tests/support/Screenshot.h"
#include "widgets/CPageSetupSht.h"

namespace {

using PdfPageSetupPgTest = ShellTest;

CString TextOf(CWnd& page, int nID)
{
    CString text;
    page.GetDlgItemText(nID, text);
    return text;
}

bool Enabled(CWnd& page, int nID)
{
    CWnd* control = page.GetDlgItem(nID);
    return control != nullptr && control->IsWindowEnabled();
}

TEST_F(PdfPageSetupPgTest, StartsEmptyAndHasTheFormsControls)
{
    CPDFPageSetupPg page;
    EXPECT_EQ(page.m_nOrientation, -1);
    EXPECT_EQ(page.m_nYScaleOrientation, -1);
    EXPECT_EQ(page.m_nPaperSize, -1);
    EXPECT_EQ(page.m_fWidth, 0.0f);
    EXPECT_EQ(page.m_fHeight, 0.0f);
    EXPECT_EQ(page.m_nFontSize, 0);
    EXPECT_EQ(page.m_nScale, 0);

    CScriptedResponder responder;
    page.m_nPaperSize = CPDFPageSetupPg::kPaperLetter;
    page.m_nOrientation = 0;
    page.m_nYScaleOrientation = 0;
    page.m_fWidth = 8.5f;
    page.m_fHeight = 11.0f;
    page.m_nFontSize = 12;
    page.m_nScale = 100;
    CPageSetupSht sheet("Page Property", nullptr, 1, &page);
    responder.ExpectWindow([&page](CWnd& window) {
        CComboBox* sizes = static_cast<CComboBox*>(page.GetDlgItem(CPDFPageSetupPg::IDC_PAPER_SIZE));
        ASSERT_NE(sizes, nullptr);
        const char* const expected[] = {"Letter (8.5x11\")", "Legal (8.5x14\")", "Oversize (11x17\")", "Custom..."};
        ASSERT_EQ(sizes->GetCount(), 4);
        for (int k = 0; k < 4; ++k) {
            CString item;
            sizes->GetLBText(k, item);
            EXPECT_STREQ(item, expected[k]);
        }
        CWnd* fontSize = page.GetDlgItem(CPDFPageSetupPg::IDC_FONT_SIZE);
        ASSERT_NE(fontSize, nullptr);
        EXPECT_FALSE(fontSize->IsWindowVisible()) << "the font size is kept but not shown";
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "pdf-page-setup.png"));
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

// Custom enables width and height; choosing Letter disables them again
// without clearing them, and the values typed meanwhile survive.
TEST_F(PdfPageSetupPgTest, CustomSizeFieldsFollowThePaperChoice)
{
    CScriptedResponder responder;
    CPDFPageSetupPg page;
    page.m_nOrientation = 1;
    page.m_nYScaleOrientation = 1;
    page.m_nPaperSize = CPDFPageSetupPg::kPaperCustom;
    page.m_fWidth = 6.5f;
    page.m_fHeight = 9.25f;
    page.m_nFontSize = 12;
    page.m_nScale = 90;
    CPageSetupSht sheet("Page Property", nullptr, 1, &page);
    responder.ExpectWindow([&page](CWnd& window) {
        EXPECT_TRUE(Enabled(page, CPDFPageSetupPg::IDC_WIDTH));
        EXPECT_TRUE(Enabled(page, CPDFPageSetupPg::IDC_HEIGHT));
        EXPECT_EQ(atof(TextOf(page, CPDFPageSetupPg::IDC_WIDTH)), 6.5);
        EXPECT_EQ(page.IsDlgButtonChecked(CPDFPageSetupPg::IDC_LANDSCAPE), static_cast<UINT>(BST_CHECKED));
        EXPECT_EQ(page.IsDlgButtonChecked(CPDFPageSetupPg::IDC_Y_VERTICAL), static_cast<UINT>(BST_CHECKED));

        CUserInput::Type(page, CPDFPageSetupPg::IDC_SCALE, "75");
        CUserInput::Choose(page, CPDFPageSetupPg::IDC_PAPER_SIZE, CPDFPageSetupPg::kPaperLetter);
        EXPECT_FALSE(Enabled(page, CPDFPageSetupPg::IDC_WIDTH));
        EXPECT_FALSE(Enabled(page, CPDFPageSetupPg::IDC_HEIGHT));
        EXPECT_EQ(atof(TextOf(page, CPDFPageSetupPg::IDC_WIDTH)), 6.5) << "not cleared";
        EXPECT_EQ(atof(TextOf(page, CPDFPageSetupPg::IDC_HEIGHT)), 9.25);
        EXPECT_STREQ(TextOf(page, CPDFPageSetupPg::IDC_SCALE), "75") << "typed text survives the refresh";

        CUserInput::Choose(page, CPDFPageSetupPg::IDC_PAPER_SIZE, CPDFPageSetupPg::kPaperCustom);
        EXPECT_TRUE(Enabled(page, CPDFPageSetupPg::IDC_WIDTH));
        CUserInput::Type(page, CPDFPageSetupPg::IDC_HEIGHT, "13.5");
        CUserInput::Choose(page, CPDFPageSetupPg::IDC_PAPER_SIZE, CPDFPageSetupPg::kPaperLegal);
        CUserInput::SetCheck(page, CPDFPageSetupPg::IDC_PORTRAIT, BST_CHECKED);
        CUserInput::SetCheck(page, CPDFPageSetupPg::IDC_Y_HORIZONTAL, BST_CHECKED);
        CUserInput::Press(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(page.m_nPaperSize, CPDFPageSetupPg::kPaperLegal);
    EXPECT_EQ(page.m_nOrientation, 0);
    EXPECT_EQ(page.m_nYScaleOrientation, CPDFPageSetupPg::kYHorizontal);
    EXPECT_FLOAT_EQ(page.m_fWidth, 6.5f);
    EXPECT_FLOAT_EQ(page.m_fHeight, 13.5f);
    EXPECT_EQ(page.m_nScale, 75);
    EXPECT_EQ(page.m_nFontSize, 12);
}

TEST_F(PdfPageSetupPgTest, CancelLeavesTheFieldsAsTheyWere)
{
    CScriptedResponder responder;
    CPDFPageSetupPg page;
    page.m_nOrientation = 0;
    page.m_nYScaleOrientation = 0;
    page.m_nPaperSize = CPDFPageSetupPg::kPaperOversize;
    page.m_fWidth = 8.5f;
    page.m_fHeight = 11.0f;
    page.m_nScale = 100;
    CPageSetupSht sheet("Page Property", nullptr, 1, &page);
    responder.ExpectWindow([&page](CWnd& window) {
        EXPECT_FALSE(Enabled(page, CPDFPageSetupPg::IDC_WIDTH));
        CUserInput::Choose(page, CPDFPageSetupPg::IDC_PAPER_SIZE, CPDFPageSetupPg::kPaperCustom);
        CUserInput::Type(page, CPDFPageSetupPg::IDC_WIDTH, "4");
        CUserInput::Type(page, CPDFPageSetupPg::IDC_SCALE, "50");
        CUserInput::SetCheck(page, CPDFPageSetupPg::IDC_LANDSCAPE, BST_CHECKED);
        CUserInput::Press(window, IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(page.m_nOrientation, 0);
    EXPECT_FLOAT_EQ(page.m_fWidth, 8.5f);
    EXPECT_EQ(page.m_nScale, 100);
    // The selection change itself read the page, as the form does; Cancel
    // tells the owner to keep its own values.
}

TEST_F(PdfPageSetupPgTest, PagePropertiesMapToTheFormsUnits)
{
    struct Case {
        int nPaper;
        int nOrientation;
        int nYStored;
        int nYRadio;
        int nCustomWidth;
        int nCustomHeight;
        int nFontTenths;
        int nScale;
    };
    const Case cases[] = {
        {CPDFReptProp::kPaperLetter, CPDFReptProp::kPortrait, CPDFReptProp::kYScaleHorizontal,
         CPDFPageSetupPg::kYHorizontal, 8500, 11000, 120, 100},
        {CPDFReptProp::kPaperCustom, CPDFReptProp::kLandscape, CPDFReptProp::kYScaleVertical,
         CPDFPageSetupPg::kYVertical, 5250, 7125, 90, 85},
    };
    for (const Case& c : cases) {
        CPDFReptProp prop;
        prop.SetPaperSize(c.nPaper);
        prop.SetOrientation(c.nOrientation);
        prop.SetYScaleOrientation(c.nYStored);
        prop.SetCustomSize(c.nCustomWidth, c.nCustomHeight);
        prop.SetFontSize(c.nFontTenths);
        prop.SetScale(c.nScale);
        CPDFPageSetupPg page;
        page.LoadFrom(prop);
        EXPECT_EQ(page.m_nPaperSize, c.nPaper);
        EXPECT_EQ(page.m_nOrientation, c.nOrientation);
        EXPECT_EQ(page.m_nYScaleOrientation, c.nYRadio);
        EXPECT_FLOAT_EQ(page.m_fWidth, c.nCustomWidth / 1000.0f);
        EXPECT_FLOAT_EQ(page.m_fHeight, c.nCustomHeight / 1000.0f);
        EXPECT_EQ(page.m_nFontSize, c.nFontTenths / 10);
        EXPECT_EQ(page.m_nScale, c.nScale);

        CPDFReptProp back;
        page.StoreTo(back);
        EXPECT_EQ(back, prop);
    }
}

}  // namespace
