// The side bar's graph page on a report of three parameters: a change goes
// into the display properties of the selected parameter, or of every
// parameter below a selected site, and the report is regenerated once;
// fields that did not change, a scale edit while the scale is automatic and
// values the page refuses (bounds that are no finite number, trace widths
// outside 0 to 16) write nothing and regenerate nothing.

#include "tests/reports/sidebar/ReportBarTestSupport.h"
#include "tests/support/Screenshot.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "settings/CDisplayProp.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include <functional>
#include <string>

namespace {

using namespace reportbartest;
using GPage = CReportGraphStatToolBar;

class ReportGraphPageTest : public ReportBarTest {
protected:
    void SetUp() override
    {
        ReportBarTest::SetUp();
        doc = &MakeReportOnPage(CReportBar::kPageGraph);
    }

    GPage& GraphPage() { return bar->GetGraphPage(); }
    CDisplayProp& Display(int nParm) { return doc->GetDataSrc(0)->GetParmObj(nParm)->GetDisplayProp(); }
    int Pages() { return ViewOf(*doc).nPages; }

    // Selects the site (nParm -1) or a parameter in the page's tree as a
    // click does.
    void Select(int nParm)
    {
        CKiv2_SiteTreeCtrl& tree = GraphPage().GetTree();
        HTREEITEM hItem = tree.GetRootItem();
        if (nParm >= 0)
            hItem = tree.SearchTreeItem(tree.FindParmItem(doc, nParm, 0));
        ASSERT_NE(hItem, nullptr);
        tree.SelectItem(hItem);
        QCoreApplication::processEvents();
    }

    // Types into a field and moves the focus on, which commits it.
    void TypeAndLeave(int nID, const char* text)
    {
        CUserInput::Type(GraphPage(), nID, text);
        GraphPage().CommitEdit(static_cast<UINT>(nID));
    }

    void AnswerColor(COLORREF color)
    {
        responder.ExpectCommonDialog([color](CCommonDialog& dialog) {
            dynamic_cast<CColorDialog&>(dialog).SetCurrentColor(color);
            return IDOK;
        });
    }

    std::string LastBox() const
    {
        const auto& boxes = responder.MessageBoxes();
        return boxes.empty() ? "" : boxes.back().text.GetString();
    }

    reportdoctest::CTestReportDoc* doc = nullptr;
};

// Choosing a trace colour with the site selected: every parameter gets it
// (axis fonts and the display's font too) and is marked as user-chosen
// where it changed; one regeneration; the trace colour help page.
TEST_F(ReportGraphPageTest, AColourChosenForASiteGoesToEveryParameterAndRegeneratesOnce)
{
    Display(1).m_Graph.m_Color1.m_crText = 0x00FF00;
    Display(1).m_Graph.m_Color1.m_nReserved = 0;
    Select(-1);
    EXPECT_TRUE(quorix_test::SaveScreenshot(GraphPage().m_hWnd, "report-graph-page.png"));
    const int nBefore = Pages();
    AnswerColor(0x00FF00);
    CUserInput::Press(GraphPage(), GPage::IDC_TRACE_COLOR);
    EXPECT_EQ(Pages(), nBefore + 1);
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        const CDisplayProp& display = Display(p);
        EXPECT_EQ(display.m_Graph.m_Color1.m_crText, 0x00FF00u);
        EXPECT_EQ(display.m_Graph.m_Color1.m_nReserved, p == 1 ? 0 : 1);
        EXPECT_EQ(display.m_TimeAxis.m_Font.m_Colors.m_crText, 0x00FF00u);
        EXPECT_EQ(display.m_ValueAxis.m_Font.m_Colors.m_crText, 0x00FF00u);
        EXPECT_EQ(display.m_Font3.m_Colors.m_crText, 0x00FF00u);
    }
    ASSERT_FALSE(link->helpPages.empty());
    EXPECT_EQ(link->helpPages.back(), GPage::kTraceColorHelp);

