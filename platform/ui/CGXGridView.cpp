#include "platform/ui/CGXGridView.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CDC.h"
#include "platform/ui/COXSkin.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WndWidgets.h"

#include "platform/win/RegistryStore.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNCREATE(CGXGridView, CView)

using CAfxGridTable = TAfxWindowWidget<QTableView>;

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

CGXStyle& CGXStyle::SetEnabled(BOOL bEnabled)
{
    m_bEnabled = bEnabled ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetFaceName(LPCTSTR lpszFace)
{
    m_face = CString(lpszFace != nullptr ? lpszFace : "");
    return *this;
}

CGXStyle& CGXStyle::SetFontSize(int nPoints)
{
    m_nFontSize = nPoints;
    return *this;
}

CGXStyle& CGXStyle::SetItalic(BOOL bItalic)
{
    m_bItalic = bItalic ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetUnderline(BOOL bUnderline)
{
    m_bUnderline = bUnderline ? TRUE : FALSE;
    return *this;
}

CGXStyle& CGXStyle::SetStrikeOut(BOOL bStrikeOut)
{
    m_bStrikeOut = bStrikeOut ? TRUE : FALSE;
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
    take(m_bEnabled, other.m_bEnabled);
    take(m_face, other.m_face);
    take(m_nFontSize, other.m_nFontSize);
    take(m_bItalic, other.m_bItalic);
    take(m_bUnderline, other.m_bUnderline);
    take(m_bStrikeOut, other.m_bStrikeOut);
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
// CGXProperties

CGXProperties::CGXProperties() = default;

bool CGXProperties::InRange(int nRow, int nCol)
{
    return nRow >= 1 && nRow <= kHeadFootRows && nCol >= 1 && nCol <= kHeadFootCols;
}

CString CGXProperties::GetHeaderText(int nRow, int nCol) const
{
    return InRange(nRow, nCol) ? m_header[nRow - 1][nCol - 1] : CString();
}

void CGXProperties::SetHeaderText(int nRow, int nCol, LPCTSTR lpszText)
{
    if (InRange(nRow, nCol))
        m_header[nRow - 1][nCol - 1] = lpszText != nullptr ? lpszText : "";
}

CString CGXProperties::GetFooterText(int nRow, int nCol) const
{
    return InRange(nRow, nCol) ? m_footer[nRow - 1][nCol - 1] : CString();
}

void CGXProperties::SetFooterText(int nRow, int nCol, LPCTSTR lpszText)
{
    if (InRange(nRow, nCol))
        m_footer[nRow - 1][nCol - 1] = lpszText != nullptr ? lpszText : "";
}

void CGXProperties::GetMargins(double& dTop, double& dLeft, double& dBottom, double& dRight) const
{
    dTop = m_dTop;
    dLeft = m_dLeft;
    dBottom = m_dBottom;
    dRight = m_dRight;
}

void CGXProperties::SetMargins(double dTop, double dLeft, double dBottom, double dRight)
{
    m_dTop = dTop;
    m_dLeft = dLeft;
    m_dBottom = dBottom;
    m_dRight = dRight;
}

namespace {

// Settings of the print properties, by key. Margins are kept in
// thousandths of an inch.
constexpr int kGridMilsPerInch = 1000;

struct CGridPropFlag {
    const char* key;
    BOOL CGXProperties::*member;
};

} // namespace

BOOL CGXProperties::ReadProfile()
{
    if (m_strSection.IsEmpty())
        return FALSE;
    const CRegistryStore& store = AfxGetRegistryStore();
    const LPCTSTR section = m_strSection;
    const auto inches = [&](LPCTSTR key, double value) {
        return static_cast<int>(store.GetProfileInt(section, key, static_cast<int>(value * kGridMilsPerInch))) /
               static_cast<double>(kGridMilsPerInch);
    };
    m_dTop = inches("MarginTop", m_dTop);
    m_dLeft = inches("MarginLeft", m_dLeft);
    m_dBottom = inches("MarginBottom", m_dBottom);
    m_dRight = inches("MarginRight", m_dRight);
    const auto flag = [&](LPCTSTR key, BOOL value) {
        return store.GetProfileInt(section, key, value ? 1 : 0) != 0 ? TRUE : FALSE;
    };
    m_bLandscape = flag("Landscape", m_bLandscape);
    m_bPrintFrame = flag("PrintFrame", m_bPrintFrame);
    m_bBlackWhite = flag("BlackWhite", m_bBlackWhite);
    m_bRowHeaders = flag("RowHeaders", m_bRowHeaders);
    m_bColHeaders = flag("ColHeaders", m_bColHeaders);
    m_bPrinterMetrics = flag("PrinterMetrics", m_bPrinterMetrics);
    return TRUE;
}

BOOL CGXProperties::WriteProfile() const
{
    if (m_strSection.IsEmpty())
        return FALSE;
    CRegistryStore& store = AfxGetRegistryStore();
    const LPCTSTR section = m_strSection;
    BOOL bOk = TRUE;
    const auto inches = [&](LPCTSTR key, double value) {
        bOk &= store.WriteProfileInt(section, key, static_cast<int>(value * kGridMilsPerInch + 0.5));
    };
    inches("MarginTop", m_dTop);
    inches("MarginLeft", m_dLeft);
    inches("MarginBottom", m_dBottom);
    inches("MarginRight", m_dRight);
    const auto flag = [&](LPCTSTR key, BOOL value) { bOk &= store.WriteProfileInt(section, key, value ? 1 : 0); };
    flag("Landscape", m_bLandscape);
    flag("PrintFrame", m_bPrintFrame);
    flag("BlackWhite", m_bBlackWhite);
    flag("RowHeaders", m_bRowHeaders);
    flag("ColHeaders", m_bColHeaders);
    flag("PrinterMetrics", m_bPrinterMetrics);
    return bOk;
}

// ---------------------------------------------------------------------------
// CGXGridParam

CGXGridParam::~CGXGridParam()
{
    if (m_bDeleteStylesMap)
        delete m_pStylesMap;
    if (m_bDeleteProperties)
        delete m_pProperties;
}

void CGXGridParam::SetStylesMap(CGXStylesMap* pStylesMap, BOOL bMustDelete)
{
    if (m_bDeleteStylesMap && m_pStylesMap != pStylesMap)
        delete m_pStylesMap;
    m_pStylesMap = pStylesMap;
    m_bDeleteStylesMap = bMustDelete;
}

void CGXGridParam::SetProperties(CGXProperties* pProperties, BOOL bMustDelete)
{
    if (m_bDeleteProperties && m_pProperties != pProperties)
        delete m_pProperties;
    m_pProperties = pProperties;
    m_bDeleteProperties = bMustDelete;
}

// ---------------------------------------------------------------------------
// Controls

namespace {

CDCFont GridFontOf(const CGXStyle& style)
{
    CDCFont font;
    font.face = style.GetFaceName();
    font.nPoints = style.GetFontSize();
    font.bBold = style.GetBold();
    font.bItalic = style.GetItalic();
    font.bUnderline = style.GetUnderline();
    font.bStrikeOut = style.GetStrikeOut();
    return font;
}

} // namespace

BOOL CGXControl::OnGridWndProc(UINT, WPARAM, LPARAM, LRESULT&)
{
    return FALSE;
}

void CGXControl::Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style)
{
    if (pDC == nullptr)
        return;
    pDC->FillSolidRect(rect, style.GetInterior());
    const CRect textRect(rect.left + 2, rect.top, rect.right - 2, rect.bottom);
    const CString text = style.GetValue();
    if (!text.IsEmpty())
        pDC->DrawCellText(text, textRect, style.GetHorizontalAlignment(), GridFontOf(style), style.GetTextColor());
    const int right = rect.right - 1;
    const int bottom = rect.bottom - 1;
    pDC->DrawCellLine(rect.left, rect.top, right, rect.top, kGridLineColor);
    pDC->DrawCellLine(rect.left, bottom, right, bottom, kGridLineColor);
    pDC->DrawCellLine(rect.left, rect.top, rect.left, bottom, kGridLineColor);
    pDC->DrawCellLine(right, rect.top, right, bottom, kGridLineColor);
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

// While printing, a device without a painter (a metafile) gets a picture
// of the window.
void CGXWndWrapper::Draw(CDC* pDC, CRect rect, ROWCOL, ROWCOL, const CGXStyle& style)
{
    if (m_pWnd == nullptr || m_pWnd->m_hWnd == nullptr) {
        if (pDC != nullptr)
            pDC->FillSolidRect(rect, style.GetInterior());
        return;
    }
    QWidget* widget = m_pWnd->m_hWnd;
    if (m_pGrid != nullptr && m_pGrid->IsPrinting()) {
        if (pDC == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
            return;
        widget->resize(rect.Width(), rect.Height());
        QPainter* painter = pDC->GetPainter();
        if (painter == nullptr) {
            QImage picture(rect.Width(), rect.Height(), QImage::Format_RGB32);
            picture.fill(Qt::white);
            widget->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
            pDC->DrawPicture(rect, picture);
            return;
        }
        painter->save();
        painter->translate(rect.left, rect.top);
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
// CGXGridModel: the Qt table's view of the grid. It composes the cells it is
// asked for, one at a time, and remembers the last one (Qt asks for a cell's
// text, colours, font and alignment one after the other).

class CGXGridModel : public QAbstractTableModel {
public:
    CGXGridModel(CGXGridView& grid, QObject* parent) : QAbstractTableModel(parent), m_pGrid(&grid) {}

    // The grid is going while its table may still be asked (as its window
    // closes): the model is empty from now on.
    void Detach()
    {
        beginResetModel();
        m_pGrid = nullptr;
        m_bCached = false;
        endResetModel();
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || m_pGrid == nullptr ? 0 : static_cast<int>(m_pGrid->GetGridRowCount());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() || m_pGrid == nullptr ? 0 : static_cast<int>(m_pGrid->GetColCount());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || m_pGrid == nullptr)
            return QVariant();
        return StyleData(Style(static_cast<ROWCOL>(index.row()) + 1, static_cast<ROWCOL>(index.column()) + 1),
                         role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole || m_pGrid == nullptr)
            return QVariant();
        const ROWCOL nRow = orientation == Qt::Horizontal ? 0 : static_cast<ROWCOL>(section) + 1;
        const ROWCOL nCol = orientation == Qt::Horizontal ? static_cast<ROWCOL>(section) + 1 : 0;
        return AfxToQt(Style(nRow, nCol).GetValue());
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid() || m_pGrid == nullptr)
            return Qt::NoItemFlags;
        const CGXStyle& style = Style(static_cast<ROWCOL>(index.row()) + 1, static_cast<ROWCOL>(index.column()) + 1);
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (style.GetEnabled())
            flags |= Qt::ItemIsSelectable;
        if (!style.GetReadOnly() && style.GetEnabled())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole || m_pGrid == nullptr)
            return false;
        CGXStyle change;
        change.SetValue(AfxFromQt(value.toString()));
        const ROWCOL nRow = static_cast<ROWCOL>(index.row()) + 1;
        const ROWCOL nCol = static_cast<ROWCOL>(index.column()) + 1;
        if (!m_pGrid->StoreCellStyle(nRow, nCol, change, 0))
            return false;
        CellChanged(nRow, nCol);
        return true;
    }

    void ResetAll()
    {
        beginResetModel();
        m_bCached = false;
        endResetModel();
    }

    void AllChanged()
    {
        m_bCached = false;
        if (rowCount(QModelIndex()) > 0 && columnCount(QModelIndex()) > 0)
            emit dataChanged(index(0, 0), index(rowCount(QModelIndex()) - 1, columnCount(QModelIndex()) - 1));
        emit headerDataChanged(Qt::Horizontal, 0, std::max(0, columnCount(QModelIndex()) - 1));
    }

    void CellChanged(ROWCOL nRow, ROWCOL nCol)
    {
        m_bCached = false;
        if (nRow == 0 || nCol == 0) {
            emit headerDataChanged(nRow == 0 ? Qt::Horizontal : Qt::Vertical, 0,
                                   std::max(0, (nRow == 0 ? columnCount(QModelIndex()) : rowCount(QModelIndex())) - 1));
            return;
        }
        const QModelIndex cell = index(static_cast<int>(nRow) - 1, static_cast<int>(nCol) - 1);
        emit dataChanged(cell, cell);
    }

private:
    const CGXStyle& Style(ROWCOL nRow, ROWCOL nCol) const
    {
        if (!m_bCached || m_nRow != nRow || m_nCol != nCol) {
            m_pGrid->ComposeStyleRowCol(nRow, nCol, m_style);
            m_nRow = nRow;
            m_nCol = nCol;
            m_bCached = true;
        }
        return m_style;
    }

    static QVariant StyleData(const CGXStyle& style, int role)
    {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole: return AfxToQt(style.GetValue());
        case Qt::BackgroundRole: return QBrush(AfxColorToQt(style.GetInterior()));
        case Qt::ForegroundRole: return QBrush(AfxColorToQt(style.GetTextColor()));
        case Qt::TextAlignmentRole: return static_cast<int>(ToQtAlignment(style.GetHorizontalAlignment()));
        case Qt::FontRole: {
            QFont font;
            if (!style.GetFaceName().IsEmpty())
                font.setFamily(AfxToQt(style.GetFaceName()));
            if (style.GetFontSize() > 0)
                font.setPointSize(style.GetFontSize());
            font.setBold(style.GetBold() != FALSE);
            font.setItalic(style.GetItalic() != FALSE);
            font.setUnderline(style.GetUnderline() != FALSE);
            font.setStrikeOut(style.GetStrikeOut() != FALSE);
            return font;
        }
        default: return QVariant();
        }
    }

    CGXGridView* m_pGrid;
    mutable bool m_bCached = false;
    mutable ROWCOL m_nRow = 0;
    mutable ROWCOL m_nCol = 0;
    mutable CGXStyle m_style;
};

// ---------------------------------------------------------------------------
// CGXGridView

BEGIN_MESSAGE_MAP(CGXGridView, CView)
    ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
    ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrint)
END_MESSAGE_MAP()

CGXGridView::CGXGridView() = default;

CGXGridView::~CGXGridView()
{
    if (m_pModel != nullptr)
        m_pModel->Detach();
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
    m_pModel = new CGXGridModel(*this, table);
    table->setModel(m_pModel);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setSelectionMode(QAbstractItemView::ContiguousSelection);
    table->horizontalHeader()->setDefaultSectionSize(kDefaultColWidth);
    table->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    const auto scrolled = [this](UINT nMessage) {
        return [this, nMessage] {
            NotifyControls(nMessage);
            PlaceControls();
        };
    };
    QObject::connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, table, scrolled(WM_HSCROLL));
    QObject::connect(table->verticalScrollBar(), &QScrollBar::valueChanged, table, scrolled(WM_VSCROLL));
    return table;
}

