#pragma once
// CUGCtrl: a small cell grid (over a Qt table) with the notification
// operations a program overrides: OnSetup once the grid exists, OnGetCell
// for the heading cells, OnCellTypeNotify when the user picks an entry of a
// drop-list cell, OnHint for a cell's tool tip and OnSortEvaluate to compare
// two cells. Cells carry text, colours, a font, an alignment, a bottom
// border, a 32-bit parameter, a cell type and a data type; cells may be
// joined into one.
//
// A drop-list cell (cell type UGCT_DROPLIST) lists its entries in its label
// text, each ended by a line feed; a double click opens the list, and the
// chosen entry is offered to OnCellTypeNotify (UGCT_DROPLISTSELECT), which
// accepts it (non-zero: the cell shows it) or refuses it (0).
//
// A check-box cell (cell type UGCT_CHECKBOX) is checked when its text is
// "1". A click of the user toggles it and tells OnCellTypeNotify
// (UGCT_CHECKBOXSET, the new state as the last argument).
//
// With multi-selection on, the user selects ranges of cells; the program
// walks them with EnumFirstSelected and EnumNextSelected, row by row. A
// click on a top heading is told to OnTH_LClicked.
//
// With the menu on, a right click on a cell offers the items added with
// AddMenuItem when OnMenuStart allows it; the chosen item's id goes to
// OnMenuCommand.

#include "platform/ui/CWnd.h"

#include <map>
#include <utility>
#include <vector>

class QTableWidget;

constexpr int UG_SUCCESS = 0;
constexpr int UG_ERROR = 1;

// Cell alignment bits.
constexpr short UG_ALIGNLEFT = 1;
constexpr short UG_ALIGNRIGHT = 2;
constexpr short UG_ALIGNCENTER = 4;
constexpr short UG_ALIGNTOP = 8;
constexpr short UG_ALIGNBOTTOM = 16;
constexpr short UG_ALIGNVCENTER = 32;

// Cell border bits.
constexpr short UG_BDR_BTHIN = 8;

// Cell data types.
constexpr short UGCELLDATA_STRING = 1;
constexpr short UGCELLDATA_NUMBER = 2;
constexpr short UGCELLDATA_BOOL = 3;
constexpr short UGCELLDATA_TIME = 4;
constexpr short UGCELLDATA_CURRENCY = 5;

// Cell types and their notifications.
constexpr int UGCT_NORMAL = 0;
constexpr int UGCT_DROPLIST = 1;
constexpr int UGCT_CHECKBOX = 3;
constexpr long UGCT_DROPLISTSELECT = 101;
constexpr long UGCT_CHECKBOXSET = 102;

// Sort flags of OnSortEvaluate.
constexpr int UG_SORT_ASCENDING = 1;
constexpr int UG_SORT_DESCENDING = 2;

class CUGCell {
public:
    void SetText(LPCTSTR lpszText);
    LPCTSTR GetText() const { return m_text.GetString(); }
    int GetTextLength() const { return m_text.GetLength(); }
    // The number as text with nDecimals decimals; the data type becomes number.
    void SetNumber(double dValue);
    double GetNumber() const;
    void SetNumberDecimals(int nDecimals) { m_nDecimals = nDecimals; }

    void SetLabelText(LPCTSTR lpszText) { m_label = lpszText; }
    LPCTSTR GetLabelText() const { return m_label.GetString(); }

    void SetBackColor(COLORREF color) { m_crBack = color; }
    COLORREF GetBackColor() const { return m_crBack; }
    void SetTextColor(COLORREF color) { m_crText = color; }
    COLORREF GetTextColor() const { return m_crText; }
    void SetFont(LPCTSTR lpszFace, int nHeight, int nWeight);
    CString GetFontFace() const { return m_fontFace; }
    int GetFontHeight() const { return m_nFontHeight; }
    int GetFontWeight() const { return m_nFontWeight; }
    void SetAlignment(short nAlign) { m_nAlign = nAlign; }
    short GetAlignment() const { return m_nAlign; }
    void SetBorder(short nBorder) { m_nBorder = nBorder; }
    short GetBorder() const { return m_nBorder; }
    void SetBorderColor(COLORREF color) { m_crBorder = color; }
    COLORREF GetBorderColor() const { return m_crBorder; }

    void SetParam(long nParam) { m_nParam = nParam; }
    long GetParam() const { return m_nParam; }
    void SetCellType(int nType) { m_nCellType = nType; }
    int GetCellType() const { return m_nCellType; }
    void SetDataType(short nType) { m_nDataType = nType; }
    short GetDataType() const { return m_nDataType; }

private:
    CString m_text;
    CString m_label;
    int m_nDecimals = -1;
    COLORREF m_crBack = RGB(255, 255, 255);
    COLORREF m_crText = RGB(0, 0, 0);
    CString m_fontFace;
    int m_nFontHeight = 0;
    int m_nFontWeight = 400;
    short m_nAlign = UG_ALIGNLEFT | UG_ALIGNVCENTER;
    short m_nBorder = 0;
    COLORREF m_crBorder = RGB(0, 0, 0);
    long m_nParam = 0;
    int m_nCellType = UGCT_NORMAL;
    short m_nDataType = UGCELLDATA_STRING;
};

class CUGCtrl : public CWnd {
    DECLARE_DYNAMIC(CUGCtrl)
public:
    CUGCtrl();
    ~CUGCtrl() override;

