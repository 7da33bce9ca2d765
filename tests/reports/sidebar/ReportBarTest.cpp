// The report side bar: its four icon tabs and their help pages, its sizes,
// attaching a report (the report's own settings and statistics shown), the
// main page's commits into the report and the values it refuses, the time
// limit, the site tree's checks, the summary dialog, which report the bar
// edits after switching and closing reports, and the typed-edit commit.

#include "tests/reports/sidebar/ReportBarTestSupport.h"
#include "tests/support/Screenshot.h"

#include "reports/model/CSummaryProperty.h"
#include "reports/sidebar/CReptSummary.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QTabWidget>

#include <functional>

namespace {

using namespace reportbartest;

CString ControlText(CWnd& window, int nID)
{
    CString text;
    window.GetDlgItemText(nID, text);
    return text;
}

BOOL IsControlShown(CWnd& window, int nID)
{
    CWnd* pWnd = window.GetDlgItem(nID);
    return pWnd != nullptr && pWnd->m_hWnd != nullptr && !pWnd->m_hWnd->isHidden();
}

void CommitField(CReportToolbar& page, int nID, const char* text)
{
    CUserInput::Type(page, nID, text);
    page.SendMessage(CReportToolEx::kMsgCommitEdit, static_cast<WPARAM>(nID));
}

TEST_F(ReportBarTest, FourIconTabsEachWithItsHelpPage)
{
    MakeReport();
    CMyOX3DTabViewContainer& tabs = bar->GetContainer();
    ASSERT_EQ(tabs.GetPageCount(), 4);
    const int images[] = {0, 2, 1, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tabs.GetPage(i), bar->GetPages()[static_cast<size_t>(i)]);
        EXPECT_EQ(tabs.GetPageImage(i), images[i]);
        EXPECT_EQ(tabs.GetPageTitle(i), "");
    }
    EXPECT_TRUE(quorix_test::SaveScreenshot(bar->m_hWnd, "report-tool-bar.png"));
    EXPECT_TRUE(quorix_test::SaveScreenshot(bar->GetMainPage().m_hWnd, "report-tool-main-page.png"));

    struct TabCase {
        int nPage = 0;
        const char* help = nullptr;
    };
    const TabCase cases[] = {
        {CReportBar::kPageGraph, CMyOX3DTabViewContainer::kGraphHelpPage},
        {CReportBar::kPageMain, nullptr},
        {CReportBar::kPageAdvanced, CMyOX3DTabViewContainer::kAdvancedHelpPage},
        {CReportBar::kPageSchedule, nullptr},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.nPage);
        link->helpPages.clear();
        bar->SetActivePage(c.nPage);
        EXPECT_EQ(bar->GetActivePage(), c.nPage);
        EXPECT_EQ(link->helpPages, c.help != nullptr ? std::vector<std::string>{c.help} : std::vector<std::string>{});
    }
    // A click on a tab shows the same help page.
    link->helpPages.clear();
    tabs.m_hWnd->findChild<QTabWidget*>("pages")->setCurrentIndex(CReportBar::kPageAdvanced);
    EXPECT_EQ(link->helpPages, std::vector<std::string>{CMyOX3DTabViewContainer::kAdvancedHelpPage});
}

TEST_F(ReportBarTest, ResizingTheFloatingBarAlsoChangesTheDockedSize)
{
    CReportToolbar& page = bar->GetMainPage();
    const CSize start = page.m_sizeDefault;
    ASSERT_GT(start.cx, 0);
    EXPECT_TRUE(page.GetChangeDockedSize());
    struct LayoutCase {
        DWORD dwMode = 0;
        int nLength = 0;
        CSize expected;
    };
    const LayoutCase cases[] = {
        {LM_VERTDOCK, 0, start},
        {LM_VERTDOCK | LM_STRETCH, 0, CSize(start.cx, 32767)},
        {LM_HORZDOCK | LM_HORZ | LM_STRETCH, 0, CSize(32767, start.cy)},
        {LM_LENGTHY, 400, CSize(start.cx, 400)},
        {LM_HORZ, 300, CSize(300, 400)},
        {LM_MRUWIDTH, 0, CSize(300, 400)},
        {LM_VERTDOCK, 0, CSize(300, 400)},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.dwMode);
        EXPECT_EQ(page.CalcDynamicLayout(c.nLength, c.dwMode), c.expected);
    }
}