QTableView* CGXGridView::Table() const
{
    return qobject_cast<QTableView*>(m_hWnd);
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
    if (m_pParam->GetProperties() == nullptr)
        m_pParam->SetProperties(new CGXProperties, TRUE);
    ShowAll();
    CView::OnInitialUpdate();
}

void CGXGridView::OnDraw(CDC*) {}

BOOL CGXGridView::OnPreparePrinting(CPrintInfo*)
{
    return TRUE;
}

void CGXGridView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CGXGridView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CGXGridView::PrepareGridDC(CDC*, BOOL) {}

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
    if (range.top > range.bottom || range.left > range.right || range.bottom > GetGridRowCount() ||
        range.right > m_nCols)
        return FALSE;
    BOOL bAll = TRUE;
    for (ROWCOL nRow = range.top; nRow <= range.bottom; ++nRow) {
        for (ROWCOL nCol = range.left; nCol <= range.right; ++nCol) {
            if (!StoreCellStyle(nRow, nCol, style, 0))
                bAll = FALSE;
        }
    }
    return bAll;
}

BOOL CGXGridView::StoreCellStyle(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, int)
{
    m_cells[{nRow, nCol}].ChangeStyle(style);
    ShowCell(nRow, nCol);
    return TRUE;
}

BOOL CGXGridView::FillCellStyle(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int nType) const
{
    if (nType < 0)
        return FALSE;
    auto found = m_cells.find({nRow, nCol});
    if (found == m_cells.end())
        return FALSE;
    if (found->second.GetIncludeBaseStyle()) {
        const CGXStylesMap* pMap = m_pParam != nullptr ? m_pParam->GetStylesMap() : nullptr;
        if (const CGXStyle* pBase = pMap != nullptr ? pMap->LookupStyle(found->second.GetBaseStyle()) : nullptr)
            style.ChangeStyle(*pBase);
    }
    style.ChangeStyle(found->second);
    return TRUE;
}

