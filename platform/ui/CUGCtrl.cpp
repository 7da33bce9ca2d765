#include "platform/ui/CUGCtrl.h"

#include "platform/ui/CMenu.h"
#include "platform/ui/COXSkin.h"
#include "platform/ui/ControlWidgets.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/WndWidgets.h"

#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QLayout>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <cstring>

IMPLEMENT_DYNAMIC(CUGCtrl, CWnd)

namespace {

using CAfxTableWidget = TAfxWindowWidget<QTableWidget>;

// Where a cell keeps its bottom border colour for the painter.
constexpr int BottomBorderRole = Qt::UserRole + 1;

Qt::Alignment AlignmentOf(short nAlign)
{
    Qt::Alignment alignment = (nAlign & UG_ALIGNRIGHT)    ? Qt::AlignRight
                              : (nAlign & UG_ALIGNCENTER) ? Qt::AlignHCenter
                                                          : Qt::AlignLeft;
    alignment |= (nAlign & UG_ALIGNBOTTOM) ? Qt::AlignBottom : (nAlign & UG_ALIGNTOP) ? Qt::AlignTop : Qt::AlignVCenter;
    return alignment;
}

// Paints a cell, then the thin bottom border the cell asks for.
class CGridCellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QVariant border = index.data(BottomBorderRole);
        if (!border.isValid())
            return;
        painter->save();
        painter->setPen(QPen(border.value<QColor>(), 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
};

} // namespace

// ---------------------------------------------------------------------------

void CUGCell::SetText(LPCTSTR lpszText)
{
    m_text = lpszText != nullptr ? lpszText : "";
}

void CUGCell::SetNumber(double dValue)
{
    if (m_nDecimals >= 0)
        m_text.Format("%.*f", m_nDecimals, dValue);
    else
        m_text.Format("%g", dValue);
    m_nDataType = UGCELLDATA_NUMBER;
}

double CUGCell::GetNumber() const
{
    return std::strtod(m_text.GetString(), nullptr);
}

void CUGCell::SetFont(LPCTSTR lpszFace, int nHeight, int nWeight)
{
    m_fontFace = lpszFace != nullptr ? lpszFace : "";
    m_nFontHeight = nHeight;
    m_nFontWeight = nWeight;
}

// ---------------------------------------------------------------------------

CUGCtrl::CUGCtrl() = default;
CUGCtrl::~CUGCtrl() = default;

CUGCtrl::EPlaceResult CUGCtrl::CreateInPlaceOf(CWnd* pParentWnd, UINT nID)
{
    CWnd* pPlaceholder = pParentWnd->GetDlgItem(nID);
    if (pPlaceholder == nullptr)
        return EPlaceResult::kNoPlaceholder;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    pParentWnd->ScreenToClient(&rect);
    QWidget* placeholder = pPlaceholder->m_hWnd;
    QWidget* form = placeholder->parentWidget();
    pPlaceholder->SetDlgCtrlID(0);
    if (!CreateGrid(WS_CHILD | WS_VISIBLE, rect, pParentWnd, nID))
        return EPlaceResult::kNotCreated;
    if (form != nullptr && m_hWnd->parentWidget() != form)
        m_hWnd->setParent(form);
    if (form != nullptr && form->layout() != nullptr)
        delete form->layout()->replaceWidget(placeholder, m_hWnd);
    m_hWnd->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_hWnd->show();
    // Deleted with Qt's next pass: the layer's wrapper of a plain static
    // does not outlive its own release.
    placeholder->hide();
    placeholder->deleteLater();
    return EPlaceResult::kPlaced;
}

BOOL CUGCtrl::CreateGrid(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd != nullptr || pParentWnd == nullptr || pParentWnd->m_hWnd == nullptr)
        return FALSE;
    auto* table = new CAfxTableWidget(afxui::ClientArea(pParentWnd->m_hWnd));
    afxui::MarkWindow(table, AfxControlKind::Window, static_cast<int>(nID), dwStyle);
    table->setItemDelegate(new CGridCellPainter(table));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    // Cells draw their own borders; the grid itself has none.
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AttachCreatedWidget(table);
    const CRect area(rect);
    table->setGeometry(area.left, area.top, area.Width(), area.Height());
    QObject::connect(table, &QTableWidget::cellDoubleClicked, table,
                     [this](int row, int col) { OpenDropList(col, row); });
    QObject::connect(table, &QTableWidget::cellChanged, table, [this](int row, int col) { OnItemChanged(col, row); });
    QObject::connect(table->horizontalHeader(), &QHeaderView::sectionClicked, table,
                     [this](int col) { OnTH_LClicked(col, -1, 0); });
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(table, &QWidget::customContextMenuRequested, table, [this, table](const QPoint& pos) {
        const QModelIndex index = table->indexAt(pos);
        if (index.isValid())
            ShowCellMenu(index.column(), index.row());
    });
    OnSetup();
    table->setVisible((dwStyle & WS_VISIBLE) != 0);
    return TRUE;
}

