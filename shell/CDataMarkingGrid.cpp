#include "shell/CDataMarkingGrid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CDataMarkingGrid, CUGCtrl)

namespace {

struct ColumnSpec {
    const char* heading;
    int cellType;
    short align;
    DWORD statusBit;
};

constexpr ColumnSpec kColumns[CDataMarkingGrid::NUM_COLS] = {
    {"Time", UGCT_NORMAL, UG_ALIGNLEFT, 0},
    {"Data", UGCT_NORMAL, UG_ALIGNRIGHT, 0},
    {"Delete", UGCT_CHECKBOX, UG_ALIGNCENTER, 0x08},
    {"Bad", UGCT_CHECKBOX, UG_ALIGNCENTER, 0x80},
    {"Suspect", UGCT_CHECKBOX, UG_ALIGNCENTER, 0x40},
    {"Note", UGCT_NORMAL, UG_ALIGNLEFT, 0},
};

constexpr int kDefColWidth = 75;
constexpr int kDefRowHeadingWidth = 40;

} // namespace

DWORD CDataMarkingGrid::StatusBitOfColumn(int nCol)
{
    return nCol >= 0 && nCol < NUM_COLS ? kColumns[nCol].statusBit : 0;
}

void CDataMarkingGrid::OnSetup()
{
    SetDefColWidth(kDefColWidth);
    SetNumberCols(NUM_COLS);
    SetColWidth(COL_TIME, static_cast<int>(kDefColWidth * kTimeColumnScale));
    FitColumnsToHeadings();
    SetSH_Width(static_cast<int>(kDefRowHeadingWidth * kRowHeadingScale));
    SetMultiSelectMode(TRUE);
    EnableMenu(TRUE);
    AddMenuItem(ID_MENU_MARK, "&Mark");
    AddMenuItem(ID_MENU_UNMARK, "&Unmark");
    AddMenuItem(ID_MENU_TOGGLE, "&Toggle");
    SetNumberRows(0);
}

void CDataMarkingGrid::OnGetCell(int nCol, long nRow, CUGCell* pCell)
{
    if (nRow < 0 && nCol >= 0 && nCol < NUM_COLS) {
        pCell->SetText(kColumns[nCol].heading);
    } else if (nCol < 0 && nRow >= 0) {
        CString number;
        number.Format("%ld", nRow + 1);
        pCell->SetText(number);
    }
}

void CDataMarkingGrid::SetRow(long nRow, LPCTSTR time, LPCTSTR value, DWORD status)
{
    for (int col = 0; col < NUM_COLS; ++col) {
        CUGCell cell;
        GetCell(col, nRow, &cell);
        cell.SetCellType(kColumns[col].cellType);
        cell.SetAlignment(static_cast<short>(kColumns[col].align | UG_ALIGNVCENTER));
        if (col == COL_TIME)
            cell.SetText(time);
        else if (col == COL_DATA)
            cell.SetText(value);
        else if (IsMarkColumn(col))
            cell.SetText((status & kColumns[col].statusBit) != 0 ? "1" : "0");
        else
            cell.SetText("");
        SetCell(col, nRow, &cell);
    }
}

void CDataMarkingGrid::FitTimeColumn()
{
    if (m_hWnd == nullptr)
        return;
    const QFontMetrics metrics(m_hWnd->font());
    int widest = 0;
    for (long row = 0; row < GetNumberRows(); ++row)
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromUtf8(QuickGetText(COL_TIME, row).GetString())));
    // The style draws a cell's text inside a margin on either side.
    const int margin = m_hWnd->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_hWnd) + 1;
    const int defaultWidth = static_cast<int>(kDefColWidth * kTimeColumnScale);
    SetColWidth(COL_TIME, std::max(defaultWidth, widest + 2 * margin));
    ShowAllColumns();
}

// A heading wider than its column's default width (in a larger font)
// widens the column instead of being cut.
void CDataMarkingGrid::FitColumnsToHeadings()
{
    auto* table = qobject_cast<QTableWidget*>(m_hWnd);
    if (table == nullptr)
        return;
    const QFontMetrics metrics(table->horizontalHeader()->font());
    // The header draws its text inside a margin on either side.
    const int margin = m_hWnd->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, m_hWnd);
    for (int col = 0; col < NUM_COLS; ++col) {
        const int needed = metrics.horizontalAdvance(QString::fromUtf8(kColumns[col].heading)) + 2 * margin;
        if (GetColWidth(col) < needed)
            SetColWidth(col, needed);
    }
}

void CDataMarkingGrid::ShowAllColumns()
{
    auto* table = qobject_cast<QTableWidget*>(m_hWnd);
    if (table == nullptr)
        return;
    // The row headings keep the width the grid fixed for them.
    const QHeaderView* rows = table->verticalHeader();
    int width = rows->isVisible() ? std::max(rows->sizeHint().width(), rows->minimumWidth()) : 0;
    for (int col = 0; col < table->columnCount(); ++col)
        width += table->columnWidth(col);
    width += 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width();
    table->setMinimumWidth(width);
    QWidget* window = table->window();
    if (window != table)
        window->resize(window->size().expandedTo(window->minimumSizeHint()));
}

BOOL CDataMarkingGrid::IsMarked(int nCol, long nRow)
{
    return std::strcmp(QuickGetText(nCol, nRow), "1") == 0;
}

int CDataMarkingGrid::SetMark(int nCol, long nRow, BOOL bMarked)
{
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return UG_ERROR;
    cell.SetText(bMarked ? "1" : "0");
    if (SetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return UG_ERROR;
    return RedrawCell(nCol, nRow);
}

void CDataMarkingGrid::MarkSelection(int nMode)
{
    BOOL bChanged = FALSE;
    int col = 0;
    long row = 0;
    for (int found = EnumFirstSelected(&col, &row); found == UG_SUCCESS; found = EnumNextSelected(&col, &row)) {
        if (!IsMarkColumn(col))
            continue;
        const BOOL bWas = IsMarked(col, row);
        const BOOL bMarked = nMode == MARK ? TRUE : nMode == UNMARK ? FALSE : !bWas;
        if (SetMark(col, row, bMarked) != UG_SUCCESS)
            break;
        bChanged = bChanged || bMarked != bWas;
    }
    if (bChanged)
        m_bModified = TRUE;
}

int CDataMarkingGrid::OnCellTypeNotify(long nID, int, long, long nMsg, long)
{
    if (nID == UGCT_CHECKBOX && nMsg == UGCT_CHECKBOXSET)
        m_bModified = TRUE;
    return TRUE;
}

void CDataMarkingGrid::OnMenuCommand(int, long, int, int nItem)
{
    switch (nItem) {
    case ID_MENU_MARK:
        MarkSelection(MARK);
        break;
    case ID_MENU_UNMARK:
        MarkSelection(UNMARK);
        break;
    case ID_MENU_TOGGLE:
        MarkSelection(TOGGLE);
        break;
    default:
        break;
    }
}

void CDataMarkingGrid::OnTH_LClicked(int nCol, long, int)
{
    if (!IsMarkColumn(nCol) || GetNumberRows() <= 0)
        return;
    ClearSelections();
    SelectRange(nCol, 0, nCol, GetNumberRows() - 1);
    GotoCell(nCol, 0);
}
