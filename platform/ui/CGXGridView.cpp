#include "platform/ui/CGXGridView.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WndWidgets.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableWidget>

IMPLEMENT_DYNCREATE(CGXGridView, CView)

using CAfxGridTable = TAfxWindowWidget<QTableWidget>;

namespace {

constexpr const char* kStandardName = "Standard";
constexpr const char* kRowHeaderName = "Row Header";
constexpr const char* kColHeaderName = "Column Header";
constexpr COLORREF kHeaderInterior = RGB(192, 192, 192);
constexpr COLORREF kGridLineColor = RGB(160, 160, 160);
constexpr const char* kNoPrintingText = "Printing is not available in this version.";

Qt::Alignment ToQtAlignment(DWORD dwAlign)
{
    if (dwAlign & DT_CENTER)
        return Qt::AlignHCenter | Qt::AlignVCenter;
    if (dwAlign & DT_RIGHT)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// ---------------------------------------------------------------------------
// CGXStyle

CGXStyle& CGXStyle::SetValue(LPCTSTR lpszValue)
{
    m_value = CString(lpszValue != nullptr ? lpszValue : "");
    return *this;
}

CGXStyle& CGXStyle::SetReadOnly(BOOL bReadOnly)
{
    m_bReadOnly = bReadOnly ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetHorizontalAlignment(DWORD dwAlign)
{
    m_dwAlign = dwAlign;
    return *this;
}

CGXStyle& CGXStyle::SetInterior(COLORREF color)
{
    m_crInterior = color;
    return *this;
}

CGXStyle& CGXStyle::SetTextColor(COLORREF color)
{
    m_crText = color;
    return *this;
}

CGXStyle& CGXStyle::SetBold(BOOL bBold)
{
    m_bBold = bBold ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetControl(WORD nControlId)
{
    m_nControl = nControlId;
    return *this;
}

CGXStyle& CGXStyle::SetBaseStyle(WORD nBaseStyleId)
{
    m_nBaseStyle = nBaseStyleId;
    return *this;
}

void CGXStyle::ChangeStyle(const CGXStyle& other)
{
    const auto take = [](auto& mine, const auto& theirs) {
        if (theirs.has_value())
            mine = theirs;
    };
    take(m_value, other.m_value);
    take(m_bReadOnly, other.m_bReadOnly);
    take(m_dwAlign, other.m_dwAlign);
    take(m_crInterior, other.m_crInterior);
    take(m_crText, other.m_crText);
    take(m_bBold, other.m_bBold);
    take(m_nControl, other.m_nControl);
    take(m_nBaseStyle, other.m_nBaseStyle);
}

// ---------------------------------------------------------------------------
// CGXStylesMap

void CGXStylesMap::CreateStandardStyles()
{
    CGXStyle standard;
    standard.SetInterior(RGB(255, 255, 255)).SetTextColor(RGB(0, 0, 0)).SetHorizontalAlignment(DT_LEFT);
    CGXStyle header;
    header.SetInterior(kHeaderInterior).SetHorizontalAlignment(DT_CENTER).SetReadOnly(TRUE).SetControl(
        GX_IDS_CTRL_STATIC);
    m_styles[kStandardStyleId] = Entry{0, kStandardName, standard, TRUE};
    m_styles[kRowHeaderStyleId] = Entry{0, kRowHeaderName, header, TRUE};
    m_styles[kColHeaderStyleId] = Entry{0, kColHeaderName, header, TRUE};
}

WORD CGXStylesMap::RegisterStyle(UINT nResourceID, const CGXStyle& style, BOOL bSystemStyle)
{
    CString name;
    if (!name.LoadString(nResourceID))
        name.Format("Style %u", nResourceID);
    return Add(nResourceID, name, style, bSystemStyle);
}

WORD CGXStylesMap::Add(UINT nResourceID, LPCTSTR lpszName, const CGXStyle& style, BOOL bSystem)
{
    if (const WORD nExisting = GetBaseStyleId(nResourceID); nExisting != 0) {
        m_styles[nExisting].style = style;
        return nExisting;
    }
    const WORD nId = m_nNextId++;
    m_styles[nId] = Entry{nResourceID, lpszName, style, bSystem};
    return nId;
}

WORD CGXStylesMap::GetBaseStyleId(UINT nResourceID) const
{
    if (nResourceID == 0)
        return 0;
    for (const auto& [nId, entry] : m_styles) {
        if (entry.nResourceID == nResourceID)
            return nId;
    }
    return 0;
}

const CGXStyle* CGXStylesMap::LookupStyle(WORD nStyleId) const
{
    auto found = m_styles.find(nStyleId);
    return found != m_styles.end() ? &found->second.style : nullptr;
}

CString CGXStylesMap::GetStyleName(WORD nStyleId) const
{
    auto found = m_styles.find(nStyleId);
    return found != m_styles.end() ? found->second.name : CString();
}

// ---------------------------------------------------------------------------
// CGXGridParam

CGXGridParam::~CGXGridParam()
{
    if (m_bDeleteStylesMap)
        delete m_pStylesMap;
}

void CGXGridParam::SetStylesMap(CGXStylesMap* pStylesMap, BOOL bMustDelete)
{
    if (m_bDeleteStylesMap && m_pStylesMap != pStylesMap)
        delete m_pStylesMap;
    m_pStylesMap = pStylesMap;
    m_bDeleteStylesMap = bMustDelete;
}

// ---------------------------------------------------------------------------
// Controls

BOOL CGXControl::OnGridWndProc(UINT, WPARAM, LPARAM, LRESULT&)
{
    return FALSE;
}

void CGXControl::Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style)
{
    if (pDC == nullptr)
        return;
    pDC->FillSolidRect(rect, style.GetInterior());
    QPainter* painter = pDC->GetPainter();
    if (painter == nullptr)
        return;
    painter->save();
    painter->setPen(AfxColorToQt(style.GetTextColor()));
    QFont font = painter->font();
    font.setBold(style.GetBold() != FALSE);
    painter->setFont(font);
    painter->drawText(QRect(rect.left + 2, rect.top, rect.Width() - 4, rect.Height()),
                      static_cast<int>(ToQtAlignment(style.GetHorizontalAlignment())), AfxToQt(style.GetValue()));
    painter->setPen(AfxColorToQt(kGridLineColor));
    painter->drawRect(QRect(rect.left, rect.top, rect.Width() - 1, rect.Height() - 1));
    painter->restore();
}

void CGXControl::SetActiveCell(ROWCOL nRow, ROWCOL nCol)
{
    m_nRow = nRow;
    m_nCol = nCol;
}

void CGXControl::Refresh()
{
    if (m_pGrid != nullptr)
        m_pGrid->Redraw();
}

CGXWndWrapper::CGXWndWrapper(CGXGridCore* pGrid, CWnd* pWnd, BOOL bNeedDestroy, BOOL bCanActivate,
                             BOOL bInvertBorders)
    : CGXControl(pGrid), m_pWnd(pWnd), m_bNeedDestroy(bNeedDestroy), m_bCanActivate(bCanActivate),
      m_bInvertBorders(bInvertBorders)
{
}

CGXWndWrapper::CGXWndWrapper(CGXGridCore* pGrid) : CGXControl(pGrid) {}

CGXWndWrapper::~CGXWndWrapper()
{
    if (m_bNeedDestroy && m_pWnd != nullptr && m_pWnd->m_hWnd != nullptr)
        m_pWnd->DestroyWindow();
}

void CGXWndWrapper::Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style)
{
    if (m_pWnd == nullptr || m_pWnd->m_hWnd == nullptr) {
        if (pDC != nullptr)
            pDC->FillSolidRect(rect, style.GetInterior());
        return;
    }
    QWidget* widget = m_pWnd->m_hWnd;
    if (m_pGrid != nullptr && m_pGrid->IsPrinting()) {
        QPainter* painter = pDC != nullptr ? pDC->GetPainter() : nullptr;
        if (painter == nullptr)
            return;
        painter->save();
        painter->translate(rect.left, rect.top);
        widget->resize(rect.Width(), rect.Height());
        widget->render(painter, QPoint(), QRegion(), QWidget::DrawChildren);
        painter->restore();
        return;
    }
    QWidget* gridWindow = m_pGrid != nullptr ? m_pGrid->GetGridWindow() : nullptr;
    if (gridWindow != nullptr && widget->parentWidget() != gridWindow)
        widget->setParent(gridWindow);
    widget->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
    widget->show();
}

// ---------------------------------------------------------------------------
// CGXGridView

BEGIN_MESSAGE_MAP(CGXGridView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrint)
END_MESSAGE_MAP()

CGXGridView::CGXGridView() = default;

CGXGridView::~CGXGridView()
{
    m_controls.clear();
    if (m_bDeleteParam)
        delete m_pParam;
}

void CGXGridView::SetParam(CGXGridParam* pParam, BOOL bMustDelete)
{
    if (m_bDeleteParam && m_pParam != pParam)
        delete m_pParam;
    m_pParam = pParam;
    m_bDeleteParam = bMustDelete;
}

QWidget* CGXGridView::CreateViewWidget(QWidget* parent)
{
    auto* table = new CAfxGridTable(parent);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    const auto scrolled = [this](UINT nMessage) { return [this, nMessage] { NotifyControls(nMessage); }; };
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, table, scrolled(WM_HSCROLL));
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, table, scrolled(WM_VSCROLL));
    return table;
}

