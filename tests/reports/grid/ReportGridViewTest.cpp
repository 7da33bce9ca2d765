// The report grid view on a report document: its blocks and their rows as
// the item count and the report's options say, the cells answered from the
// report (record numbers, times, values, flags, headers of item groups,
// the min/max highlight), edits of the header texts, the chart cell bound
// to this report, and the document's hints.

#include "tests/reports/grid/ReportGridTestSupport.h"
#include "tests/support/Screenshot.h"

#include "graphics/charts/ui/CCtrlSRChart.h"
#include "platform/ui/ScriptedResponder.h"
#include "reports/grid/CReportPropertySheet.h"

#include <QAbstractItemModel>
#include <QTableView>

using namespace gridtest;

namespace {

struct LayoutCase {
    const char* what = "";
    int nItems = 0;
    int nRecords = 0;
    BOOL bData = TRUE;
    int nColumns = 0;
    int nDataRow = 0;
    ROWCOL nRows = 0;
};

} // namespace

TEST_F(ReportGridTest, BlocksFollowTheItemCountAndTheDataOption)
{
    const LayoutCase cases[] = {
        // No items: 3 columns; chart rows 8 to 10; data block from row 11.
        {"no items", 0, 0, TRUE, 3, 11, 16},
        {"two items of five records", 2, 5, TRUE, 5, 21, 31},
        {"twelve items", 12, 3, TRUE, 15, 71, 79},
        // Without a data block the grid ends after the chart.
        {"two items, no data block", 2, 5, FALSE, 5, -1, 20},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        owned = std::make_unique<FakeReport>();
        report = owned.get();
        doc->GetReptProperty().SetIncludeData(c.bData);
        for (int i = 0; i < c.nItems; ++i)
            AddItem(c.nRecords);
        CMirelReportView& grid = OpenGrid();
        EXPECT_EQ(grid.GetColCount(), static_cast<ROWCOL>(c.nColumns));
        EXPECT_EQ(grid.GetChartRow(), 8);
        EXPECT_EQ(grid.GetChartLastOffset(), 5 * c.nItems + 2);
        EXPECT_EQ(grid.GetDataRow(), c.nDataRow);
        EXPECT_EQ(grid.GetFirstRecordRow(), c.nDataRow > 0 ? c.nDataRow + 6 : -1);
        EXPECT_EQ(grid.GetRowCount(), c.nRows);
        // Row 0 and column 0 are the toolkit's headers, never shown.
        EXPECT_FALSE(grid.IsGridRowShown(0));
        EXPECT_TRUE(grid.IsColHidden(0));
        // The chart cell covers its rows across all columns.
        CGXRange chart(0, 0);
        ASSERT_TRUE(grid.GetCoveredCellsRowCol(10, 1, chart));
        EXPECT_EQ(chart.bottom, static_cast<ROWCOL>(5 * c.nItems + 10));
        EXPECT_EQ(chart.right, grid.GetColCount());
        EXPECT_TRUE(grid.IsItemColumn(3) == (c.nItems > 0));
        EXPECT_FALSE(grid.IsItemColumn(static_cast<ROWCOL>(3 + c.nItems)));
        EXPECT_EQ(grid.IsRecordRow(RecordRow(0)), c.bData && c.nRecords > 0 ? TRUE : FALSE);
        host.DestroyWindow();
        ASSERT_TRUE(host.Create(nullptr, "Report Grid", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    }
}

TEST_F(ReportGridTest, CellsShowTheReportsTextsRecordsAndFlags)
{
    doc->SetText1("North shore buoy");
    FakeColumn& temp = AddItem(3);
    temp.decimals = 2;
    temp.source = "Buoy 7";
    temp.longName = "Water Temperature";
    temp.unit = "deg C";
    FakeColumn& level = AddItem(5);
    level.decimals = 0;
    // Record 1 of the first item is flagged; record 3 and 4 lie beyond it.
    temp.rows[1] = Sample(kDay + 60, 0.0, CTimeStampData::kError);
    // Record 4 is flagged in every item: the time column takes the last
    // item's flag.
    level.rows[4] = Sample(kDay + 240, 0.0, CTimeStampData::kNoComm);
    CMirelReportView& grid = OpenGrid();
    const ROWCOL d = static_cast<ROWCOL>(grid.GetDataRow());

    EXPECT_STREQ(Cell(1, 1), doc->GetTitleText());
    EXPECT_STREQ(Cell(5, 1), "Site");
    EXPECT_STREQ(Cell(5, 3), "North shore buoy");
    EXPECT_STREQ(Cell(8, 1), "Graph");
    EXPECT_STREQ(Cell(d, 1), "Data");
    EXPECT_STREQ(Cell(d + 2, 1), " Sample");
    EXPECT_STREQ(Cell(d + 2, 2), "Time");
    EXPECT_STREQ(Cell(d + 2, 3), "Buoy 7 ");
    EXPECT_STREQ(Cell(d + 3, 3), "Water Temperature ");
    EXPECT_STREQ(Cell(d + 4, 3), "deg C ");
    EXPECT_STREQ(Cell(d + 2, 5), "Note");

    struct RecordCase {
        int k;
        const char* number;
        const char* time;
        const char* temp;
        const char* level;
    };
    const RecordCase records[] = {
        {0, "1    ", " 04/14/2026 00:00 ", "1.00 ", "1 "},
        // The first item is flagged: the time is the second item's.
        {1, "2    ", " 04/14/2026 00:01 ", "-Error-", "2 "},
        {3, "4    ", " 04/14/2026 00:03 ", "-----", "4 "},
        {4, "5    ", "-NoComm-", "-----", "-NoComm-"},
    };
    for (const RecordCase& c : records) {
        SCOPED_TRACE(c.k);
        const ROWCOL r = RecordRow(c.k);
        EXPECT_STREQ(Cell(r, 1), c.number);
        EXPECT_STREQ(Cell(r, 2), c.time);
        EXPECT_STREQ(Cell(r, 3), c.temp);
        EXPECT_STREQ(Cell(r, 4), c.level);
        EXPECT_STREQ(Cell(r, 5), "");
    }
    // The rows end with the longest item.
    EXPECT_EQ(grid.GetRowCount(), RecordRow(4));
    // Looks: titles grey and bold, item values right-aligned and read-only.
    EXPECT_EQ(Style(8, 1).GetInterior(), CMirelReportView::kTitleInterior);
    EXPECT_TRUE(Style(8, 1).GetBold());
    EXPECT_EQ(Style(d + 3, 3).GetInterior(), CMirelReportView::kHeaderInterior);
    EXPECT_EQ(Style(RecordRow(0), 3).GetHorizontalAlignment(), DT_RIGHT);
    EXPECT_TRUE(Style(RecordRow(0), 3).GetReadOnly());
    EXPECT_TRUE(Style(RecordRow(0), 1).GetBold());
    EXPECT_TRUE(quorix_test::SaveScreenshot(grid.m_hWnd, "report-grid-view.png"));
}

// Consecutive items of one parameter share their header cells; the
// statistic kinds' row shows only in statistics mode, centred there.
TEST_F(ReportGridTest, ItemGroupsShareTheirHeadersAndStatisticsModeShowsTheKinds)
{
    static const int kParameter = 0;
    for (int nMode : {0, 1}) {
        SCOPED_TRACE(nMode);
        owned = std::make_unique<FakeReport>();
        report = owned.get();
        report->reportMode = nMode;
        AddItem(2, 2, &kParameter);
        AddItem(2, 3, &kParameter);
        AddItem(2, 0);
        CMirelReportView& grid = OpenGrid();
        const ROWCOL d = static_cast<ROWCOL>(grid.GetDataRow());
        for (ROWCOL r = d + 2; r <= d + 4; ++r) {
            CGXRange group(0, 0);
            ASSERT_TRUE(grid.GetCoveredCellsRowCol(r, 4, group));
            EXPECT_EQ(group.left, 3u);
            EXPECT_EQ(group.right, 4u);
            EXPECT_FALSE(grid.GetCoveredCellsRowCol(r, 5, group) && group.left == 3u);
        }
        EXPECT_EQ(grid.IsGridRowShown(d + 5), nMode == 1 ? TRUE : FALSE);
        EXPECT_STREQ(Cell(d + 5, 3), "Avg ");
        EXPECT_STREQ(Cell(d + 5, 4), "Max ");
        EXPECT_EQ(Style(d + 3, 3).GetHorizontalAlignment(), nMode == 1 ? DT_CENTER : DT_RIGHT);
        // The Qt table hides the row too.
        auto* table = qobject_cast<QTableView*>(grid.m_hWnd);
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->isRowHidden(static_cast<int>(d + 5) - 1), nMode == 0);
        host.DestroyWindow();
        ASSERT_TRUE(host.Create(nullptr, "Report Grid", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    }
}

TEST_F(ReportGridTest, HighlightColoursTheMinimumAndMaximumOfEachItem)
{
    Profile().m_HightlightMinMax[0] = 1;
    const COLORREF low = 0xFFEAE1;
    const COLORREF middle = 0xFFFFFF;
    const COLORREF high = 0xCECDF4;
    FakeColumn& rising = AddItem(3); // 1, 2, 3
    FakeColumn& constant = AddItem(3);
    for (CTimeStampData& sample : constant.rows)
        sample = Sample(sample.GetTime().GetTime(), 7.5);
    constant.ComputeStats();
    FakeColumn& flagged = AddItem(2);
    flagged.rows[0] = Sample(kDay, 0.0, CTimeStampData::kNotValid);
    flagged.ComputeStats();
    (void)rising;
    OpenGrid();
    struct Case {
        int k;
        ROWCOL col;
        COLORREF expected;
    };
    const Case cases[] = {
        {0, 3, low}, {1, 3, middle}, {2, 3, high},
        // A constant series sits at its minimum everywhere.
        {0, 4, low}, {1, 4, low}, {2, 4, low},
        // A flag keeps the cell's own background.
        {0, 5, RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "record " << c.k << " column " << c.col);
        EXPECT_EQ(Style(RecordRow(c.k), c.col).GetInterior(), c.expected);
    }
    Profile().m_HightlightMinMax[0] = 0;
}

// The project, site and note texts are the only cells a user's edit
// stores, into the document.
TEST_F(ReportGridTest, EditsStoreTheHeaderTextsInTheDocumentOnly)
{
    AddItem(2);
    CMirelReportView& grid = OpenGrid();
    auto* table = qobject_cast<QTableView*>(grid.m_hWnd);
    ASSERT_NE(table, nullptr);
    QAbstractItemModel* model = table->model();
    const auto edit = [model](ROWCOL nRow, ROWCOL nCol, const char* text) {
        const QModelIndex cell = model->index(static_cast<int>(nRow) - 1, static_cast<int>(nCol) - 1);
        if (!(model->flags(cell) & Qt::ItemIsEditable))
            return false;
        return model->setData(cell, QString(text), Qt::EditRole);
    };
    doc->SetModifiedFlag(FALSE);
    EXPECT_TRUE(edit(5, 3, "South pier"));
    EXPECT_STREQ(doc->GetText1(), "South pier");
    EXPECT_STREQ(Cell(5, 3), "South pier");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(edit(4, 3, "Harbour"));
    EXPECT_STREQ(doc->GetReportProjectName(), "Harbour");
    EXPECT_TRUE(edit(6, 3, "Calibrated 04/02"));
    EXPECT_STREQ(doc->GetText2(), "Calibrated 04/02");
    // The records, the content row and the labels take no edit.
    const CString value = Cell(RecordRow(0), 3);
    EXPECT_FALSE(edit(RecordRow(0), 3, "99"));
    EXPECT_STREQ(Cell(RecordRow(0), 3), value);
    EXPECT_FALSE(edit(5, 1, "Place"));
    EXPECT_STREQ(Cell(5, 1), "Site");
    CGXStyle typed;
    typed.SetValue("lost");
    EXPECT_FALSE(grid.StoreCellStyle(3, 3, typed, 0));
    EXPECT_FALSE(grid.StoreCellStyle(RecordRow(1), 4, typed, 0));
}

// The chart cell shows this report's chart: building it succeeds, with no
// "Fail creating chart!" at each build.
TEST_F(ReportGridTest, TheChartIsBuiltForThisReport)
{
    AddItem(4);
    CMirelReportView& grid = OpenGrid();
    ASSERT_NE(grid.GetChart(), nullptr);
    EXPECT_TRUE(grid.GetChart()->IsBuilt());
    EXPECT_NE(grid.GetChart()->GetReportDoc(), nullptr);
    grid.OnUpdate(nullptr, CMirelReportDoc::kHintRefreshed, nullptr);
    EXPECT_TRUE(grid.GetChart()->IsBuilt());
    EXPECT_TRUE(responder.MessageTexts().empty());
    // The chart's window sits over its cell.
    QCoreApplication::processEvents();
    const CRect cell = grid.CalcRectFromRowCol(10, 1);
    EXPECT_GT(cell.Height(), 0);
    EXPECT_TRUE(grid.GetChart()->m_hWnd->isVisible());
}

TEST_F(ReportGridTest, HintsShowAndHideTheBlocksAndRebuildAfterARefresh)
{
    AddItem(3);
    CMirelReportView& grid = OpenGrid();
    const ROWCOL d = static_cast<ROWCOL>(grid.GetDataRow());
    // Hint 2: the graph option.
    doc->GetReptProperty().SetIncludeGraph(FALSE);
    grid.OnUpdate(nullptr, 2, nullptr);
    EXPECT_FALSE(grid.IsGridRowShown(8));
    EXPECT_FALSE(grid.IsGridRowShown(12));
    EXPECT_TRUE(grid.IsGridRowShown(d));
    doc->GetReptProperty().SetIncludeGraph(TRUE);
    grid.OnUpdate(nullptr, 2, nullptr);
    EXPECT_TRUE(grid.IsGridRowShown(8));
    // Hint 3: the data option.
    doc->GetReptProperty().SetIncludeData(FALSE);
    grid.OnUpdate(nullptr, 3, nullptr);
    EXPECT_FALSE(grid.IsGridRowShown(d));
    EXPECT_FALSE(grid.IsGridRowShown(RecordRow(2)));
    doc->GetReptProperty().SetIncludeData(TRUE);
    grid.OnUpdate(nullptr, 3, nullptr);
    EXPECT_TRUE(grid.IsGridRowShown(RecordRow(2)));
    EXPECT_FALSE(grid.IsGridRowShown(d + 5));
    // Hint 6 after new data: rows and columns follow the report.
    report->columns[0]->rows.push_back(Sample(kDay + 600, 9.0));
    AddItem(1);
    grid.OnUpdate(nullptr, CMirelReportDoc::kHintRefreshed, nullptr);
    EXPECT_EQ(grid.GetColCount(), 5u);
    EXPECT_EQ(grid.GetDataRow(), 21);
    EXPECT_EQ(grid.GetRowCount(), RecordRow(3));
    EXPECT_STREQ(Cell(RecordRow(3), 3), "9.0 ");
    EXPECT_STREQ(Cell(RecordRow(3), 4), "-----");
}

// A report of no items or of no data block opens as far as it has
// blocks; a report started anew drops the grid's shared parameters.
TEST_F(ReportGridTest, TheGridParametersBelongToTheDocument)
{
    AddItem(2);
    CMirelReportView& grid = OpenGrid();
    ASSERT_NE(doc->GetGridParam(), nullptr);
    EXPECT_EQ(grid.GetParam(), doc->GetGridParam());
    EXPECT_STREQ(grid.GetParam()->GetProperties()->GetSection(), "Report Print Properties");
    host.DestroyWindow();
    // The parameters outlive the view.
    ASSERT_NE(doc->GetGridParam(), nullptr);
    EXPECT_NE(doc->GetGridParam()->GetStylesMap(), nullptr);
    ASSERT_TRUE(host.Create(nullptr, "Report Grid", WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
}

// A report closed while its grid is open: the grid stays, reads nothing
// of the gone report and is destroyed cleanly after.
TEST_F(ReportGridTest, AReportClosedUnderItsGridLeavesTheGridSafe)
{
    owned.reset();
    CMirelReportView& grid = OpenGrid();
    ASSERT_NE(grid.GetReportSource(), nullptr);
    doc->m_bAutoDelete = FALSE;
    doc->OnCloseDocument();
    doc.reset();
    EXPECT_EQ(grid.GetDocument(), nullptr);
    EXPECT_EQ(grid.GetReportSource(), nullptr);
    for (ROWCOL r = 1; r <= grid.GetRowCount(); ++r)
        for (ROWCOL c = 1; c <= grid.GetColCount(); ++c)
            (void)Cell(r, c);
    grid.Redraw();
    EXPECT_FALSE(grid.m_hWnd->grab().isNull());
}

// "Setup print page layout." opens the Report Print Setup sheet on a copy of
// the grid's print properties: OK stores them in the grid, the profile and
// the report's header and footer texts; Cancel changes nothing.
TEST_F(ReportGridTest, PrintSetupStoresTheSheetsTextsInTheReport)
{
    doc->GetFooter().SetText(0, 2, "Page $p of $n");
    AddItem(2);
    CMirelReportView& grid = OpenGrid();
    CGXProperties* pProps = grid.GetParam()->GetProperties();
    EXPECT_STREQ(pProps->GetFooterText(1, 3), "Page $p of $n");
    bool bShown = false;
    responder.ExpectWindow([&bShown](CWnd& window) {
        bShown = true;
        auto* sheet = dynamic_cast<CReportPropertySheet*>(&window);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(&sheet->m_HeaderPage));
        CUserInput::Type(sheet->m_HeaderPage, CReportHeadFootPg::TextId(1, 0), "Lake Erie");
        CUserInput::Press(window, IDOK);
    });
    doc->SetModifiedFlag(FALSE);
    grid.SendMessage(WM_COMMAND, CMirelReportView::ID_REPORT_PRINT_SETUP, 0);
    EXPECT_TRUE(bShown);
    EXPECT_STREQ(pProps->GetHeaderText(2, 1), "Lake Erie");
    EXPECT_STREQ(doc->GetHeader().GetText(1, 0), "Lake Erie");
    EXPECT_STREQ(doc->GetFooter().GetText(0, 2), "Page $p of $n");
    EXPECT_TRUE(doc->IsModified());
    // Saved under the grid's section: a fresh copy reads it back.
    CGXProperties saved;
    saved.SetSection(CMirelReportView::kPrintPropertiesSection);
    EXPECT_TRUE(saved.ReadProfile());

    responder.ExpectWindow([](CWnd& window) {
        auto* sheet = dynamic_cast<CReportPropertySheet*>(&window);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(sheet->SetActivePage(&sheet->m_HeaderPage));
        CUserInput::Type(sheet->m_HeaderPage, CReportHeadFootPg::TextId(1, 0), "dropped");
        CUserInput::Press(window, IDCANCEL);
    });
    grid.SendMessage(WM_COMMAND, CMirelReportView::ID_REPORT_PRINT_SETUP, 0);
    EXPECT_STREQ(pProps->GetHeaderText(2, 1), "Lake Erie");
    EXPECT_STREQ(doc->GetHeader().GetText(1, 0), "Lake Erie");
}