// Opening the report tools on a report shows its own settings; its stored
// statistics choice, Sum included, stays the report's.
TEST_F(ReportBarTest, AttachingShowsTheReportsSettingsAndKeepsItsStatistics)
{
    CMirelReportDoc& doc = MakeReport();
    CReportMainPageValues values;
    values.nResolution = CMirelReportDoc::kResDay;
    values.nTracesPerGraph = 3;
    values.bIncludeStat = TRUE;
    for (int nStat = 0; nStat < CReptStatOpt::kNumStat; ++nStat)
        values.statOpt.SetFlag(nStat, 0);
    values.statOpt.SetFlag(CReptStatOpt::kStatAvg, 1);
    values.statOpt.SetFlag(CReptStatOpt::kStatSum, 1);
    values.checked = {0x0000, 0x0002};
    ASSERT_TRUE(doc.SetVars(values));

    doc.OnReportTools();

    CReportToolbar& page = bar->GetMainPage();
    EXPECT_EQ(page.GetReportDoc(), &doc);
    EXPECT_EQ(doc.GetStatOpt().GetFlag(CReptStatOpt::kStatSum), 1);
    EXPECT_EQ(doc.GetStatOpt().GetFlag(CReptStatOpt::kStatAvg), 1);
    EXPECT_TRUE(page.GetStatCombo().GetCheck(0));  // Avg
    EXPECT_FALSE(page.GetStatCombo().GetCheck(1)); // Max
    EXPECT_TRUE(page.GetStatCombo().GetCheck(5));  // Sum
    EXPECT_EQ(ControlText(page, CReportToolbar::IDC_TRACES), "3");
    EXPECT_EQ(page.IsDlgButtonChecked(CReportToolbar::IDC_INCLUDE_STAT), static_cast<UINT>(BST_CHECKED));
    EXPECT_FALSE(IsControlShown(page, CReportToolbar::IDC_INTERVAL));
    const BOOL checks[] = {TRUE, FALSE, TRUE};
    for (int nParm = 0; nParm < 3; ++nParm) {
        HTREEITEM hItem = MainTreeItemOf(nParm);
        ASSERT_NE(hItem, nullptr);
        EXPECT_EQ(page.GetTree().GetCheck(hItem), checks[nParm]) << nParm;
    }
    EXPECT_EQ(doc.GetItemCount(), 2);
}

struct PageEditCase {
    const char* what = "";
    std::function<void(ReportBarTest&, CReportToolbar&)> edit;
    std::function<bool(CMirelReportDoc&)> took;
    int nPages = 1;
};

