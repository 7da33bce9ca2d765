// The grid views: the data grid's base styles and a data set shown with
// them, a grid whose parameter object or styles come from elsewhere, the
// print commands, the chart cell control on screen, when scrolling and when
// printing, and the picture button.

#include "tests/support/ShellTest.h"

#include "platform/ui/CDC.h"
#include "platform/ui/ScriptedResponder.h"
#include "shell/CMyButton.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Screenshot.h"
#include "widgets/CGridPrintPreviewDlg.h"
#include "widgets/CMyGXGridView.h"
#include "widgets/CMyGXWndWrapper.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QHeaderView>
#include <QTableView>

#include <memory>

namespace {

constexpr WORD kChartControl = 40;

// A chart that records where it was told to draw and what it saw.
class CRecordingChart : public CCellChart {
public:
    void SetOutputRect(const CRect& rect, BOOL bPrinting) override
    {
        lastRect = rect;
        bLastPrinting = bPrinting;
        ++nRects;
    }
    void DrawChart(CDC* pDC) override
    {
        ++nDraws;
        QPainter* painter = pDC->GetPainter();
        transformWhileDrawing = painter->transform();
        painter->fillRect(QRect(lastRect.left, lastRect.top, lastRect.Width(), lastRect.Height()), Qt::darkGreen);
    }
    CRect lastRect;
    BOOL bLastPrinting = FALSE;
    int nRects = 0;
    int nDraws = 0;
    QTransform transformWhileDrawing;
};

class GridViewTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(parent.Create(nullptr, "Grid", WS_VISIBLE, CRect(0, 0, 420, 260), nullptr, 0));
    }

    void TearDown() override
    {
        parent.DestroyWindow(); // the views delete themselves with it
        ShellTest::TearDown();
    }

    template <class View>
    View* MakeView(View* view)
    {
        EXPECT_TRUE(view->CreateView(&parent, AFX_IDW_PANE_FIRST, nullptr));
        view->m_hWnd->setGeometry(0, 0, 420, 260);
        parent.m_hWnd->show();
        return view;
    }

    static QTableView* Table(CGXGridView& view) { return qobject_cast<QTableView*>(view.m_hWnd); }

    CWnd parent;
};

// The same look, attribute by attribute.
bool SameLook(const CGXStyle& a, const CGXStyle& b)
{
    return a.GetReadOnly() == b.GetReadOnly() && a.GetHorizontalAlignment() == b.GetHorizontalAlignment() &&
           a.GetInterior() == b.GetInterior() && a.GetTextColor() == b.GetTextColor() && a.GetBold() == b.GetBold();
}

} // namespace