CString CGXGridView::GetValueRowCol(ROWCOL nRow, ROWCOL nCol) const
{
    CGXStyle style;
    ComposeStyleRowCol(nRow, nCol, style);
    return style.GetValue();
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
    if (nRow != 0 && nCol != 0) {
        style.ChangeStyle(m_tableStyle);
        auto column = m_colStyles.find(nCol);
        if (column != m_colStyles.end())
            style.ChangeStyle(column->second);
    }
    FillCellStyle(nRow, nCol, style, 0);
    // Headers without a text of their own show their row or column number.
    if ((nRow == 0) != (nCol == 0) && !style.GetIncludeValue()) {
        CString number;
        number.Format("%u", nRow == 0 ? nCol : nRow);
        style.SetValue(number);
    }
}

void CGXGridView::SetColStyle(ROWCOL nCol, const CGXStyle& style)
{
    m_colStyles[nCol].ChangeStyle(style);
    if (m_pModel != nullptr && !m_bLockUpdate)
        m_pModel->AllChanged();
}

void CGXGridView::SetTableStyle(const CGXStyle& style)
{
    m_tableStyle.ChangeStyle(style);
    if (m_pModel != nullptr && !m_bLockUpdate)
        m_pModel->AllChanged();
}

void CGXGridView::SetCoveredCellsRowCol(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
{
    if (nBottom < nTop || nRight < nLeft)
        return;
    m_covers.erase({nTop, nLeft});
    if (nBottom > nTop || nRight > nLeft)
        m_covers.emplace(CellKey{nTop, nLeft}, CGXRange(nTop, nLeft, nBottom, nRight));
    if (!m_bLockUpdate)
        ApplyCovers();
}

BOOL CGXGridView::GetCoveredCellsRowCol(ROWCOL nRow, ROWCOL nCol, CGXRange& range) const
{
    // The merges are few (a report has some dozens), so a walk is enough.
    for (const auto& [key, cover] : m_covers) {
        if (nRow >= cover.top && nRow <= cover.bottom && nCol >= cover.left && nCol <= cover.right) {
            range = cover;
            return TRUE;
        }
    }
    return FALSE;
}

void CGXGridView::RemoveCoveredCells(ROWCOL nRow, ROWCOL nCol)
{
    m_covers.erase({nRow, nCol});
    if (!m_bLockUpdate)
        ApplyCovers();
}

void CGXGridView::ClearCoveredCells()
{
    m_covers.clear();
    if (!m_bLockUpdate)
        ApplyCovers();
}

void CGXGridView::HideRows(ROWCOL nFrom, ROWCOL nTo, BOOL bHide)
{
    if (nTo < nFrom)
        return;
    // Cut [nFrom, nTo] out of the ranges, then add it back when hidden.
    std::map<ROWCOL, ROWCOL> kept;
    for (const auto& [first, last] : m_hiddenRows) {
        if (last < nFrom || first > nTo) {
            kept.emplace(first, last);
            continue;
        }
        if (first < nFrom)
            kept.emplace(first, nFrom - 1);
        if (last > nTo)
            kept.emplace(nTo + 1, last);
    }
    if (bHide)
        kept.emplace(nFrom, nTo);
    m_hiddenRows = std::move(kept);
    if (!m_bLockUpdate)
        ApplyHiddenRows();
}

BOOL CGXGridView::IsRowHidden(ROWCOL nRow) const
{
    auto after = m_hiddenRows.upper_bound(nRow);
    if (after == m_hiddenRows.begin())
        return FALSE;
    --after;
    return nRow <= after->second ? TRUE : FALSE;
}

BOOL CGXGridView::IsGridRowShown(ROWCOL nRow) const
{
    return !IsRowHidden(nRow);
}

void CGXGridView::HideCols(ROWCOL nFrom, ROWCOL nTo, BOOL bHide)
{
    for (ROWCOL nCol = nFrom; nCol <= nTo && nCol >= nFrom; ++nCol) {
        if (bHide)
            m_hiddenCols[nCol] = true;
        else
            m_hiddenCols.erase(nCol);
    }
    if (!m_bLockUpdate)
        ShowAll();
}

BOOL CGXGridView::IsColHidden(ROWCOL nCol) const
{
    return m_hiddenCols.count(nCol) != 0 ? TRUE : FALSE;
}

void CGXGridView::SetColWidth(ROWCOL nCol, int nWidth)
{
    m_colWidths[nCol] = std::max(0, nWidth);
    if (QTableView* table = Table(); table != nullptr && nCol >= 1)
        table->horizontalHeader()->resizeSection(static_cast<int>(nCol) - 1, m_colWidths[nCol]);
}

int CGXGridView::GetColWidth(ROWCOL nCol) const
{
    auto found = m_colWidths.find(nCol);
    return found != m_colWidths.end() ? found->second : kDefaultColWidth;
}

void CGXGridView::SetRowHeight(ROWCOL nRow, int nHeight)
{
    m_rowHeights[nRow] = std::max(0, nHeight);
    if (QTableView* table = Table(); table != nullptr && nRow >= 1)
        table->verticalHeader()->resizeSection(static_cast<int>(nRow) - 1, m_rowHeights[nRow]);
}

int CGXGridView::GetRowHeight(ROWCOL nRow) const
{
    auto found = m_rowHeights.find(nRow);
    return found != m_rowHeights.end() ? found->second : kDefaultRowHeight;
}

long CGXGridView::CalcSumOfRowHeights(ROWCOL nFrom, ROWCOL nTo) const
{
    long sum = 0;
    for (ROWCOL nRow = nFrom; nRow <= nTo && nRow >= nFrom; ++nRow) {
        if (!IsGridRowShown(nRow)) {
            // Skip the rest of a hidden range at once.
            auto after = m_hiddenRows.upper_bound(nRow);
            if (after != m_hiddenRows.begin() && std::prev(after)->second >= nRow && !m_hiddenRows.empty()) {
                const ROWCOL last = std::prev(after)->second;
                if (last >= nTo)
                    break;
                nRow = last;
            }
            continue;
        }
        sum += GetRowHeight(nRow);
    }
    return sum;
}

long CGXGridView::CalcSumOfColWidths(ROWCOL nFrom, ROWCOL nTo) const
{
    long sum = 0;
    for (ROWCOL nCol = nFrom; nCol <= nTo && nCol >= nFrom; ++nCol) {
        if (!IsColHidden(nCol))
            sum += GetColWidth(nCol);
    }
    return sum;
}

BOOL CGXGridView::LockUpdate(BOOL bLock)
{
    const BOOL bOld = m_bLockUpdate;
    m_bLockUpdate = bLock ? TRUE : FALSE;
    return bOld;
}

CString CGXGridView::FormatDelimitedLine(const std::vector<CString>& fields, LPCTSTR lpszSeparator)
{
    const std::string separator = lpszSeparator != nullptr ? lpszSeparator : ",";
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i != 0)
            line += separator;
        const std::string value = static_cast<LPCTSTR>(fields[i]);
        const bool bQuote = (!separator.empty() && value.find(separator) != std::string::npos) ||
                            value.find_first_of("\"\r\n") != std::string::npos;
        if (!bQuote) {
            line += value;
            continue;
        }
        line += '"';
        for (char c : value) {
            if (c == '"')
                line += '"';
            line += c;
        }
        line += '"';
    }
    line += "\r\n";
    return CString(line.c_str());
}