TEST_F(ReportBarTest, EachCommittedControlIsWrittenIntoTheReportAndRegeneratesIt)
{
    const PageEditCase cases[] = {
        {"Summary", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_SUMMARY, BST_CHECKED);
         },
         [](CMirelReportDoc& doc) { return doc.GetReptProperty().GetIncludeSummary() != FALSE; }},
        {"Data", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_DATA, BST_CHECKED);
         },
         [](CMirelReportDoc& doc) { return doc.GetReptProperty().GetIncludeData() != FALSE; }},
        {"Disjoint graph", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::SetCheck(page, CReportToolbar::IDC_DISJOINT, BST_CHECKED);
         },
         [](CMirelReportDoc& doc) { return doc.GetGraphProperty().GetDisjointGraph() != FALSE; }},
        {"Combine Y-axis", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::SetCheck(page, CReportToolbar::IDC_COMBINE_YAXIS, BST_CHECKED);
         },
         [](CMirelReportDoc& doc) { return doc.GetGraphProperty().GetCombineYAxis() != FALSE; }},
        {"Sum and Std statistics", [](ReportBarTest&, CReportToolbar& page) {
             ChooseStatistics(page, {4, 5});
         },
         [](CMirelReportDoc& doc) {
             return doc.GetStatOpt().GetFlag(CReptStatOpt::kStatSum) == 1 &&
                    doc.GetStatOpt().GetFlag(CReptStatOpt::kStatStd) == 1 &&
                    doc.GetStatOpt().GetFlag(CReptStatOpt::kStatAvg) == 0;
         }},
        {"resolution None", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::Choose(page, CReportToolbar::IDC_RESOLUTION, CMirelReportDoc::kResNone);
         },
         [](CMirelReportDoc& doc) { return doc.GetResolution() == CMirelReportDoc::kResNone && doc.GetStatMode() == 0; }},
        {"UserDefined waits for its minutes", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::Choose(page, CReportToolbar::IDC_RESOLUTION, CMirelReportDoc::kResUserDefined);
             EXPECT_TRUE(IsControlShown(page, CReportToolbar::IDC_INTERVAL));
         },
         [](CMirelReportDoc& doc) { return doc.GetResolution() != CMirelReportDoc::kResUserDefined; }, 0},
        {"UserDefined 90 minutes", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::Choose(page, CReportToolbar::IDC_RESOLUTION, CMirelReportDoc::kResUserDefined);
             CommitField(page, CReportToolbar::IDC_INTERVAL, "90");
         },
         [](CMirelReportDoc& doc) {
             return doc.GetResolution() == CMirelReportDoc::kResUserDefined && doc.GetCustomInterval() == 5400;
         }},
        {"UserDefined 1500 minutes", [](ReportBarTest&, CReportToolbar& page) {
             CUserInput::Choose(page, CReportToolbar::IDC_RESOLUTION, CMirelReportDoc::kResUserDefined);
             CommitField(page, CReportToolbar::IDC_INTERVAL, "1500");
         },
         [](CMirelReportDoc& doc) { return doc.GetCustomInterval() == 90000; }},
        {"two traces per graph", [](ReportBarTest& test, CReportToolbar& page) {
             CommitField(page, CReportToolbar::IDC_TRACES, "2");
             EXPECT_EQ(test.link->helpPages.back(), CReportToolbar::kTracesHelpPage);
         },
         [](CMirelReportDoc& doc) { return doc.GetGraphProperty().GetTracesPerGraph() == 2; }},
        {"the same traces again", [](ReportBarTest&, CReportToolbar& page) {
             CommitField(page, CReportToolbar::IDC_TRACES, "1");
         },
         [](CMirelReportDoc& doc) { return doc.GetGraphProperty().GetTracesPerGraph() == 1; }, 0},
    };
    for (const PageEditCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMirelReportDoc& doc = MakeReport();
        CReportToolbar& page = bar->GetMainPage();
        ASSERT_EQ(page.GetReportDoc(), &doc);
        const int nBefore = ViewOf(doc).nPages;
        c.edit(*this, page);
        EXPECT_TRUE(c.took(doc));
        EXPECT_EQ(ViewOf(doc).nPages - nBefore, c.nPages);
        EXPECT_TRUE(responder.MessageTexts().empty());
    }
}

struct BadFieldCase {
    int nID = 0;
    const char* text = "";
    const char* message = "";
};

TEST_F(ReportBarTest, BadTypedValuesAreRefusedWithAMessageAndTheReportKeepsItsOwn)
{
    const char* const kTracesRange = "Please enter an integer between 1 and 12.";
    const BadFieldCase cases[] = {
        {CReportToolbar::IDC_TRACES, "0", kTracesRange},
        {CReportToolbar::IDC_TRACES, "13", kTracesRange},
        {CReportToolbar::IDC_TRACES, "20", kTracesRange},
        {CReportToolbar::IDC_TRACES, "ten", "Please enter an integer."},
        {CReportToolbar::IDC_INTERVAL, "0", CReportToolbar::kInvalidIntervalText},
        {CReportToolbar::IDC_INTERVAL, "-5", CReportToolbar::kInvalidIntervalText},
        {CReportToolbar::IDC_INTERVAL, "text", "Please enter an integer."},
        {CReportToolbar::IDC_INTERVAL, "99999999999", "Please enter an integer."},
        {CReportToolbar::IDC_INTERVAL, "40000000", CReportToolbar::kInvalidIntervalText},
    };
    for (const BadFieldCase& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        CMirelReportDoc& doc = MakeReport();
        CReportToolbar& page = bar->GetMainPage();
        CUserInput::Choose(page, CReportToolbar::IDC_RESOLUTION, CMirelReportDoc::kResUserDefined);
        CommitField(page, CReportToolbar::IDC_INTERVAL, "30");
        ASSERT_EQ(doc.GetCustomInterval(), 1800);
        const int nBefore = ViewOf(doc).nPages;
        responder.ClearMessageBoxes();

        CommitField(page, c.nID, c.text);

        EXPECT_EQ(responder.MessageTexts(), std::vector<CString>{c.message});
        EXPECT_EQ(ViewOf(doc).nPages, nBefore);
        EXPECT_EQ(doc.GetGraphProperty().GetTracesPerGraph(), 1);
        EXPECT_EQ(doc.GetCustomInterval(), 1800);
        // Fixed, the field commits again.
        responder.ClearMessageBoxes();
        CommitField(page, c.nID, "4");
        EXPECT_TRUE(responder.MessageTexts().empty());
        EXPECT_EQ(ViewOf(doc).nPages, nBefore + 1);
    }
}