QTableWidget* CGXGridView::Table() const
{
    return qobject_cast<QTableWidget*>(m_hWnd);
}

void CGXGridView::OnInitialUpdate()
{
    if (m_pParam == nullptr)
        SetParam(new CGXGridParam, TRUE);
    if (m_pParam->GetStylesMap() == nullptr) {
        auto* pStylesMap = new CGXStylesMap;
        pStylesMap->CreateStandardStyles();
        m_pParam->SetStylesMap(pStylesMap, TRUE);
    }
    ShowAll();
    CView::OnInitialUpdate();
}

void CGXGridView::OnDraw(CDC*) {}

BOOL CGXGridView::SetRowCount(ROWCOL nRows)
{
    m_nRows = nRows;
    ShowAll();
    return TRUE;
}

BOOL CGXGridView::SetColCount(ROWCOL nCols)
{
    m_nCols = nCols;
    ShowAll();
    return TRUE;
}

BOOL CGXGridView::SetValueRange(const CGXRange& range, LPCTSTR lpszValue)
{
    CGXStyle style;
    style.SetValue(lpszValue);
    return SetStyleRange(range, style);
}

BOOL CGXGridView::SetStyleRange(const CGXRange& range, const CGXStyle& style)
{
    if (range.top > range.bottom || range.left > range.right || range.bottom > m_nRows || range.right > m_nCols)
        return FALSE;
    for (ROWCOL nRow = range.top; nRow <= range.bottom; ++nRow) {
        for (ROWCOL nCol = range.left; nCol <= range.right; ++nCol) {
            m_cells[{nRow, nCol}].ChangeStyle(style);
            ShowCell(nRow, nCol);
        }
    }
    return TRUE;
}