CString CGXGridView::GetDelimitedText(const CGXRange& range, LPCTSTR lpszSeparator) const
{
    std::string lines;
    std::vector<CString> fields;
    for (ROWCOL nRow = range.top; nRow <= range.bottom && nRow >= range.top; ++nRow) {
        if (!IsGridRowShown(nRow))
            continue;
        fields.clear();
        for (ROWCOL nCol = range.left; nCol <= range.right && nCol >= range.left; ++nCol) {
            CGXRange cover(0, 0);
            const bool bCovered = GetCoveredCellsRowCol(nRow, nCol, cover) && (cover.top != nRow || cover.left != nCol);
            fields.push_back(bCovered ? CString() : GetValueRowCol(nRow, nCol));
        }
        lines += static_cast<LPCTSTR>(FormatDelimitedLine(fields, lpszSeparator));
    }
    return CString(lines.c_str());
}

void CGXGridView::RegisterControl(WORD nControlId, std::unique_ptr<CGXControl> pControl)
{
    if (pControl == nullptr) {
        m_controls.erase(nControlId);
        return;
    }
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
    QTableView* table = Table();
    if (m_bPrinting || table == nullptr) {
        const ROWCOL nTop = m_bPrinting ? m_nPrintTopRow : 0;
        const ROWCOL nLeft = m_bPrinting ? m_nPrintLeftCol : 0;
        const int x = nCol > nLeft ? static_cast<int>(CalcSumOfColWidths(nLeft, nCol - 1)) : 0;
        const int y = nRow > nTop ? static_cast<int>(CalcSumOfRowHeights(nTop, nRow - 1)) : 0;
        return CRect(x, y, x + GetColWidth(nCol), y + GetRowHeight(nRow));
    }
    if (nRow == 0 || nCol == 0)
        return CRect();
    const QRect cell = table->visualRect(m_pModel->index(static_cast<int>(nRow) - 1, static_cast<int>(nCol) - 1));
    return CRect(cell.left(), cell.top(), cell.left() + cell.width(), cell.top() + cell.height());
}