QTableWidget* CUGCtrl::Table() const
{
    return qobject_cast<QTableWidget*>(m_hWnd);
}

BOOL CUGCtrl::IsCell(int nCol, long nRow) const
{
    return nCol >= 0 && nCol < m_nCols && nRow >= 0 && nRow < m_nRows;
}

int CUGCtrl::SetNumberCols(int nCols)
{
    if (nCols < 0)
        return UG_ERROR;
    m_nCols = nCols;
    if (QTableWidget* table = Table()) {
        table->setColumnCount(nCols);
        for (int col = 0; col < nCols; ++col)
            table->setColumnWidth(col, m_nDefColWidth);
    }
    ShowTopHeadings();
    return UG_SUCCESS;
}

// The top headings show what OnGetCell gives them; a column it leaves
// without text keeps the table's own number.
void CUGCtrl::ShowTopHeadings()
{
    QTableWidget* table = Table();
    if (table == nullptr)
        return;
    for (int col = 0; col < m_nCols; ++col) {
        CUGCell heading = m_default;
        heading.SetText("");
        OnGetCell(col, -1, &heading);
        if (heading.GetTextLength() > 0)
            table->setHorizontalHeaderItem(col, new QTableWidgetItem(AfxToQt(heading.GetText())));
    }
}

int CUGCtrl::SetNumberRows(long nRows)
{
    if (nRows < 0)
        return UG_ERROR;
    m_nRows = nRows;
    if (QTableWidget* table = Table()) {
        table->setRowCount(static_cast<int>(nRows));
        table->verticalHeader()->setDefaultSectionSize(m_nDefRowHeight);
    }
    for (long row = 0; row < nRows; ++row)
        for (int col = 0; col < m_nCols; ++col)
            ShowCell(col, row);
    return UG_SUCCESS;
}

int CUGCtrl::SetColWidth(int nCol, int nWidth)
{
    if (nCol < 0 || nCol >= m_nCols || nWidth < 0)
        return UG_ERROR;
    if (QTableWidget* table = Table())
        table->setColumnWidth(nCol, nWidth);
    return UG_SUCCESS;
}

int CUGCtrl::GetColWidth(int nCol) const
{
    QTableWidget* table = Table();
    return table != nullptr && nCol >= 0 && nCol < m_nCols ? table->columnWidth(nCol) : 0;
}

int CUGCtrl::SetDefColWidth(int nWidth)
{
    m_nDefColWidth = nWidth;
    return UG_SUCCESS;
}

int CUGCtrl::SetDefRowHeight(int nHeight)
{
    m_nDefRowHeight = nHeight;
    if (QTableWidget* table = Table()) {
        table->verticalHeader()->setMinimumSectionSize(1);
        table->verticalHeader()->setDefaultSectionSize(nHeight);
    }
    return UG_SUCCESS;
}

int CUGCtrl::GetRowHeight(long nRow) const
{
    QTableWidget* table = Table();
    return table != nullptr && nRow >= 0 && nRow < m_nRows ? table->rowHeight(static_cast<int>(nRow)) : 0;
}

int CUGCtrl::SetSH_Width(int nWidth)
{
    if (QTableWidget* table = Table()) {
        table->verticalHeader()->setVisible(nWidth > 0);
        table->verticalHeader()->setFixedWidth(nWidth > 0 ? nWidth : 0);
    }
    return UG_SUCCESS;
}