CString CGXGridView::GetValueRowCol(ROWCOL nRow, ROWCOL nCol) const
{
    auto found = m_cells.find({nRow, nCol});
    return found != m_cells.end() ? found->second.GetValue() : CString();
}

void CGXGridView::ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const
{
    style = CGXStyle();
    const CGXStylesMap* pMap = m_pParam != nullptr ? m_pParam->GetStylesMap() : nullptr;
    const auto apply = [&style, pMap](WORD nStyleId) {
        if (const CGXStyle* pBase = pMap != nullptr ? pMap->LookupStyle(nStyleId) : nullptr)
            style.ChangeStyle(*pBase);
    };
    apply(CGXStylesMap::kStandardStyleId);
    if (nRow == 0)
        apply(CGXStylesMap::kColHeaderStyleId);
    else if (nCol == 0)
        apply(CGXStylesMap::kRowHeaderStyleId);
    auto found = m_cells.find({nRow, nCol});
    if (found != m_cells.end()) {
        if (found->second.GetIncludeBaseStyle())
            apply(found->second.GetBaseStyle());
        style.ChangeStyle(found->second);
    }
    // Headers without a text of their own show their row or column number.
    if ((nRow == 0) != (nCol == 0) && !style.GetIncludeValue()) {
        CString number;
        number.Format("%u", nRow == 0 ? nCol : nRow);
        style.SetValue(number);
    }
}

void CGXGridView::RegisterControl(WORD nControlId, std::unique_ptr<CGXControl> pControl)
{
    m_controls[nControlId] = std::move(pControl);
}