QWidget* CGXGridView::GetGridWindow() const
{
    return Table() != nullptr ? Table()->viewport() : nullptr;
}

void CGXGridView::DrawGrid(CDC* pDC)
{
    DrawGridRows(pDC, 1, GetGridRowCount(), TRUE, TRUE);
}

void CGXGridView::DrawGridRows(CDC* pDC, ROWCOL nFromRow, ROWCOL nToRow, BOOL bRowHeaders, BOOL bColHeaders)
{
    if (pDC == nullptr)
        return;
    m_bPrinting = TRUE;
    const ROWCOL nLeft = bRowHeaders && !IsColHidden(0) ? 0 : 1;
    std::vector<ROWCOL> rows;
    if (bColHeaders && IsGridRowShown(0))
        rows.push_back(0);
    for (ROWCOL nRow = std::max<ROWCOL>(nFromRow, 1); nRow <= nToRow && nRow <= GetGridRowCount(); ++nRow) {
        if (IsGridRowShown(nRow))
            rows.push_back(nRow);
    }
    // Row tops and column lefts of the drawing.
    std::map<ROWCOL, int> rowTop;
    int y = 0;
    for (ROWCOL nRow : rows) {
        rowTop[nRow] = y;
        y += GetRowHeight(nRow);
    }
    std::map<ROWCOL, int> colLeft;
    int x = 0;
    for (ROWCOL nCol = nLeft; nCol <= m_nCols; ++nCol) {
        if (IsColHidden(nCol) && nCol != 0)
            continue;
        colLeft[nCol] = x;
        x += GetColWidth(nCol);
    }
    const ROWCOL nFirstBodyRow = rows.empty() ? 0 : (rows.front() == 0 && rows.size() > 1 ? rows[1] : rows.front());
    const auto bottomOf = [&](ROWCOL nLast) {
        auto it = rowTop.upper_bound(nLast);
        if (it == rowTop.begin())
            return 0;
        --it;
        return it->second + GetRowHeight(it->first);
    };
    const auto rightOf = [&](ROWCOL nLast) {
        auto it = colLeft.upper_bound(nLast);
        if (it == colLeft.begin())
            return 0;
        --it;
        return it->second + GetColWidth(it->first);
    };
    for (ROWCOL nRow : rows) {
        for (const auto& [nCol, left] : colLeft) {
            CGXRange cover(nRow, nCol);
            const BOOL bCovered = nRow != 0 && nCol != 0 && GetCoveredCellsRowCol(nRow, nCol, cover);
            if (bCovered) {
                const bool bStart = cover.left == nCol && (cover.top == nRow || (cover.top < nRow && nRow == nFirstBodyRow));
                if (!bStart)
                    continue;
                const CRect rect(left, rowTop[nRow], rightOf(cover.right), bottomOf(cover.bottom));
                if (rect.Height() > 0 && rect.Width() > 0)
                    DrawCell(pDC, rect, cover.top, cover.left);
                continue;
            }
            DrawCell(pDC, CRect(left, rowTop[nRow], left + GetColWidth(nCol), rowTop[nRow] + GetRowHeight(nRow)),
                     nRow, nCol);
        }
    }
    m_bPrinting = FALSE;
}