    // Creates the grid as a child window and calls OnSetup.
    BOOL CreateGrid(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    enum class EPlaceResult { kPlaced, kNoPlaceholder, kNotCreated };
    // Creates the grid in the place of the parent's control nID, a
    // placeholder of its dialog layout: the grid takes the placeholder's
    // rectangle, layout slot and id, and the placeholder goes.
    EPlaceResult CreateInPlaceOf(CWnd* pParentWnd, UINT nID);

    int SetNumberCols(int nCols);
    int GetNumberCols() const { return m_nCols; }
    int SetNumberRows(long nRows);
    long GetNumberRows() const { return m_nRows; }
    int SetColWidth(int nCol, int nWidth);
    int GetColWidth(int nCol) const;
    int SetDefColWidth(int nWidth);
    int SetDefRowHeight(int nHeight);
    int GetRowHeight(long nRow) const;
    // Side heading width and top heading height; 0 hides them.
    int SetSH_Width(int nWidth);
    int SetTH_Height(int nHeight);
    int EnableJoins(BOOL bState);
    int JoinCells(int nStartCol, long nStartRow, int nEndCol, long nEndRow);
    // The cell that joined cells show, for any cell of the join.
    void GetJoinStartCell(int* pCol, long* pRow) const;
    // Every cell without its own settings looks like this one.
    int SetGridDefault(const CUGCell* pCell);
    int GetGridDefault(CUGCell* pCell) const;
    int SetDefBackColor(COLORREF color) { m_crDefBack = color; return UG_SUCCESS; }

    // Cells by column and row; a negative column or row is a heading cell.
    int GetCell(int nCol, long nRow, CUGCell* pCell);
    int SetCell(int nCol, long nRow, const CUGCell* pCell);
    int QuickSetText(int nCol, long nRow, LPCTSTR lpszText);
    CString QuickGetText(int nCol, long nRow);
    int RedrawCell(int nCol, long nRow);
    // The hint (tool tip) text of a cell, from OnHint.
    CString GetHintText(int nCol, long nRow);

    // The user chose an entry of a drop-list cell; TRUE when accepted.
    BOOL ChooseDropListEntry(int nCol, long nRow, LPCTSTR lpszChoice);

    // The width of the vertical scroll bar the grid shows.
    int GetVScrollWidth() const;

    // Selection and the current cell.
    int SetMultiSelectMode(int nMode);
    int SelectRange(int nStartCol, long nStartRow, int nEndCol, long nEndRow);
    int ClearSelections();
    // The first (next) selected cell, row by row; UG_ERROR when none is left.
    int EnumFirstSelected(int* pCol, long* pRow);
    int EnumNextSelected(int* pCol, long* pRow);
    int GotoCell(int nCol, long nRow);
    int GetCurrentCol() const { return m_nCurrentCol; }
    long GetCurrentRow() const { return m_nCurrentRow; }
    // The user checks or clears a check-box cell; TRUE when it changed.
    BOOL ClickCheckBox(int nCol, long nRow);

    // The cells' pop-up menu.
    int EnableMenu(BOOL bState);
    int AddMenuItem(UINT nID, LPCTSTR lpszText);
    // The user's right click on a cell; TRUE when an item was chosen.
    BOOL ShowCellMenu(int nCol, long nRow);

    // Notifications.
    virtual void OnSetup() {}
    virtual void OnGetCell(int, long, CUGCell*) {}
    virtual int OnCellTypeNotify(long, int, long, long, long) { return TRUE; }
    virtual int OnHint(int, long, int, CString*) { return FALSE; }
    virtual int OnSortEvaluate(CUGCell* pCell1, CUGCell* pCell2, int nFlags);
    // A top heading clicked (nUpDn 0: the button went up).
    virtual void OnTH_LClicked(int, long, int) {}
    // Whether the menu may open over a cell (non-zero: it may).
    virtual int OnMenuStart(int, long, int) { return TRUE; }
    virtual void OnMenuCommand(int, long, int, int) {}

    // The text a drop-list notification carries (its last argument).
    static LPCTSTR NotifyText(long param) { return reinterpret_cast<LPCTSTR>(param); }

private:
    using CellKey = std::pair<int, long>;

    QTableWidget* Table() const;
    BOOL IsCell(int nCol, long nRow) const;
    void ShowCell(int nCol, long nRow);
    void OpenDropList(int nCol, long nRow);
    void OnItemChanged(int nCol, long nRow);
    void ShowTopHeadings();

    int m_nCols = 0;
    long m_nRows = 0;
    int m_nDefColWidth = 75;
    int m_nDefRowHeight = 20;
    BOOL m_bJoins = FALSE;
    COLORREF m_crDefBack = RGB(255, 255, 255);
    CUGCell m_default;
    std::map<CellKey, CUGCell> m_cells;
    std::map<CellKey, CellKey> m_joinStart;
    std::vector<std::pair<UINT, CString>> m_menuItems;
    BOOL m_bMenu = FALSE;
    std::vector<CellKey> m_selected;
    std::size_t m_nNextSelected = 0;
    int m_nCurrentCol = 0;
    long m_nCurrentRow = 0;
    // Set while the grid shows a cell, so that its own change is no click.
    BOOL m_bShowingCell = FALSE;
};