TEST_F(ReportBarTest, TimeLimitButtonsAndRangeChanges)
{
    CMirelReportDoc& doc = MakeReport();
    CReportToolbar& page = bar->GetMainPage();
    CPageCountingView& view = ViewOf(doc);
    CUserInput::Press(page, CReportToolbar::IDC_TIME_ALL);
    ASSERT_EQ(doc.GetReptProperty().GetTimeLimitType(), CReptProperty::kTimeLimitAll);
    EXPECT_EQ(page.GetPressedTimeButton(), CReportToolbar::kTimeAll);

    // All data again: nothing to regenerate, and no suppression left
    // behind for the next change.
    int nPages = view.nPages;
    CUserInput::Press(page, CReportToolbar::IDC_TIME_ALL);
    EXPECT_EQ(view.nPages, nPages);
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_DATA, BST_CHECKED);
    EXPECT_EQ(view.nPages, nPages + 1);

    struct ButtonCase {
        int nID = 0;
        int nType = 0;
        BOOL bFrom = FALSE;
        BOOL bTo = FALSE;
        const char* fromFormat = "";
    };
    const ButtonCase cases[] = {
        {CReportToolbar::IDC_TIME_DAY, CReptProperty::kTimeLimitDay, TRUE, FALSE, "M/d/yyyy"},
        {CReportToolbar::IDC_TIME_MONTH, CReptProperty::kTimeLimitMonth, TRUE, FALSE, "MM/yyyy"},
        {CReportToolbar::IDC_TIME_YEAR, CReptProperty::kTimeLimitYear, TRUE, FALSE, "yyyy"},
        {CReportToolbar::IDC_TIME_SPAN, CReptProperty::kTimeLimitCustom, TRUE, TRUE, "MM/dd/yyyy hh:mm AP"},
        {CReportToolbar::IDC_TIME_ALL, CReptProperty::kTimeLimitAll, FALSE, FALSE, ""},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.nType);
        nPages = view.nPages;
        CUserInput::Press(page, c.nID);
        EXPECT_EQ(doc.GetReptProperty().GetTimeLimitType(), c.nType);
        EXPECT_EQ(page.GetPressedTimeButton(), c.nType);
        EXPECT_EQ(IsControlShown(page, CReportToolbar::IDC_FROM), c.bFrom);
        EXPECT_EQ(IsControlShown(page, CReportToolbar::IDC_TO), c.bTo);
        if (c.bFrom) {
            EXPECT_EQ(qobject_cast<QDateTimeEdit*>(page.GetFromPicker().m_hWnd)->displayFormat().toStdString(),
                      c.fromFormat);
        }
        EXPECT_EQ(view.nPages, nPages + 1);
    }

    // A span: a change within the same minute is no change.
    CUserInput::Press(page, CReportToolbar::IDC_TIME_SPAN);
    const CTime from(2024, 5, 1, 8, 30, 0);
    const CTime to(2024, 5, 2, 8, 30, 0);
    page.GetFromPicker().SetTime(&from);
    page.GetToPicker().SetTime(&to);
    page.OnRangeChange(nullptr, nullptr);
    EXPECT_EQ(doc.GetReptProperty().GetFrom(), from);
    EXPECT_EQ(doc.GetReptProperty().GetTo(), to);
    nPages = view.nPages;
    const CTime sameMinute(2024, 5, 1, 8, 30, 45);
    page.GetFromPicker().SetTime(&sameMinute);
    page.OnRangeChange(nullptr, nullptr);
    EXPECT_EQ(view.nPages, nPages);
    const CTime nextMinute(2024, 5, 1, 8, 31, 0);
    page.GetFromPicker().SetTime(&nextMinute);
    page.OnRangeChange(nullptr, nullptr);
    EXPECT_EQ(view.nPages, nPages + 1);
    EXPECT_EQ(doc.GetReptProperty().GetFrom(), nextMinute);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