void CGXGridView::DrawCell(CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol)
{
    CGXStyle style;
    ComposeStyleRowCol(nRow, nCol, style);
    const CGXProperties* pProps = m_pParam != nullptr ? m_pParam->GetProperties() : nullptr;
    if (pProps != nullptr && pProps->GetBlackWhite())
        style.SetInterior(RGB(255, 255, 255)).SetTextColor(RGB(0, 0, 0));
    CGXControl* pControl = GetRegisteredControl(style.GetControl());
    if (pControl != nullptr)
        pControl->Draw(pDC, rect, nRow, nCol, style);
    else
        CGXControl(this).Draw(pDC, rect, nRow, nCol, style);
}

void CGXGridView::ResizeColWidthsToFit()
{
    QTableView* table = Table();
    if (table == nullptr)
        return;
    table->resizeColumnsToContents();
    for (ROWCOL nCol = 1; nCol <= m_nCols; ++nCol)
        m_colWidths[nCol] = table->horizontalHeader()->sectionSize(static_cast<int>(nCol) - 1);
}

void CGXGridView::Redraw()
{
    ShowAll();
}

void CGXGridView::ShowAll()
{
    QTableView* table = Table();
    if (table == nullptr || m_pModel == nullptr || m_bLockUpdate)
        return;
    m_pModel->ResetAll();
    table->horizontalHeader()->setVisible(IsGridRowShown(0) != FALSE);
    table->verticalHeader()->setVisible(IsColHidden(0) == FALSE);
    for (ROWCOL nCol = 1; nCol <= m_nCols; ++nCol) {
        table->setColumnHidden(static_cast<int>(nCol) - 1, IsColHidden(nCol) != FALSE);
        table->horizontalHeader()->resizeSection(static_cast<int>(nCol) - 1, GetColWidth(nCol));
    }
    for (const auto& [nRow, nHeight] : m_rowHeights) {
        if (nRow >= 1 && nRow <= GetGridRowCount())
            table->verticalHeader()->resizeSection(static_cast<int>(nRow) - 1, nHeight);
    }
    ApplyCovers();
    ApplyHiddenRows();
    PlaceControls();
}