CGXControl* CGXGridView::GetRegisteredControl(WORD nControlId) const
{
    auto found = m_controls.find(nControlId);
    return found != m_controls.end() ? found->second.get() : nullptr;
}

void CGXGridView::NotifyControls(UINT nMessage)
{
    for (auto& [nId, pControl] : m_controls) {
        LRESULT result = 0;
        pControl->OnGridWndProc(nMessage, 0, 0, result);
    }
}

CRect CGXGridView::CalcRectFromRowCol(ROWCOL nRow, ROWCOL nCol) const
{
    if (m_bPrinting || Table() == nullptr) {
        const int x = static_cast<int>(nCol) * kPrintColWidth;
        const int y = static_cast<int>(nRow) * kPrintRowHeight;
        return CRect(x, y, x + kPrintColWidth, y + kPrintRowHeight);
    }
    QTableWidget* table = Table();
    if (nRow == 0 || nCol == 0)
        return CRect();
    const QRect cell = table->visualRect(table->model()->index(static_cast<int>(nRow) - 1, static_cast<int>(nCol) - 1));
    return CRect(cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height());
}

QWidget* CGXGridView::GetGridWindow() const
{
    return Table() != nullptr ? Table()->viewport() : nullptr;
}

void CGXGridView::DrawGrid(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    m_bPrinting = TRUE;
    for (ROWCOL nRow = 0; nRow <= m_nRows; ++nRow) {
        for (ROWCOL nCol = 0; nCol <= m_nCols; ++nCol) {
            CGXStyle style;
            ComposeStyleRowCol(nRow, nCol, style);
            const CRect rect = CalcRectFromRowCol(nRow, nCol);
            CGXControl* pControl = GetRegisteredControl(style.GetControl());
            if (pControl != nullptr)
                pControl->Draw(pDC, rect, nRow, nCol, style);
            else
                CGXControl(this).Draw(pDC, rect, nRow, nCol, style);
        }
    }
    m_bPrinting = FALSE;
}

void CGXGridView::ResizeColWidthsToFit()
{
    if (QTableWidget* table = Table())
        table->resizeColumnsToContents();
}

void CGXGridView::Redraw()
{
    ShowAll();
}

void CGXGridView::ShowAll()
{
    QTableWidget* table = Table();
    if (table == nullptr)
        return;
    table->setRowCount(static_cast<int>(m_nRows));
    table->setColumnCount(static_cast<int>(m_nCols));
    for (ROWCOL nRow = 0; nRow <= m_nRows; ++nRow)
        for (ROWCOL nCol = 0; nCol <= m_nCols; ++nCol)
            ShowCell(nRow, nCol);
}

// Header cells become the table's header items; the others its items.
void CGXGridView::ShowCell(ROWCOL nRow, ROWCOL nCol)
{
    QTableWidget* table = Table();
    if (table == nullptr || nRow > m_nRows || nCol > m_nCols || (nRow == 0 && nCol == 0))
        return;
    CGXStyle style;
    ComposeStyleRowCol(nRow, nCol, style);
    const QString text = AfxToQt(style.GetValue());
    if (nRow == 0 || nCol == 0) {
        auto* header = new QTableWidgetItem(text);
        if (nRow == 0)
            table->setHorizontalHeaderItem(static_cast<int>(nCol) - 1, header);
        else
            table->setVerticalHeaderItem(static_cast<int>(nRow) - 1, header);
        return;
    }
    // A wrapped window sits over its cell.
    if (CGXControl* pControl = GetRegisteredControl(style.GetControl()))
        pControl->Draw(nullptr, CalcRectFromRowCol(nRow, nCol), nRow, nCol, style);
    auto* item = new QTableWidgetItem(text);
    item->setBackground(AfxColorToQt(style.GetInterior()));
    item->setForeground(AfxColorToQt(style.GetTextColor()));
    item->setTextAlignment(ToQtAlignment(style.GetHorizontalAlignment()));
    QFont font = item->font();
    font.setBold(style.GetBold() != FALSE);
    item->setFont(font);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!style.GetReadOnly())
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    table->setItem(static_cast<int>(nRow) - 1, static_cast<int>(nCol) - 1, item);
}

// There is no printer support in this program yet: say so rather than
// pretend.
void CGXGridView::OnFilePrint()
{
    AfxMessageBox(kNoPrintingText, MB_OK | MB_ICONINFORMATION);
}