TEST_F(GridViewTest, DataGridRegistersItsBaseStylesAndShowsADataSet)
{
    CObject* pObject = RUNTIME_CLASS(CMyDataGXGridView)->CreateObject();
    auto* view = dynamic_cast<CMyDataGXGridView*>(pObject);
    ASSERT_NE(view, nullptr);
    MakeView(view);
    view->OnInitialUpdate();
    ASSERT_NE(view->GetParam(), nullptr);
    const CGXStylesMap* pMap = view->GetParam()->GetStylesMap();
    ASSERT_NE(pMap, nullptr);

    struct Expected {
        UINT nName;
        const char* name;
    };
    const Expected styles[] = {{51011, "Data Cell"}, {51012, "Data Value"}, {51013, "Data Header"},
                               {51014, "Data Time"}, {51015, "Data Flag"},  {51016, "Data Note"}};
    for (const Expected& e : styles) {
        SCOPED_TRACE(e.name);
        const WORD nId = pMap->GetBaseStyleId(e.nName);
        ASSERT_NE(nId, 0);
        EXPECT_STREQ(pMap->GetStyleName(nId), e.name);
        EXPECT_TRUE(pMap->LookupStyle(nId)->GetReadOnly());
    }
    const auto look = [pMap](UINT nName) { return *pMap->LookupStyle(pMap->GetBaseStyleId(nName)); };
    for (UINT nShared : {51012u, 51014u, 51015u})
        EXPECT_TRUE(SameLook(look(51011), look(nShared))) << nShared;
    EXPECT_FALSE(SameLook(look(51011), look(51013)));
    EXPECT_FALSE(SameLook(look(51011), look(51016)));
    EXPECT_FALSE(SameLook(look(51013), look(51016)));

    // A data set: three records of time, temperature and flag.
    const char* const headers[] = {"Time", "Temp (C)", "Flag"};
    const char* const records[3][3] = {{"2026-12-14 08:00", "12.4", "G"},
                                       {"2026-12-14 08:15", "12.6", "G"},
                                       {"2026-12-14 08:30", "13.1", "S"}};
    const UINT columnStyles[] = {CMyDataGXGridView::kStyleDataTime, CMyDataGXGridView::kStyleDataValue,
                                 CMyDataGXGridView::kStyleDataFlag};
    ASSERT_TRUE(view->SetRowCount(3));
    ASSERT_TRUE(view->SetColCount(3));
    for (ROWCOL nCol = 1; nCol <= 3; ++nCol) {
        CGXStyle header;
        header.SetValue(headers[nCol - 1]).SetBaseStyle(pMap->GetBaseStyleId(CMyDataGXGridView::kStyleDataHeader));
        EXPECT_TRUE(view->SetStyleRange(CGXRange(0, nCol), header));
        CGXStyle column;
        column.SetBaseStyle(pMap->GetBaseStyleId(columnStyles[nCol - 1]));
        EXPECT_TRUE(view->SetStyleRange(CGXRange(1, nCol, 3, nCol), column));
        for (ROWCOL nRow = 1; nRow <= 3; ++nRow)
            EXPECT_TRUE(view->SetValueRange(CGXRange(nRow, nCol), records[nRow - 1][nCol - 1]));
    }
    // Outside the grid nothing changes.
    EXPECT_FALSE(view->SetValueRange(CGXRange(4, 1), "lost"));

    QTableView* table = Table(*view);
    ASSERT_NE(table, nullptr);
    const QAbstractItemModel* model = table->model();
    ASSERT_EQ(model->rowCount(), 3);
    ASSERT_EQ(model->columnCount(), 3);
    for (int nCol = 0; nCol < 3; ++nCol) {
        EXPECT_EQ(model->headerData(nCol, Qt::Horizontal).toString().toStdString(), headers[nCol]);
        for (int nRow = 0; nRow < 3; ++nRow) {
            const QModelIndex item = model->index(nRow, nCol);
            EXPECT_EQ(item.data().toString().toStdString(), records[nRow][nCol]);
            EXPECT_FALSE(model->flags(item) & Qt::ItemIsEditable);
            EXPECT_EQ(item.data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        }
    }
    // Row headers without a text of their own show the record's number.
    EXPECT_EQ(model->headerData(2, Qt::Vertical).toString().toStdString(), "3");
    CGXStyle composed;
    view->ComposeStyleRowCol(0, 2, composed);
    EXPECT_TRUE(composed.GetBold());
    EXPECT_STREQ(composed.GetValue(), "Temp (C)");
    EXPECT_STREQ(view->GetValueRowCol(3, 3), "S");

    view->ResizeColWidthsToFit();
    QCoreApplication::processEvents();
    EXPECT_GE(table->columnWidth(0), table->fontMetrics().horizontalAdvance("2026-12-14 08:00"));
    EXPECT_TRUE(quorix_test::SaveScreenshot(view->m_hWnd, "data-grid-view.png"));
}

// A view that shares another's parameter object or styles keeps them.
TEST_F(GridViewTest, InitialUpdateMakesOnlyWhatIsMissing)
{
    struct Case {
        const char* what;
        bool withParam;
        bool withStyles;
    };
    const Case cases[] = {{"nothing given", false, false},
                          {"a parameter object without styles", true, false},
                          {"a parameter object with styles", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* view = MakeView(new CMyDataGXGridView);
        CGXGridParam* pGiven = nullptr;
        CGXStylesMap* pGivenMap = nullptr;
        if (c.withParam) {
            pGiven = new CGXGridParam;
            view->SetParam(pGiven, TRUE);
        }
        if (c.withStyles) {
            pGivenMap = new CGXStylesMap;
            pGivenMap->CreateStandardStyles();
            pGiven->SetStylesMap(pGivenMap, TRUE);
        }
        view->OnInitialUpdate();
        ASSERT_NE(view->GetParam(), nullptr);
        if (pGiven != nullptr) {
            EXPECT_EQ(view->GetParam(), pGiven);
        }
        const CGXStylesMap* pMap = view->GetParam()->GetStylesMap();
        ASSERT_NE(pMap, nullptr);
        if (pGivenMap != nullptr) {
            EXPECT_EQ(pMap, pGivenMap);
            EXPECT_EQ(pMap->GetBaseStyleId(CMyDataGXGridView::kStyleDataCell), 0);
        } else {
            EXPECT_NE(pMap->GetBaseStyleId(CMyDataGXGridView::kStyleDataCell), 0);
        }
        view->DestroyWindow();
    }
}

// Print goes to the default printer (and says when there is none); Print
// Preview shows the grid's pages in a modal window.
TEST_F(GridViewTest, PrintCommandsPrintAndPreviewTheGrid)
{
    CScriptedResponder responder;
    auto* view = MakeView(new CMyDataGXGridView);
    view->OnInitialUpdate();
    ASSERT_TRUE(view->SetRowCount(120));
    ASSERT_TRUE(view->SetColCount(3));
    for (ROWCOL nRow = 1; nRow <= 120; ++nRow)
        view->SetValueRange(CGXRange(nRow, 1), CString(std::to_string(nRow).c_str()));
    if (QPrinterInfo::defaultPrinter().isNull()) {
        EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT, CN_COMMAND, nullptr, nullptr));
        ASSERT_EQ(responder.MessageTexts().size(), 1u);
        EXPECT_STREQ(responder.MessageTexts()[0], CMyGXGridView::kNoPrinterText);
    }
    int nPreviewPages = 0;
    responder.ExpectWindow([&nPreviewPages](CWnd& window) {
        auto& preview = dynamic_cast<CGridPrintPreviewDlg&>(window);
        nPreviewPages = preview.GetPageCount();
        EXPECT_TRUE(quorix_test::SaveScreenshot(window.m_hWnd, "grid-print-preview.png"));
        preview.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(view->OnCmdMsg(ID_FILE_PRINT_PREVIEW, CN_COMMAND, nullptr, nullptr));
    QPrinter printer(QPrinter::HighResolution);
    // 120 rows of 22 pixels do not fit one page of a letter or A4 sheet.
    EXPECT_GT(view->CountPrintPages(printer), 1);
    EXPECT_EQ(nPreviewPages, view->CountPrintPages(printer));
}

// A printed grid goes to a PDF file as to a printer: every row once, with
// the footer's page tokens filled in.
TEST_F(GridViewTest, PrintingToAFileWritesEveryRowOnceWithItsFooter)
{
    auto* view = MakeView(new CMyDataGXGridView);
    view->OnInitialUpdate();
    ASSERT_TRUE(view->SetRowCount(90));
    ASSERT_TRUE(view->SetColCount(2));
    for (ROWCOL nRow = 1; nRow <= 90; ++nRow)
        view->SetValueRange(CGXRange(nRow, 2), CString(("row" + std::to_string(nRow) + "x").c_str()));
    view->GetParam()->GetProperties()->SetFooterText(1, 3, "Page $p of $n");
    const std::string pdf = QDir::tempPath().toStdString() + "/grid-print-test.pdf";
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    const int nPages = view->PrintGrid(printer);
    ASSERT_GT(nPages, 1);
    const CommandResult text = RunCommand({"pdftotext", "-layout", pdf, "-"}, 60000);
    ASSERT_TRUE(text.Succeeded()) << text.Describe();
    for (int nRow : {1, 45, 90}) {
        const std::string cell = "row" + std::to_string(nRow) + "x";
        const std::size_t first = text.m_output.find(cell);
        EXPECT_NE(first, std::string::npos) << cell;
        EXPECT_EQ(text.m_output.find(cell, first + 1), std::string::npos) << cell;
    }
    const std::string last = "Page " + std::to_string(nPages) + " of " + std::to_string(nPages);
    EXPECT_NE(text.m_output.find("Page 1 of " + std::to_string(nPages)), std::string::npos) << text.m_output;
    EXPECT_NE(text.m_output.find(last), std::string::npos);
    std::remove(pdf.c_str());
}

TEST_F(GridViewTest, ReportGridsAreCreatedByName)
{
    CObject* pObject = RUNTIME_CLASS(CMyGXGridView)->CreateObject();
    auto* view = dynamic_cast<CMyGXGridView*>(pObject);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->IsKindOf(RUNTIME_CLASS(CGXGridView)));
    delete view;
}

// ---------------------------------------------------------------------------
// The chart cell

namespace {

class ChartCellTest : public GridViewTest {
protected:
    void SetUp() override
    {
        GridViewTest::SetUp();
        view = MakeView(new CMyGXGridView);
        view->OnInitialUpdate();
        ASSERT_TRUE(view->SetRowCount(40));
        ASSERT_TRUE(view->SetColCount(4));
        chartWnd = std::make_unique<CWnd>();
        ASSERT_TRUE(chartWnd->Create(nullptr, "Chart", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), view, 0));
        auto pWrapper = std::make_unique<CMyGXWndWrapper>(view, chartWnd.get(), TRUE, TRUE, FALSE);
        pWrapper->SetChart(&chart);
        wrapper = pWrapper.get();
        view->RegisterControl(kChartControl, std::move(pWrapper));
        CGXStyle chartCell;
        chartCell.SetControl(kChartControl);
        ASSERT_TRUE(view->SetStyleRange(CGXRange(2, 2), chartCell));
        QCoreApplication::processEvents();
        view->Redraw();
    }

    CMyGXGridView* view = nullptr;
    // The wrapper destroys the window; the object is the test's.
    std::unique_ptr<CWnd> chartWnd;
    CMyGXWndWrapper* wrapper = nullptr;
    CRecordingChart chart;
};

} // namespace

