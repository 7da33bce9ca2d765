// The side bar's advanced page on a report of three parameters: statistics,
// precision and value filters reach the report's setting groups for the
// selection (a whole site at once, taken and reloaded once); bound edits
// outside their mode, unchanged fields and bounds that are no finite number
// regenerate nothing; the graph markers are committed with any field, and
// the ones the page does not show survive every change.

#include "tests/reports/sidebar/ReportBarTestSupport.h"
#include "tests/support/Screenshot.h"

#include "graphics/charts/ui/CGraphMarkerDlg.h"

#include <string>

namespace {

using namespace reportbartest;
using APage = CReportAdvToolBar;

class ReportAdvancedPageTest : public ReportBarTest {
protected:
    void SetUp() override
    {
        ReportBarTest::SetUp();
        doc = &MakeReportOnPage(CReportBar::kPageAdvanced);
    }

    APage& AdvPage() { return bar->GetAdvPage(); }
    int Pages() { return ViewOf(*doc).nPages; }
    const CReptParmSetting& Setting(int nParm) { return *doc->GetSettingGroups().at(0)->GetAt(nParm); }

    void Select(int nParm)
    {
        CKiv2_SiteTreeCtrl& tree = AdvPage().GetTree();
        HTREEITEM hItem = tree.GetRootItem();
        if (nParm >= 0)
            hItem = tree.SearchTreeItem(tree.FindParmItem(doc, nParm, 0));
        ASSERT_NE(hItem, nullptr);
        tree.SelectItem(hItem);
        QCoreApplication::processEvents();
    }

    void TypeAndLeave(int nID, const char* text)
    {
        CUserInput::Type(AdvPage(), nID, text);
        AdvPage().CommitEdit(static_cast<UINT>(nID));
    }

    std::string LastBox() const
    {
        const auto& boxes = responder.MessageBoxes();
        return boxes.empty() ? "" : boxes.back().text.GetString();
    }

    reportdoctest::CTestReportDoc* doc = nullptr;
};

TEST_F(ReportAdvancedPageTest, AStatisticCheckedForASiteReachesEveryParameterWithOneReload)
{
    Select(-1);
    EXPECT_TRUE(quorix_test::SaveScreenshot(AdvPage().m_hWnd, "report-advanced-page.png"));
    struct Case {
        int nID;
        int nKind;
    };
    const Case cases[] = {{APage::IDC_SUM, CReptStatOpt::kStatSum},   {APage::IDC_AVG, CReptStatOpt::kStatAvg},
                          {APage::IDC_MIN, CReptStatOpt::kStatMin},   {APage::IDC_MAX, CReptStatOpt::kStatMax},
                          {APage::IDC_STD, CReptStatOpt::kStatStd},   {APage::IDC_SAMPLES, CReptStatOpt::kStatSamples}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nKind);
        const int nShown = static_cast<int>(AdvPage().IsDlgButtonChecked(c.nID));
        for (int nCheck : {nShown == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, nShown}) {
            const int nBefore = Pages();
            CUserInput::SetCheck(AdvPage(), c.nID, nCheck);
            EXPECT_EQ(Pages(), nBefore + 1);
            for (int p = 0; p < 3; ++p) {
                EXPECT_EQ(Setting(p).GetStatOpt().GetFlag(c.nKind), nCheck == BST_CHECKED ? 1 : 0) << p;
                // The report's items are rebuilt from the new settings.
                EXPECT_EQ(doc->GetItem(p)->GetStatOpt().GetFlag(c.nKind), nCheck == BST_CHECKED ? 1 : 0) << p;
            }
        }
    }
    // One parameter selected: only it changes.
    Select(2);
    CUserInput::Choose(AdvPage(), APage::IDC_PRECISION, 3);
    EXPECT_EQ(Setting(2).GetPrecision(), 3);
    EXPECT_EQ(Setting(0).GetPrecision(), Setting(1).GetPrecision());
    EXPECT_NE(Setting(0).GetPrecision(), 3);
}