    // The grid colour goes into the four words of both axes and the graph
    // font; a cancelled picker changes and regenerates nothing.
    Select(2);
    AnswerColor(0x123456);
    CUserInput::Press(GraphPage(), GPage::IDC_GRID_COLOR);
    for (int nWord : {0, 1, 3, 4}) {
        EXPECT_EQ(Display(2).m_TimeAxis.m_dwWord[nWord], 0x123456u) << nWord;
        EXPECT_EQ(Display(2).m_ValueAxis.m_dwWord[nWord], 0x123456u) << nWord;
    }
    EXPECT_EQ(Display(2).m_Graph.m_Font.m_Colors.m_crText, 0x123456u);
    EXPECT_EQ(Display(0).m_ValueAxis.m_dwWord[1], 0xCDCDCDu);
    const int nAfter = Pages();
    responder.ExpectCommonDialog([](CCommonDialog&) { return IDCANCEL; });
    CUserInput::Press(GraphPage(), GPage::IDC_BACK_COLOR);
    EXPECT_EQ(Pages(), nAfter);
}

// What a parameter shows comes from its own properties: the grid colour
// from the second Y-axis word even where the X axis holds another.
TEST_F(ReportGraphPageTest, SelectingAParameterShowsItsOwnValues)
{
    CDisplayProp& display = Display(1);
    display.m_ValueAxis.m_nScale = 0;
    display.m_ValueAxis.m_dScaleMin = -2.5;
    display.m_ValueAxis.m_dScaleMax = 40;
    display.m_ValueAxis.m_dwWord[1] = 0x00AA00;
    display.m_TimeAxis.m_dwWord[1] = 0x0000AA;
    display.m_Graph.m_nTraceWidth = 3;
    display.m_Graph.m_strText[2] = "Level";
    display.m_Graph.m_strText[1] = "m";
    Select(1);
    GPage& page = GraphPage();
    EXPECT_EQ(page.m_bAutoscale, 0);
    EXPECT_DOUBLE_EQ(page.m_dLower, -2.5);
    EXPECT_DOUBLE_EQ(page.m_dUpper, 40);
    EXPECT_EQ(page.GridColorButton().GetColor(), 0x00AA00u);
    EXPECT_EQ(page.m_nTraceWidth, 3);
    CString shown;
    page.GetDlgItemText(GPage::IDC_TITLE1, shown);
    EXPECT_EQ(shown, "Level");
    page.GetDlgItemText(GPage::IDC_YLABEL, shown);
    EXPECT_EQ(shown, "m");
    EXPECT_TRUE(page.GetDlgItem(GPage::IDC_LOWER)->IsWindowEnabled());
}

TEST_F(ReportGraphPageTest, LimitsApplyOnlyWithTheAutomaticScaleOffAndOnlyAsFiniteNumbers)
{
    Select(0);
    GPage& page = GraphPage();
    const int nStart = Pages();
    // Automatic scale: a limit typed in is kept in the page only.
    ASSERT_EQ(page.m_bAutoscale, 1);
    TypeAndLeave(GPage::IDC_LOWER, "5");
    EXPECT_EQ(Pages(), nStart);
    EXPECT_NE(Display(0).m_ValueAxis.m_dScaleMin, 5.0);

    CUserInput::SetCheck(page, GPage::IDC_AUTOSCALE, BST_UNCHECKED);
    EXPECT_EQ(Pages(), nStart + 1);
    EXPECT_EQ(Display(0).m_ValueAxis.m_nScale, 0);
    EXPECT_DOUBLE_EQ(Display(0).m_ValueAxis.m_dScaleMin, 5.0);
    TypeAndLeave(GPage::IDC_UPPER, "12.5");
    EXPECT_EQ(Pages(), nStart + 2);
    EXPECT_DOUBLE_EQ(Display(0).m_ValueAxis.m_dScaleMax, 12.5);

    struct Case {
        const char* typed;
        int nID = GPage::IDC_LOWER;
    };
    const Case refused[] = {{"nan"}, {"1e999", GPage::IDC_UPPER}, {"inf"}, {"-1e400", GPage::IDC_UPPER}, {"low"},
                            {""}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.typed);
        responder.ClearMessageBoxes();
        const int nBefore = Pages();
        TypeAndLeave(c.nID, c.typed);
        EXPECT_EQ(LastBox(), "Please enter a number.");
        EXPECT_EQ(Pages(), nBefore);
        EXPECT_DOUBLE_EQ(Display(0).m_ValueAxis.m_dScaleMin, 5.0);
        EXPECT_DOUBLE_EQ(Display(0).m_ValueAxis.m_dScaleMax, 12.5);
        CUserInput::Type(page, c.nID, c.nID == GPage::IDC_LOWER ? "5" : "12.5");
    }
}