// Checking a parameter adds it to the report once, and the graph and
// advanced pages then show it among the report's parameters.
TEST_F(ReportBarTest, ATreeCheckRebuildsTheItemsAndTheOtherPagesTrees)
{
    CMirelReportDoc& doc = MakeReport();
    CReportToolbar& page = bar->GetMainPage();
    EXPECT_EQ(doc.GetItemCount(), 0);
    EXPECT_EQ(bar->GetGraphPage().GetTree().GetCount(), 0u);
    const int nPages = ViewOf(doc).nPages;

    ClickTreeCheck(2, TRUE);

    ASSERT_EQ(doc.GetItemCount(), 1);
    EXPECT_EQ(doc.GetItem(0)->GetParmAddr(), 0x0002u);
    EXPECT_EQ(ViewOf(doc).nPages, nPages + 1);
    EXPECT_EQ(doc.GetLastTreeItem(), static_cast<int>(page.GetTree().GetItemData(MainTreeItemOf(2))));
    for (CReportItemTreePage* pPage : {static_cast<CReportItemTreePage*>(&bar->GetGraphPage()),
                                       static_cast<CReportItemTreePage*>(&bar->GetAdvPage())}) {
        CKiv2_SiteTreeCtrl& tree = pPage->GetTree();
        // The site, its logger, the logger's sensor and its one parameter.
        EXPECT_EQ(tree.GetCount(), 4u);
        EXPECT_NE(tree.FindParmItem(&doc, 2, 0), -1);
        EXPECT_EQ(tree.FindParmItem(&doc, 0, 0), -1);
    }
}

TEST_F(ReportBarTest, SettingsOpensTheSummaryDialogAndRegenerates)
{
    CMirelReportDoc& doc = MakeReport();
    CReportToolbar& page = bar->GetMainPage();
    const int nPages = ViewOf(doc).nPages;
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CReptSummary::IDC_AUTHOR, "J. Ode");
        CUserInput::Press(window, IDOK);
    });
    CUserInput::Press(page, CReportToolbar::IDC_SUMMARY_SETTINGS);
    EXPECT_EQ(doc.GetSummary().GetText(CSummaryProperty::kAuthor), "J. Ode");
    responder.ExpectWindow([](CWnd& window) {
        CUserInput::Type(window, CReptSummary::IDC_AUTHOR, "Nobody");
        CUserInput::Press(window, IDCANCEL);
    });
    CUserInput::Press(page, CReportToolbar::IDC_SUMMARY_SETTINGS);
    EXPECT_EQ(doc.GetSummary().GetText(CSummaryProperty::kAuthor), "J. Ode");
    EXPECT_EQ(ViewOf(doc).nPages, nPages + 2);
}

// The bar edits the report whose window was activated last, not the one
// that happened to load it before.
TEST_F(ReportBarTest, AfterSwitchingReportsTheBarEditsTheActiveOne)
{
    CMirelReportDoc& first = MakeReport("First");
    CMirelReportDoc& second = MakeReport("Second");
    CReportToolbar& page = bar->GetMainPage();
    ASSERT_EQ(page.GetReportDoc(), &second);

    first.AttachReportBar();
    EXPECT_EQ(page.GetReportDoc(), &first);
    EXPECT_EQ(bar->GetGraphPage().GetReportDoc(), &first);
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_SUMMARY, BST_CHECKED);
    EXPECT_TRUE(first.GetReptProperty().GetIncludeSummary());
    EXPECT_FALSE(second.GetReptProperty().GetIncludeSummary());
    EXPECT_EQ(page.GetTree().GetItemText(page.GetTree().GetRootItem()), "First");

    // Activating the report the bar already edits reloads nothing.
    const int nPages = ViewOf(first).nPages;
    page.GetTree().SetCheck(MainTreeItemOf(1), TRUE);
    first.AttachReportBar();
    EXPECT_TRUE(page.GetTree().GetCheck(MainTreeItemOf(1)));
    EXPECT_EQ(ViewOf(first).nPages, nPages);
}