int CUGCtrl::SetTH_Height(int nHeight)
{
    if (QTableWidget* table = Table()) {
        table->horizontalHeader()->setVisible(nHeight > 0);
        table->horizontalHeader()->setFixedHeight(nHeight > 0 ? nHeight : 0);
    }
    return UG_SUCCESS;
}

int CUGCtrl::EnableJoins(BOOL bState)
{
    m_bJoins = bState;
    return UG_SUCCESS;
}

int CUGCtrl::JoinCells(int nStartCol, long nStartRow, int nEndCol, long nEndRow)
{
    if (!m_bJoins || !IsCell(nStartCol, nStartRow) || !IsCell(nEndCol, nEndRow) || nEndCol < nStartCol ||
        nEndRow < nStartRow)
        return UG_ERROR;
    for (int col = nStartCol; col <= nEndCol; ++col)
        for (long row = nStartRow; row <= nEndRow; ++row)
            m_joinStart[{col, row}] = {nStartCol, nStartRow};
    if (QTableWidget* table = Table())
        table->setSpan(static_cast<int>(nStartRow), nStartCol, static_cast<int>(nEndRow - nStartRow + 1),
                       nEndCol - nStartCol + 1);
    return UG_SUCCESS;
}

void CUGCtrl::GetJoinStartCell(int* pCol, long* pRow) const
{
    const auto join = m_joinStart.find({*pCol, *pRow});
    if (join == m_joinStart.end())
        return;
    *pCol = join->second.first;
    *pRow = join->second.second;
}

int CUGCtrl::SetGridDefault(const CUGCell* pCell)
{
    if (pCell == nullptr)
        return UG_ERROR;
    m_default = *pCell;
    return UG_SUCCESS;
}

int CUGCtrl::GetGridDefault(CUGCell* pCell) const
{
    if (pCell == nullptr)
        return UG_ERROR;
    *pCell = m_default;
    return UG_SUCCESS;
}

int CUGCtrl::GetCell(int nCol, long nRow, CUGCell* pCell)
{
    if (pCell == nullptr)
        return UG_ERROR;
    if ((nCol < 0 && nRow < m_nRows) || (nRow < 0 && nCol < m_nCols)) {
        *pCell = m_default;
        OnGetCell(nCol, nRow, pCell);
        return UG_SUCCESS;
    }
    if (!IsCell(nCol, nRow))
        return UG_ERROR;
    const auto cell = m_cells.find({nCol, nRow});
    *pCell = cell != m_cells.end() ? cell->second : m_default;
    return UG_SUCCESS;
}

int CUGCtrl::SetCell(int nCol, long nRow, const CUGCell* pCell)
{
    if (pCell == nullptr || !IsCell(nCol, nRow))
        return UG_ERROR;
    m_cells[{nCol, nRow}] = *pCell;
    ShowCell(nCol, nRow);
    return UG_SUCCESS;
}

int CUGCtrl::QuickSetText(int nCol, long nRow, LPCTSTR lpszText)
{
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return UG_ERROR;
    cell.SetText(lpszText);
    return SetCell(nCol, nRow, &cell);
}

CString CUGCtrl::QuickGetText(int nCol, long nRow)
{
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return CString();
    return cell.GetText();
}

int CUGCtrl::RedrawCell(int nCol, long nRow)
{
    if (!IsCell(nCol, nRow))
        return UG_ERROR;
    ShowCell(nCol, nRow);
    if (QTableWidget* table = Table())
        table->viewport()->update(table->visualRect(table->model()->index(static_cast<int>(nRow), nCol)));
    return UG_SUCCESS;
}

CString CUGCtrl::GetHintText(int nCol, long nRow)
{
    CString hint;
    OnHint(nCol, nRow, 0, &hint);
    return hint;
}

