#include "widgets/CMyGXGridView.h"

#include "platform/ui/CPageSetupDialog.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/QtBridge.h"
#include "widgets/CGridPrintPreviewDlg.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <algorithm>
#include <array>
#include <vector>

IMPLEMENT_DYNCREATE(CMyGXGridView, CGXGridView)
IMPLEMENT_DYNCREATE(CMyDataGXGridView, CMyGXGridView)

BEGIN_MESSAGE_MAP(CMyGXGridView, CGXGridView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

namespace {

// Cells are laid out in pixels of a screen of this density.
constexpr double kGridScreenDpi = 96.0;
// Header and footer lines, in points.
constexpr int kGridPrintLinePoints = 9;

// Data of a file are shown, not edited here.
CGXStyle DataCellStyle()
{
    CGXStyle style;
    style.SetReadOnly(TRUE).SetHorizontalAlignment(DT_RIGHT).SetInterior(RGB(255, 255, 255));
    return style;
}

CGXStyle DataHeaderStyle()
{
    CGXStyle style;
    style.SetReadOnly(TRUE).SetHorizontalAlignment(DT_CENTER).SetBold(TRUE).SetInterior(RGB(212, 208, 200));
    return style;
}

CGXStyle DataNoteStyle()
{
    CGXStyle style;
    style.SetReadOnly(TRUE).SetHorizontalAlignment(DT_LEFT).SetInterior(RGB(255, 255, 224));
    return style;
}

// "$p" and "$n" (either case) of a header or footer text.
QString GridPrintLineText(const CString& text, int nPage, int nPages)
{
    QString line = AfxToQt(text);
    line.replace("$p", QString::number(nPage), Qt::CaseInsensitive);
    line.replace("$n", QString::number(nPages), Qt::CaseInsensitive);
    return line;
}

// The non-empty lines of the header or footer texts (rows with all three
// texts empty are left out).
std::vector<std::array<CString, 3>> GridPrintLines(const CGXProperties* pProps, bool bHeader)
{
    std::vector<std::array<CString, 3>> lines;
    if (pProps == nullptr)
        return lines;
    for (int r = 1; r <= CGXProperties::kHeadFootRows; ++r) {
        std::array<CString, 3> line;
        bool bAny = false;
        for (int c = 1; c <= CGXProperties::kHeadFootCols; ++c) {
            line[static_cast<std::size_t>(c - 1)] = bHeader ? pProps->GetHeaderText(r, c) : pProps->GetFooterText(r, c);
            bAny = bAny || !line[static_cast<std::size_t>(c - 1)].IsEmpty();
        }
        if (bAny)
            lines.push_back(line);
    }
    return lines;
}

} // namespace

// What a print run puts on each page.
struct CMyGXGridView::CPrintPlan {
    std::vector<std::pair<ROWCOL, ROWCOL>> pages;
    double scale = 1.0;
    int headerHeight = 0;
    int footerHeight = 0;
    int lineHeight = 0;
    BOOL bRowHeaders = FALSE;
    BOOL bColHeaders = FALSE;
};

CMyGXGridView::CPrintPlan CMyGXGridView::PlanPages(QPrinter& printer)
{
    CPrintPlan plan;
    const CGXProperties* pProps = GetParam() != nullptr ? GetParam()->GetProperties() : nullptr;
    if (pProps != nullptr) {
        double dTop = 0, dLeft = 0, dBottom = 0, dRight = 0;
        pProps->GetMargins(dTop, dLeft, dBottom, dRight);
        printer.setPageOrientation(pProps->GetLandscape() ? QPageLayout::Landscape : QPageLayout::Portrait);
        printer.setPageMargins(QMarginsF(dLeft, dTop, dRight, dBottom), QPageLayout::Inch);
        plan.bRowHeaders = pProps->GetDisplayRowHeaders();
        plan.bColHeaders = pProps->GetDisplayColHeaders();
    }
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    plan.lineHeight = kGridPrintLinePoints * printer.resolution() / 72 * 3 / 2;
    plan.headerHeight = static_cast<int>(GridPrintLines(pProps, true).size()) * plan.lineHeight;
    plan.footerHeight = static_cast<int>(GridPrintLines(pProps, false).size()) * plan.lineHeight;
    const ROWCOL nFirstCol = plan.bRowHeaders ? 0 : 1;
    const long gridWidth = std::max<long>(1, CalcSumOfColWidths(nFirstCol, GetColCount()));
    plan.scale = printer.resolution() / kGridScreenDpi;
    plan.scale = std::min(plan.scale, static_cast<double>(page.width()) / static_cast<double>(gridWidth));
    const double available =
        std::max(1.0, (page.height() - plan.headerHeight - plan.footerHeight) / plan.scale -
                          (plan.bColHeaders ? GetRowHeight(0) : 0));
    double used = 0;
    ROWCOL nPageFirst = 0;
    ROWCOL nLastShown = 0;
    const ROWCOL nRows = GetRowCount();
    for (ROWCOL nRow = 1; nRow <= nRows; ++nRow) {
        if (!IsGridRowShown(nRow))
            continue;
        const int height = GetRowHeight(nRow);
        if (nPageFirst != 0 && used + height > available) {
            plan.pages.emplace_back(nPageFirst, nLastShown);
            nPageFirst = 0;
            used = 0;
        }
        if (nPageFirst == 0)
            nPageFirst = nRow;
        used += height;
        nLastShown = nRow;
    }
    if (nPageFirst != 0)
        plan.pages.emplace_back(nPageFirst, nLastShown);
    return plan;
}

int CMyGXGridView::CountPrintPages(QPrinter& printer)
{
    return static_cast<int>(PlanPages(printer).pages.size());
}

int CMyGXGridView::PrintGrid(QPrinter& printer)
{
    const CPrintPlan plan = PlanPages(printer);
    QPainter painter;
    if (!painter.begin(&printer))
        return 0;
    const CGXProperties* pProps = GetParam() != nullptr ? GetParam()->GetProperties() : nullptr;
    const auto headers = GridPrintLines(pProps, true);
    const auto footers = GridPrintLines(pProps, false);
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const int nPages = static_cast<int>(plan.pages.size());
    QFont lineFont = painter.font();
    lineFont.setPointSize(kGridPrintLinePoints);
    const auto drawLines = [&](const std::vector<std::array<CString, 3>>& lines, int top, int nPage) {
        painter.setFont(lineFont);
        painter.setPen(Qt::black);
        int y = top;
        for (const auto& line : lines) {
            const QRect box(0, y, page.width(), plan.lineHeight);
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, GridPrintLineText(line[0], nPage, nPages));
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, GridPrintLineText(line[1], nPage, nPages));
            painter.drawText(box, Qt::AlignRight | Qt::AlignVCenter, GridPrintLineText(line[2], nPage, nPages));
            y += plan.lineHeight;
        }
    };
    m_dPrintScale = plan.scale;
    for (int i = 0; i < nPages; ++i) {
        if (i > 0)
            printer.newPage();
        drawLines(headers, 0, i + 1);
        drawLines(footers, page.height() - plan.footerHeight, i + 1);
        painter.save();
        painter.translate(0, plan.headerHeight);
        CDC dc(&painter);
        PrepareGridDC(&dc, TRUE);
        DrawGridRows(&dc, plan.pages[static_cast<std::size_t>(i)].first, plan.pages[static_cast<std::size_t>(i)].second,
                     plan.bRowHeaders, plan.bColHeaders);
        painter.restore();
    }
    painter.end();
    m_dPrintScale = 1.0;
    return nPages;
}