TEST_F(ReportGraphPageTest, TraceWidthsOutsideTheRangeAndUnchangedTextsWriteNothing)
{
    Select(-1);
    struct Case {
        const char* typed;
        bool bTaken = false;
        int nStored = 0;
        const char* message = "";
    };
    const Case cases[] = {
        {"4", true, 4, ""},
        {"17", false, 4, "Please enter an integer between 0 and 16."},
        {"-1", false, 4, "Please enter an integer between 0 and 16."},
        {"wide", false, 4, "Please enter an integer."},
        {"0", true, 0, ""},
        {"0", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        responder.ClearMessageBoxes();
        const int nBefore = Pages();
        TypeAndLeave(GPage::IDC_TRACE_WIDTH, c.typed);
        EXPECT_EQ(Pages(), nBefore + (c.bTaken ? 1 : 0));
        EXPECT_EQ(LastBox(), c.message);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(Display(p).m_Graph.m_nTraceWidth, c.nStored) << p;
    }

    // Texts go in as typed, a lone "%" and a long one included; leaving a
    // field unchanged regenerates nothing.
    const std::string longText(4000, 'x');
    struct TextCase {
        int nID;
        int nString;
        std::string text;
    };
    const TextCase texts[] = {{GPage::IDC_TITLE1, 2, "%"},
                              {GPage::IDC_TITLE2, 3, longText},
                              {GPage::IDC_XLABEL, 0, "%s %d %n"},
                              {GPage::IDC_YLABEL, 1, "m\xC2\xB3/s"}};
    for (const TextCase& t : texts) {
        SCOPED_TRACE(t.nID);
        const int nBefore = Pages();
        TypeAndLeave(t.nID, t.text.c_str());
        EXPECT_EQ(Pages(), nBefore + 1);
        for (int p = 0; p < 3; ++p)
            EXPECT_EQ(std::string(Display(p).m_Graph.m_strText[t.nString].GetString()), t.text) << p;
        GraphPage().CommitEdit(static_cast<UINT>(t.nID));
        EXPECT_EQ(Pages(), nBefore + 1);
    }
}

void GraphPageTestKey(QWidget* widget, int nKey, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, nKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, Qt::NoModifier, text);
    QCoreApplication::sendEvent(widget, &release);
}

// A key typed into a watched field of the graph or the advanced page: the
// field is committed by the main frame's timer once the pause has passed,
// not before.
TEST_F(ReportGraphPageTest, TypedFieldsOfTheGraphAndAdvancedPagesCommitAfterThePause)
{
    struct Case {
        const char* name;
        int nTab = 0;
        int nID = 0;
        const char* start = "";
        int nKey = 0; // the key typed last, and its text
        const char* key = "";
        std::function<bool()> committed;
    };
    const Case cases[] = {
        {"graph title", CReportBar::kPageGraph, GPage::IDC_TITLE1, "Leve", Qt::Key_L, "l",
         [this] { return Display(0).m_Graph.m_strText[2] == "Level"; }},
        {"advanced marker text", CReportBar::kPageAdvanced, CReportAdvToolBar::IDC_MARK_TEXT1, "Floo", Qt::Key_D, "d",
         [this] { return doc->GetGraphProperty().GetMarkerText(0) == "Flood"; }},
    };
    frame->m_hWnd->activateWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetActivePage(c.nTab);
        QCoreApplication::processEvents();
        CReportItemTreePage& page = c.nTab == CReportBar::kPageGraph ? static_cast<CReportItemTreePage&>(GraphPage())
                                                                     : bar->GetAdvPage();
        HTREEITEM hFirst = page.GetTree().SearchTreeItem(page.GetTree().FindParmItem(doc, 0, 0));
        ASSERT_NE(hFirst, nullptr);
        page.GetTree().SelectItem(hFirst);
        QCoreApplication::processEvents();
        CWnd* pEdit = page.GetDlgItem(c.nID);
        ASSERT_NE(pEdit, nullptr);
        pEdit->SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), pEdit);
        CUserInput::Type(page, c.nID, c.start);
        GraphPageTestKey(pEdit->m_hWnd, c.nKey, QString::fromLatin1(c.key));
        ASSERT_TRUE(page.GetPendingEdit().IsPending());
        const DWORD dwTyped = g_reportBarTick;
        g_reportBarTick = dwTyped + 1999;
        bar->CheckPendingEdits();
        QCoreApplication::processEvents();
        EXPECT_FALSE(c.committed());
        g_reportBarTick = dwTyped + 2000;
        bar->CheckPendingEdits();
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.committed());
        EXPECT_FALSE(page.GetPendingEdit().IsPending());
    }
}

} // namespace