void CUGCtrl::ShowCell(int nCol, long nRow)
{
    QTableWidget* table = Table();
    if (table == nullptr || !IsCell(nCol, nRow))
        return;
    const auto stored = m_cells.find({nCol, nRow});
    const CUGCell& cell = stored != m_cells.end() ? stored->second : m_default;
    QTableWidgetItem* item = table->item(static_cast<int>(nRow), nCol);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        table->setItem(static_cast<int>(nRow), nCol, item);
    }
    m_bShowingCell = TRUE;
    if (cell.GetCellType() == UGCT_CHECKBOX) {
        item->setText(QString());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(std::strcmp(cell.GetText(), "1") == 0 ? Qt::Checked : Qt::Unchecked);
    } else {
        item->setText(AfxToQt(cell.GetText()));
    }
    item->setBackground(AfxColorToQt(cell.GetBackColor()));
    item->setForeground(AfxColorToQt(cell.GetTextColor()));
    item->setTextAlignment(AlignmentOf(cell.GetAlignment()));
    QFont font = table->font();
    if (!cell.GetFontFace().IsEmpty()) {
        font.setFamily(AfxToQt(cell.GetFontFace()));
        font.setPixelSize(cell.GetFontHeight() > 0 ? cell.GetFontHeight() : font.pixelSize());
        font.setWeight(static_cast<QFont::Weight>(cell.GetFontWeight()));
    }
    item->setFont(font);
    if (cell.GetBorder() & UG_BDR_BTHIN)
        item->setData(BottomBorderRole, AfxColorToQt(cell.GetBorderColor()));
    else
        item->setData(BottomBorderRole, QVariant());
    m_bShowingCell = FALSE;
}

BOOL CUGCtrl::ChooseDropListEntry(int nCol, long nRow, LPCTSTR lpszChoice)
{
    GetJoinStartCell(&nCol, &nRow);
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS || cell.GetCellType() != UGCT_DROPLIST)
        return FALSE;
    const CString choice(lpszChoice != nullptr ? lpszChoice : "");
    const int result = OnCellTypeNotify(UGCT_DROPLIST, nCol, nRow, UGCT_DROPLISTSELECT,
                                        reinterpret_cast<long>(choice.GetString()));
    if (result == 0)
        return FALSE;
    QuickSetText(nCol, nRow, choice);
    return TRUE;
}

void CUGCtrl::OpenDropList(int nCol, long nRow)
{
    QTableWidget* table = Table();
    CUGCell cell;
    GetJoinStartCell(&nCol, &nRow);
    if (table == nullptr || GetCell(nCol, nRow, &cell) != UG_SUCCESS || cell.GetCellType() != UGCT_DROPLIST)
        return;
    auto* list = new QComboBox(table);
    const QStringList entries = AfxToQt(cell.GetLabelText()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    list->addItems(entries);
    list->setCurrentText(AfxToQt(cell.GetText()));
    table->setCellWidget(static_cast<int>(nRow), nCol, list);
    QObject::connect(list, &QComboBox::activated, table, [this, table, list, nCol, nRow](int) {
        const CString choice = AfxFromQt(list->currentText());
        table->removeCellWidget(static_cast<int>(nRow), nCol);
        ChooseDropListEntry(nCol, nRow, choice);
    });
    list->showPopup();
}

int CUGCtrl::GetVScrollWidth() const
{
    QTableWidget* table = Table();
    return table != nullptr ? table->verticalScrollBar()->sizeHint().width() : 0;
}

int CUGCtrl::OnSortEvaluate(CUGCell* pCell1, CUGCell* pCell2, int nFlags)
{
    if (pCell1 == nullptr || pCell2 == nullptr)
        return 0;
    if (nFlags & UG_SORT_DESCENDING)
        std::swap(pCell1, pCell2);
    return std::strcmp(pCell1->GetText(), pCell2->GetText());
}

// ---------------------------------------------------------------------------
// Check boxes and selection

BOOL CUGCtrl::ClickCheckBox(int nCol, long nRow)
{
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS || cell.GetCellType() != UGCT_CHECKBOX)
        return FALSE;
    const BOOL bChecked = std::strcmp(cell.GetText(), "1") != 0;
    cell.SetText(bChecked ? "1" : "0");
    SetCell(nCol, nRow, &cell);
    OnCellTypeNotify(UGCT_CHECKBOX, nCol, nRow, UGCT_CHECKBOXSET, bChecked);
    return TRUE;
}