void CMyGXGridView::PrepareGridDC(CDC* pDC, BOOL bPrinting)
{
    if (!bPrinting || pDC == nullptr || pDC->GetPainter() == nullptr)
        return;
    pDC->GetPainter()->scale(m_dPrintScale, m_dPrintScale);
}

void CMyGXGridView::OnFilePrint()
{
    // The printer and page of File > Print Setup, when the user chose them.
    const QPrinterInfo printerInfo = QPrinterInfo::printerInfo(AfxSetupPrinterName());
    if (printerInfo.isNull()) {
        AfxMessageBox(kNoPrinterText, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    AfxApplyPrintSetup(printer);
    PrintGrid(printer);
}

void CMyGXGridView::OnFilePrintPreview()
{
    QPrinter printer(QPrinter::HighResolution);
    CGridPrintPreviewDlg preview(printer, [this](QPrinter& target) { PrintGrid(target); }, this);
    preview.DoModal();
}

// The grid and its styles map may come from elsewhere (a view sharing
// them); only what is missing is made here.
void CMyDataGXGridView::OnInitialUpdate()
{
    if (GetParam() == nullptr)
        SetParam(new CGXGridParam, TRUE);
    if (GetParam()->GetStylesMap() == nullptr) {
        auto* pStylesMap = new CGXStylesMap;
        pStylesMap->CreateStandardStyles();
        const CGXStyle cell = DataCellStyle();
        pStylesMap->RegisterStyle(kStyleDataCell, cell);
        pStylesMap->RegisterStyle(kStyleDataValue, cell);
        pStylesMap->RegisterStyle(kStyleDataHeader, DataHeaderStyle());
        pStylesMap->RegisterStyle(kStyleDataTime, cell);
        pStylesMap->RegisterStyle(kStyleDataFlag, cell);
        pStylesMap->RegisterStyle(kStyleDataNote, DataNoteStyle());
        pStylesMap->ReadProfile();
        GetParam()->SetStylesMap(pStylesMap, TRUE);
    }
    CMyGXGridView::OnInitialUpdate();
}