void CGXGridView::ApplyCovers()
{
    QTableView* table = Table();
    if (table == nullptr)
        return;
    table->clearSpans();
    const ROWCOL nRows = GetGridRowCount();
    for (const auto& [key, cover] : m_covers) {
        if (cover.top == 0 || cover.left == 0 || cover.bottom > nRows || cover.right > m_nCols)
            continue;
        table->setSpan(static_cast<int>(cover.top) - 1, static_cast<int>(cover.left) - 1,
                       static_cast<int>(cover.bottom - cover.top) + 1, static_cast<int>(cover.right - cover.left) + 1);
    }
}

// Only rows whose state changes are touched: a grid of many rows changes
// few at a time.
void CGXGridView::ApplyHiddenRows()
{
    QTableView* table = Table();
    if (table == nullptr)
        return;
    QHeaderView* header = table->verticalHeader();
    const int nRows = static_cast<int>(GetGridRowCount());
    for (int i = 0; i < nRows; ++i) {
        const bool bHide = !IsGridRowShown(static_cast<ROWCOL>(i) + 1);
        if (header->isSectionHidden(i) != bHide)
            header->setSectionHidden(i, bHide);
    }
}

// Wrapped windows sit over their cells.
void CGXGridView::PlaceControls()
{
    if (Table() == nullptr || m_controls.empty())
        return;
    for (const auto& [key, cell] : m_cells) {
        if (key.first == 0 || key.second == 0 || key.first > GetGridRowCount())
            continue;
        CGXStyle style;
        ComposeStyleRowCol(key.first, key.second, style);
        if (CGXControl* pControl = GetRegisteredControl(style.GetControl()))
            pControl->Draw(nullptr, CalcRectFromRowCol(key.first, key.second), key.first, key.second, style);
    }
}

void CGXGridView::ShowCell(ROWCOL nRow, ROWCOL nCol)
{
    if (m_pModel == nullptr || m_bLockUpdate || nRow > GetGridRowCount() || nCol > m_nCols)
        return;
    m_pModel->CellChanged(nRow, nCol);
    CGXStyle style;
    ComposeStyleRowCol(nRow, nCol, style);
    if (CGXControl* pControl = GetRegisteredControl(style.GetControl()); pControl != nullptr && nRow != 0 && nCol != 0)
        pControl->Draw(nullptr, CalcRectFromRowCol(nRow, nCol), nRow, nCol, style);
}

// The base grid cannot print; the program's grid views (CMyGXGridView) can.
void CGXGridView::OnFilePrint()
{
    AfxMessageBox(kNoPrintingText, MB_OK | MB_ICONINFORMATION);
}