// The table changed a check state itself: the user clicked the box.
void CUGCtrl::OnItemChanged(int nCol, long nRow)
{
    QTableWidget* table = Table();
    CUGCell cell;
    if (m_bShowingCell || table == nullptr || GetCell(nCol, nRow, &cell) != UG_SUCCESS ||
        cell.GetCellType() != UGCT_CHECKBOX)
        return;
    const QTableWidgetItem* item = table->item(static_cast<int>(nRow), nCol);
    const bool bShown = item != nullptr && item->checkState() == Qt::Checked;
    if (bShown != (std::strcmp(cell.GetText(), "1") == 0))
        ClickCheckBox(nCol, nRow);
}

int CUGCtrl::SetMultiSelectMode(int nMode)
{
    QTableWidget* table = Table();
    if (table == nullptr)
        return UG_ERROR;
    table->setSelectionMode(nMode != 0 ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    return UG_SUCCESS;
}

int CUGCtrl::SelectRange(int nStartCol, long nStartRow, int nEndCol, long nEndRow)
{
    QTableWidget* table = Table();
    if (table == nullptr || !IsCell(nStartCol, nStartRow) || !IsCell(nEndCol, nEndRow))
        return UG_ERROR;
    const QTableWidgetSelectionRange range(static_cast<int>(std::min(nStartRow, nEndRow)), std::min(nStartCol, nEndCol),
                                           static_cast<int>(std::max(nStartRow, nEndRow)), std::max(nStartCol, nEndCol));
    table->setRangeSelected(range, true);
    return UG_SUCCESS;
}

int CUGCtrl::ClearSelections()
{
    if (QTableWidget* table = Table())
        table->clearSelection();
    return UG_SUCCESS;
}

int CUGCtrl::EnumFirstSelected(int* pCol, long* pRow)
{
    m_selected.clear();
    m_nNextSelected = 0;
    if (QTableWidget* table = Table()) {
        for (const QModelIndex& index : table->selectionModel()->selectedIndexes())
            m_selected.emplace_back(index.column(), static_cast<long>(index.row()));
    }
    std::sort(m_selected.begin(), m_selected.end(),
              [](const CellKey& a, const CellKey& b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    return EnumNextSelected(pCol, pRow);
}

int CUGCtrl::EnumNextSelected(int* pCol, long* pRow)
{
    if (pCol == nullptr || pRow == nullptr || m_nNextSelected >= m_selected.size())
        return UG_ERROR;
    *pCol = m_selected[m_nNextSelected].first;
    *pRow = m_selected[m_nNextSelected].second;
    ++m_nNextSelected;
    return UG_SUCCESS;
}

int CUGCtrl::GotoCell(int nCol, long nRow)
{
    if (!IsCell(nCol, nRow))
        return UG_ERROR;
    m_nCurrentCol = nCol;
    m_nCurrentRow = nRow;
    if (QTableWidget* table = Table())
        table->setCurrentCell(static_cast<int>(nRow), nCol, QItemSelectionModel::NoUpdate);
    return UG_SUCCESS;
}

// ---------------------------------------------------------------------------
// Pop-up menu

int CUGCtrl::EnableMenu(BOOL bState)
{
    m_bMenu = bState;
    return UG_SUCCESS;
}

int CUGCtrl::AddMenuItem(UINT nID, LPCTSTR lpszText)
{
    m_menuItems.emplace_back(nID, CString(lpszText != nullptr ? lpszText : ""));
    return UG_SUCCESS;
}

BOOL CUGCtrl::ShowCellMenu(int nCol, long nRow)
{
    if (!m_bMenu || m_menuItems.empty() || !IsCell(nCol, nRow) || !OnMenuStart(nCol, nRow, 0))
        return FALSE;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return FALSE;
    for (const auto& [nID, text] : m_menuItems)
        menu.AppendMenu(MF_STRING, nID, text);
    QPoint at = QCursor::pos();
    if (QTableWidget* table = Table())
        at = table->viewport()->mapToGlobal(table->visualRect(table->model()->index(static_cast<int>(nRow), nCol)).center());
    // The items are the grid's own: no command route decides whether they
    // are enabled, and the choice comes back here rather than as a message.
    const UINT chosen = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD, at.x(), at.y(), nullptr));
    if (chosen == 0)
        return FALSE;
    OnMenuCommand(nCol, nRow, 0, static_cast<int>(chosen));
    return TRUE;
}
