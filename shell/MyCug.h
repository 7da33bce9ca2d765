#pragma once
// The grid that lists the live parameters of one device in the run-mode
// device view: two columns and a pair of rows per parameter, the name above
// the unit in column 0 and the value, one joined cell over both rows, in
// column 1. The number of pairs is the setting "QuickViewDataPanelNumParm".
// Pair 0 starts with heading texts that the view may overwrite.
//
// A drop-list value cell reports the chosen entry to the grid's parent as
// message WM_GRID_DROPLIST_CHOICE, wParam the cell's parameter value and
// lParam the entry's index in the cell's list.

#include "platform/ui/CUGCtrl.h"

class CColorProp;

class MyCug : public CUGCtrl {
    DECLARE_DYNAMIC(MyCug)
public:
    static constexpr UINT WM_GRID_DROPLIST_CHOICE = WM_USER + 162;
    static constexpr COLORREF CellBackColor = RGB(255, 255, 224);
    static constexpr COLORREF NameBorderColor = RGB(255, 255, 224);
    static constexpr int DefColWidth = 60;
    static constexpr int DefRowHeight = 18;
    // Column 0 takes this share of the width left of the vertical scroll bar.
    static constexpr double NameColumnShare = 5.5 / 10;

    // Empties every pair from pair 1 on; pair 0 keeps what it shows.
    void ClearValues();
    // The normal (or, with bAlarm, the alarm) text and background colours.
    void SetCellColors(int nCol, long nRow, const CColorProp& colors, BOOL bAlarm);
    void SetCellTextColor(int nCol, long nRow, const CColorProp& colors);
    // Stores the value as the cell's parameter: UG_SUCCESS, or UG_ERROR when
    // the cell cannot be read or written.
    int SetCellParam(int nCol, long nRow, long nParam);

    int GetNumPairs() const { return static_cast<int>(GetNumberRows() / 2); }

    void OnSetup() override;
    void OnGetCell(int nCol, long nRow, CUGCell* pCell) override;
    int OnCellTypeNotify(long nID, int nCol, long nRow, long nMsg, long nParam) override;
    int OnHint(int nCol, long nRow, int nSection, CString* pString) override;
    int OnSortEvaluate(CUGCell* pCell1, CUGCell* pCell2, int nFlags) override;

    // The index of choice among the entries of a drop-list label (each
    // ended by a line feed); -1 when no entry equals it.
    static int DropListEntryIndex(const CString& label, const CString& choice);

protected:
    // The view's layout stretches the grid with the window: the columns
    // keep their shares of the new width, so no blank strip is left
    // beside the values.
    afx_msg void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()

private:
    void SetUpPair(long nPair);
    void SetColumnWidths();
};
