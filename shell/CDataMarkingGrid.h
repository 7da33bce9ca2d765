#pragma once
// The grid of the data-marking dialog: one row per record of the month,
// its time and value, the three marks as check boxes (Delete: status bit
// 8, Bad: 0x80, Suspect: 0x40) and an empty note. Any change of a mark
// sets the modified flag; loading and saving clear it.

#include "platform/ui/CUGCtrl.h"

class CDataMarkingGrid : public CUGCtrl {
    DECLARE_DYNAMIC(CDataMarkingGrid)
public:
    enum Column { COL_TIME = 0, COL_DATA, COL_DELETE, COL_BAD, COL_SUSPECT, COL_NOTE, NUM_COLS };
    enum MarkMode { MARK = 0, UNMARK = 1, TOGGLE = 2 };

    static constexpr double kTimeColumnScale = 1.75;
    static constexpr double kRowHeadingScale = 1.25;
    // The pop-up menu's items; their ids are those of the dialog's buttons.
    enum : UINT { ID_MENU_MARK = 2730, ID_MENU_UNMARK = 2731, ID_MENU_TOGGLE = 2732 };

    // The status bit a mark column stands for; 0 for other columns.
    static DWORD StatusBitOfColumn(int nCol);
    static BOOL IsMarkColumn(int nCol) { return StatusBitOfColumn(nCol) != 0; }

    BOOL IsModified() const { return m_bModified; }
    void SetModified(BOOL bModified) { m_bModified = bModified; }

    // Marks, unmarks or toggles every selected mark cell; other cells are
    // skipped. The walk ends at a cell that cannot be read or written.
    void MarkSelection(int nMode);
    BOOL IsMarked(int nCol, long nRow);
    // Fills one row: time text, value text and the three marks of status.
    void SetRow(long nRow, LPCTSTR time, LPCTSTR value, DWORD status);
    // Widens the Time column to its longest text in the grid's font, so a
    // long date and time format is not cut; it never gets narrower than
    // the column's default width.
    void FitTimeColumn();
    // Makes the window around the grid wide enough to show every column
    // without scrolling sideways; it grows and never shrinks.
    void ShowAllColumns();

    void OnSetup() override;
    void OnGetCell(int nCol, long nRow, CUGCell* pCell) override;
    int OnCellTypeNotify(long nID, int nCol, long nRow, long nMsg, long nParam) override;
    // The pop-up menu's Mark, Unmark and Toggle work on the selection.
    void OnMenuCommand(int nCol, long nRow, int nSection, int nItem) override;
    // A click on the heading of a mark column selects that whole column.
    void OnTH_LClicked(int nCol, long nRow, int nUpDn) override;

private:
    int SetMark(int nCol, long nRow, BOOL bMarked);
    void FitColumnsToHeadings();

    BOOL m_bModified = FALSE;
};