TEST_F(ReportAdvancedPageTest, ValueFiltersKeepTheirBoundsAndOnlyTheirOwnEditsRegenerate)
{
    Select(0);
    APage& page = AdvPage();
    CUserInput::Type(page, APage::IDC_BELOW_BOUND, "5");
    CUserInput::SetCheck(page, APage::IDC_FILTER_BELOW, BST_CHECKED);
    EXPECT_EQ(Setting(0).GetFilterType(), CReptProperty::kFilterBelow);
    EXPECT_DOUBLE_EQ(Setting(0).GetUpperBound(), 5.0);
    EXPECT_TRUE(page.GetDlgItem(APage::IDC_BELOW_BOUND)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(APage::IDC_ABOVE_BOUND)->IsWindowEnabled());

    // The X >= bound edited while the mode is X <=: nothing.
    int nBefore = Pages();
    TypeAndLeave(APage::IDC_ABOVE_BOUND, "2");
    EXPECT_EQ(Pages(), nBefore);

    // Switching to X >= keeps the upper bound of X <= in the record.
    CUserInput::SetCheck(page, APage::IDC_FILTER_ABOVE, BST_CHECKED);
    EXPECT_EQ(Setting(0).GetFilterType(), CReptProperty::kFilterAbove);
    EXPECT_DOUBLE_EQ(Setting(0).GetLowerBound(), 2.0);
    EXPECT_DOUBLE_EQ(Setting(0).GetUpperBound(), 5.0);

    CUserInput::SetCheck(page, APage::IDC_FILTER_BETWEEN, BST_CHECKED);
    TypeAndLeave(APage::IDC_LOWER, "-1.5");
    TypeAndLeave(APage::IDC_UPPER, "9");
    EXPECT_EQ(Setting(0).GetFilterType(), CReptProperty::kFilterBetween);
    EXPECT_DOUBLE_EQ(Setting(0).GetLowerBound(), -1.5);
    EXPECT_DOUBLE_EQ(Setting(0).GetUpperBound(), 9.0);
    nBefore = Pages();
    TypeAndLeave(APage::IDC_UPPER, "9.0");
    EXPECT_EQ(Pages(), nBefore);

    for (const char* typed : {"nan", "1e999", "inf", "nine", ""}) {
        SCOPED_TRACE(typed);
        responder.ClearMessageBoxes();
        nBefore = Pages();
        TypeAndLeave(APage::IDC_UPPER, typed);
        EXPECT_EQ(LastBox(), "Please enter a number.");
        EXPECT_EQ(Pages(), nBefore);
        EXPECT_DOUBLE_EQ(Setting(0).GetUpperBound(), 9.0);
        CUserInput::Type(page, APage::IDC_UPPER, "9");
    }
    CUserInput::SetCheck(page, APage::IDC_FILTER_ALL, BST_CHECKED);
    EXPECT_EQ(Setting(0).GetFilterType(), CReptProperty::kFilterAll);
    EXPECT_EQ(Setting(1).GetFilterType(), CReptProperty::kFilterAll);
}

TEST_F(ReportAdvancedPageTest, MarkersAreCommittedWithTheirTextsAndTheHiddenOnesSurvive)
{
    CGraphProperty& graph = doc->GetGraphProperty();
    const CTime sixth(2024, 6, 1, 8, 30, 0);
    graph.SetMarkerTime(5, sixth);
    graph.SetMarkerText(5, "Sixth");
    graph.SetMarkerTime(1, CTime(2024, 5, 1, 9, 0, 0));
    doc->UpdateReportBar();
    APage& page = AdvPage();

    // A new time for marker 2 with its text left alone is still taken.
    const CTime moved(2024, 5, 2, 14, 0, 0);
    page.MarkerPicker(1).SetTime(&moved);
    int nBefore = Pages();
    page.CommitEdit(APage::IDC_MARK_TEXT1 + 1);
    EXPECT_EQ(Pages(), nBefore + 1);
    EXPECT_EQ(graph.GetMarkerTime(1), moved);

    // Texts as typed, any characters; the help page after the first row.
    for (const std::string& text : {std::string("%"), std::string(3000, 'm'), std::string("%d%s%n")}) {
        TypeAndLeave(APage::IDC_MARK_TEXT1, text.c_str());
        EXPECT_EQ(std::string(graph.GetMarkerText(0).GetString()), text);
    }
    ASSERT_FALSE(link->helpPages.empty());
    EXPECT_EQ(link->helpPages.back(), APage::kMarkTextHelp);
    nBefore = Pages();
    page.CommitEdit(APage::IDC_MARK_TEXT1);
    EXPECT_EQ(Pages(), nBefore);

    // "More..." cancelled changes nothing; ended with OK it takes the
    // changed markers and shows the first three.
    responder.ExpectWindow([](CWnd& window) { CUserInput::Press(window, CGraphMarkerDlg::IDC_MARKER_CANCEL); });
    nBefore = Pages();
    CUserInput::Press(page, APage::IDC_MORE);
    EXPECT_EQ(Pages(), nBefore);
    const CTime third(2024, 7, 4, 12, 0, 0);
    responder.ExpectWindow([&](CWnd& window) {
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "report-advanced-markers.png"));
        CUserInput::Type(window, static_cast<int>(CGraphMarkerDlg::kTextIds[7]), "Eighth");
        auto& dialog = dynamic_cast<CGraphMarkerDlg&>(window);
        dialog.m_Picker[2].SetTime(&third);
        CUserInput::Press(window, CGraphMarkerDlg::IDC_MARKER_OK);
    });
    CUserInput::Press(page, APage::IDC_MORE);
    EXPECT_EQ(Pages(), nBefore + 1);
    EXPECT_EQ(graph.GetMarkerText(7), "Eighth");
    EXPECT_EQ(graph.GetMarkerTime(2), third);
    CTime shown;
    ASSERT_EQ(page.MarkerPicker(2).GetTime(shown), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(shown, third);
    // Marker 6 went through every change untouched.
    CUserInput::SetCheck(page, APage::IDC_SUM, BST_CHECKED);
    EXPECT_EQ(graph.GetMarkerTime(5), sixth);
    EXPECT_EQ(graph.GetMarkerText(5), "Sixth");
}

} // namespace