TEST_F(ChartCellTest, OnScreenTheChartWindowSitsOverItsCell)
{
    const CRect cell = view->CalcRectFromRowCol(2, 2);
    EXPECT_FALSE(cell.IsRectEmpty());
    EXPECT_FALSE(chart.bLastPrinting);
    EXPECT_EQ(chart.lastRect, cell);
    EXPECT_EQ(chartWnd->m_hWnd->geometry(), QRect(cell.left, cell.top, cell.Width(), cell.Height()));
    EXPECT_EQ(chart.nDraws, 0);
}

TEST_F(ChartCellTest, ScrollingEndsTheWorkInTheChartCellFirst)
{
    struct Case {
        const char* what;
        bool vertical;
    };
    for (const Case& c : {Case{"vertically", true}, Case{"horizontally", false}}) {
        SCOPED_TRACE(c.what);
        wrapper->SetActive(TRUE);
        const int nRectsBefore = chart.nRects;
        QTableView* table = Table(*view);
        QScrollBar* bar = c.vertical ? table->verticalScrollBar() : table->horizontalScrollBar();
        if (!c.vertical)
            table->setColumnWidth(3, 2000); // room to scroll
        QCoreApplication::processEvents();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->value() == bar->maximum() ? bar->minimum() : bar->maximum());
        EXPECT_FALSE(wrapper->IsActive());
        EXPECT_GT(chart.nRects, nRectsBefore); // its cell was drawn again
    }
}

