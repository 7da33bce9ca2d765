#include "shell/MyCug.h"

#include "settings/CAppProfile.h"
#include "settings/CColorProp.h"
#include "settings/SettingsServices.h"

#include <cstring>
#include <utility>

IMPLEMENT_DYNAMIC(MyCug, CUGCtrl)

BEGIN_MESSAGE_MAP(MyCug, CUGCtrl)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

struct PairCellLook {
    int nHeight;
    int nWeight;
    short nAlign;
};

constexpr const char* CellFont = "Verdana";
constexpr PairCellLook NameLook{14, 700, UG_ALIGNRIGHT | UG_ALIGNBOTTOM};
constexpr PairCellLook UnitLook{12, 400, UG_ALIGNRIGHT | UG_ALIGNTOP};
constexpr PairCellLook ValueLook{20, 800, UG_ALIGNLEFT | UG_ALIGNVCENTER};

// The heading texts of pair 0.
constexpr const char* NameHeading = "Parameter Name ";
constexpr const char* UnitHeading = "(unit) ";
constexpr const char* ValueHeading = "Value";

void ApplyLook(CUGCell& cell, const PairCellLook& look)
{
    cell.SetFont(CellFont, look.nHeight, look.nWeight);
    cell.SetAlignment(look.nAlign);
}

int CompareNumbers(double d1, double d2)
{
    return d1 > d2 ? 1 : d1 == d2 ? 0 : -1;
}

int CompareTexts(const CUGCell& cell1, const CUGCell& cell2)
{
    if (cell1.GetTextLength() == 0)
        return 1;
    if (cell2.GetTextLength() == 0)
        return -1;
    return std::strcoll(cell1.GetText(), cell2.GetText());
}

} // namespace

void MyCug::OnSetup()
{
    CUGCell defaults;
    GetGridDefault(&defaults);
    defaults.SetBackColor(CellBackColor);
    defaults.SetBorder(0);
    SetGridDefault(&defaults);
    SetDefBackColor(RGB(255, 255, 255));
    SetDefColWidth(DefColWidth);
    SetDefRowHeight(DefRowHeight);
    SetSH_Width(0);
    SetTH_Height(0);
    EnableJoins(TRUE);

    const int nPairs = GetAppProfile().m_nQuickViewDataPanelNumParm;
    SetNumberCols(2);
    SetNumberRows(2L * (nPairs > 0 ? nPairs : 0));
    for (long pair = 0; pair < GetNumPairs(); ++pair)
        SetUpPair(pair);
    if (GetNumPairs() > 0) {
        QuickSetText(0, 0, NameHeading);
        QuickSetText(0, 1, UnitHeading);
        QuickSetText(1, 0, ValueHeading);
    }
    SetColumnWidths();
}

void MyCug::SetUpPair(long nPair)
{
    const long nameRow = 2 * nPair;
    CUGCell cell;
    GetCell(0, nameRow, &cell);
    ApplyLook(cell, NameLook);
    cell.SetBorder(UG_BDR_BTHIN);
    cell.SetBorderColor(NameBorderColor);
    SetCell(0, nameRow, &cell);

    GetCell(0, nameRow + 1, &cell);
    ApplyLook(cell, UnitLook);
    SetCell(0, nameRow + 1, &cell);

    GetCell(1, nameRow, &cell);
    ApplyLook(cell, ValueLook);
    SetCell(1, nameRow, &cell);
    JoinCells(1, nameRow, 1, nameRow + 1);
}

void MyCug::SetColumnWidths()
{
    CRect client;
    GetClientRect(&client);
    const int usable = client.Width() - GetVScrollWidth();
    const int nameWidth = static_cast<int>(NameColumnShare * usable);
    SetColWidth(0, nameWidth);
    SetColWidth(1, usable - nameWidth);
}

void MyCug::OnSize(UINT, int, int)
{
    if (GetNumberCols() == 2)
        SetColumnWidths();
}

void MyCug::ClearValues()
{
    for (long row = 2; row < GetNumberRows(); ++row) {
        for (int col = 0; col < 2; ++col) {
            CUGCell cell;
            if (GetCell(col, row, &cell) != UG_SUCCESS)
                continue;
            if (col == 0)
                cell.SetCellType(UGCT_NORMAL);
            cell.SetBackColor(CellBackColor);
            cell.SetText("");
            SetCell(col, row, &cell);
            RedrawCell(col, row);
        }
    }
}

void MyCug::SetCellColors(int nCol, long nRow, const CColorProp& colors, BOOL bAlarm)
{
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return;
    cell.SetTextColor(bAlarm ? colors.m_crAlarmText : colors.m_crText);
    cell.SetBackColor(bAlarm ? colors.m_crAlarmBack : colors.m_crBack);
    SetCell(nCol, nRow, &cell);
}

void MyCug::SetCellTextColor(int nCol, long nRow, const CColorProp& colors)
{
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return;
    cell.SetTextColor(colors.m_crText);
    SetCell(nCol, nRow, &cell);
}

int MyCug::SetCellParam(int nCol, long nRow, long nParam)
{
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return UG_ERROR;
    cell.SetParam(nParam);
    return SetCell(nCol, nRow, &cell);
}

void MyCug::OnGetCell(int nCol, long nRow, CUGCell* pCell)
{
    pCell->SetNumberDecimals(0);
    if (nCol < 0)
        pCell->SetNumber(static_cast<double>(nRow));
    else if (nRow < 0)
        pCell->SetNumber(nCol);
}

int MyCug::DropListEntryIndex(const CString& label, const CString& choice)
{
    int index = 0;
    int start = 0;
    for (int end = label.Find('\n'); end >= 0; end = label.Find('\n', start)) {
        if (label.Mid(start, end - start) == choice)
            return index;
        ++index;
        start = end + 1;
    }
    return -1;
}

int MyCug::OnCellTypeNotify(long nID, int nCol, long nRow, long nMsg, long nParam)
{
    if (nID != UGCT_DROPLIST || nMsg != UGCT_DROPLISTSELECT)
        return TRUE;
    CUGCell cell;
    if (GetCell(nCol, nRow, &cell) != UG_SUCCESS)
        return FALSE;
    const int index = DropListEntryIndex(cell.GetLabelText(), NotifyText(nParam));
    if (index < 0)
        return FALSE;
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_GRID_DROPLIST_CHOICE, static_cast<WPARAM>(cell.GetParam()), index);
    return TRUE;
}

int MyCug::OnHint(int nCol, long nRow, int, CString* pString)
{
    pString->Format("Col:%d Row:%ld", nCol, nRow);
    return TRUE;
}

int MyCug::OnSortEvaluate(CUGCell* pCell1, CUGCell* pCell2, int nFlags)
{
    if (pCell1 == nullptr && pCell2 == nullptr)
        return 0;
    if (pCell1 == nullptr)
        return 1;
    if (pCell2 == nullptr)
        return -1;
    if (nFlags & UG_SORT_DESCENDING)
        std::swap(pCell1, pCell2);
    switch (pCell1->GetDataType()) {
    case UGCELLDATA_STRING:
        if (pCell1->GetTextLength() == 0 && pCell2->GetTextLength() == 0)
            return 0;
        return CompareTexts(*pCell1, *pCell2);
    case UGCELLDATA_NUMBER:
    case UGCELLDATA_BOOL:
    case UGCELLDATA_CURRENCY:
        return CompareNumbers(pCell1->GetNumber(), pCell2->GetNumber());
    default:
        return CompareTexts(*pCell1, *pCell2);
    }
}