// A report that closes is forgotten by every page; an edit typed for it
// and still pending commits nowhere.
TEST_F(ReportBarTest, AClosedReportIsForgottenWithItsPendingEdit)
{
    CMirelReportDoc& doc = MakeReport();
    CReportToolbar& page = bar->GetMainPage();
    CUserInput::Type(page, CReportToolbar::IDC_TRACES, "5");
    page.OnWatchedKey('5', FALSE);
    ASSERT_TRUE(page.GetPendingEdit().IsPending());

    for (size_t i = 0; i < docs.size(); ++i) {
        if (docs[i].get() == &doc) {
            docs[i]->RemoveView(views[i].get());
            docs[i].release();
            docs.erase(docs.begin() + static_cast<std::ptrdiff_t>(i));
            views.erase(views.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
    doc.m_bAutoDelete = TRUE;
    doc.OnCloseDocument();

    for (CReportToolEx* pPage : bar->GetPages())
        EXPECT_EQ(pPage->GetReportDoc(), nullptr);
    EXPECT_FALSE(page.GetPendingEdit().IsPending());
    EXPECT_EQ(page.GetTree().GetCount(), 0u);
    g_reportBarTick += 10000;
    bar->CheckPendingEdits();
    page.SendMessage(CReportToolEx::kMsgCommitEdit, CReportToolbar::IDC_TRACES);
    QCoreApplication::processEvents();
    // Edits without a report only change the page.
    CUserInput::SetCheck(page, CReportToolbar::IDC_INCLUDE_DATA, BST_CHECKED);
    EXPECT_TRUE(page.m_vars.bIncludeData);
}

void PressKey(QWidget* widget, int nKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// Keys in "Traces per graph": the field commits once the user paused for
// the time-out, from the main frame's timer; Ctrl+V leaves the time-out
// alone; Return commits at once.
TEST_F(ReportBarTest, TypedFieldsCommitAfterThePauseOrOnReturn)
{
    CMirelReportDoc& doc = MakeReport();
    CReportToolbar& page = bar->GetMainPage();
    CWnd* pTraces = page.GetDlgItem(CReportToolbar::IDC_TRACES);
    ASSERT_NE(pTraces, nullptr);
    frame->m_hWnd->activateWindow();
    pTraces->SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), pTraces);

    QGuiApplication::clipboard()->setText("");
    CUserInput::Type(page, CReportToolbar::IDC_TRACES, "");
    PressKey(pTraces->m_hWnd, Qt::Key_6, "6");
    ASSERT_TRUE(page.GetPendingEdit().IsPending());
    const DWORD dwTyped = g_reportBarTick;
    g_reportBarTick += 100;
    PressKey(pTraces->m_hWnd, Qt::Key_V, "v", Qt::ControlModifier);
    EXPECT_EQ(page.GetPendingEdit().GetTimeout(), 2000u);
    EXPECT_EQ(ControlText(page, CReportToolbar::IDC_TRACES), "6");

    g_reportBarTick = dwTyped + 1999;
    bar->CheckPendingEdits();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.GetGraphProperty().GetTracesPerGraph(), 1);
    g_reportBarTick = dwTyped + 2000;
    bar->CheckPendingEdits();
    QCoreApplication::processEvents();
    EXPECT_EQ(doc.GetGraphProperty().GetTracesPerGraph(), 6);
    EXPECT_FALSE(page.GetPendingEdit().IsPending());

    // Return: the focus moves on and the field commits.
    pTraces->SetFocus();
    CUserInput::Type(page, CReportToolbar::IDC_TRACES, "");
    PressKey(pTraces->m_hWnd, Qt::Key_7, "7");
    PressKey(pTraces->m_hWnd, Qt::Key_Return, "\r");
    QCoreApplication::processEvents();
    EXPECT_FALSE(page.GetPendingEdit().IsPending());
    EXPECT_NE(CWnd::GetFocus(), pTraces);
    EXPECT_EQ(doc.GetGraphProperty().GetTracesPerGraph(), 7);
    EXPECT_TRUE(responder.MessageTexts().empty());
}

} // namespace