// The chart draws itself on the printed page, in the page's device units,
// with no scaling left on the device context; the page keeps its own
// scaling afterwards.
TEST_F(ChartCellTest, PrintingDrawsTheChartInDeviceUnits)
{
    QImage page(1200, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.translate(30, 40);
    painter.scale(2.0, 2.0);
    const QTransform pageTransform = painter.transform();
    CDC dc(&painter);
    view->DrawGrid(&dc);
    EXPECT_FALSE(view->IsPrinting());
    EXPECT_EQ(painter.transform(), pageTransform);
    painter.end();

    ASSERT_EQ(chart.nDraws, 1);
    EXPECT_TRUE(chart.bLastPrinting);
    EXPECT_TRUE(chart.transformWhileDrawing.isIdentity());
    // The cell's place on the page in logical units, then in device units.
    const int x = 2 * CGXGridView::kPrintColWidth;
    const int y = 2 * CGXGridView::kPrintRowHeight;
    const CRect expected(30 + 2 * x, 40 + 2 * y, 30 + 2 * (x + CGXGridView::kPrintColWidth),
                         40 + 2 * (y + CGXGridView::kPrintRowHeight));
    EXPECT_EQ(chart.lastRect, expected);
    EXPECT_EQ(page.pixelColor(expected.CenterPoint().x, expected.CenterPoint().y), QColor(Qt::darkGreen));
    EXPECT_TRUE(page.save(quorix_test::ScreenshotPath("report-grid-printed.png")));
}

TEST_F(GridViewTest, PictureButtonShowsItsBitmap)
{
    CMyButton button;
    ASSERT_TRUE(button.Create("Add", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 30), &parent, 101));
    EXPECT_TRUE(button.IsKindOf(RUNTIME_CLASS(COXBitmapButton)));
    EXPECT_TRUE(button.LoadBitmap(580));
    EXPECT_TRUE(button.HasBitmap());
    EXPECT_FALSE(button.LoadBitmap(64999));
    EXPECT_FALSE(button.HasBitmap());
}
