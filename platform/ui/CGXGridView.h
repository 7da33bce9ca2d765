#pragma once
// A grid view in the manner of Objective Grid: a view of rows and columns
// whose cells take their look from styles. Row 0 holds the column headers
// and column 0 the row headers; data cells count from 1.
//
// A cell's look is composed from, bottom to top: the styles map's
// "Standard" style, the header style for header cells, the base style the
// cell's own style names, and the cell's own style. The styles map belongs
// to the grid's parameter object; both are made by OnInitialUpdate when the
// view has none.
//
// A cell may show a control (CGXControl) registered with the grid under an
// id its style names. Before the grid scrolls it tells the controls
// (WM_HSCROLL or WM_VSCROLL through OnGridWndProc). DrawGrid draws the whole
// grid into a device context, for printing and for pictures of it; while it
// runs IsPrinting is TRUE.

#include "platform/ui/CView.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CGXGridView;
class QTableWidget;
using CGXGridCore = CGXGridView;
using ROWCOL = unsigned int;

// A rectangle of cells, inclusive.
struct CGXRange {
    CGXRange(ROWCOL row, ROWCOL col) : top(row), left(col), bottom(row), right(col) {}
    CGXRange(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight)
        : top(nTop), left(nLeft), bottom(nBottom), right(nRight)
    {
    }
    ROWCOL top, left, bottom, right;
};

// Control ids a style may name.
constexpr WORD GX_IDS_CTRL_EDIT = 0;
constexpr WORD GX_IDS_CTRL_STATIC = 1;

// A set of cell attributes; an attribute that was never set is not
// included and lets the style beneath show through.
class CGXStyle {
public:
    CGXStyle& SetValue(LPCTSTR lpszValue);
    CGXStyle& SetReadOnly(BOOL bReadOnly);
    // DT_LEFT, DT_CENTER or DT_RIGHT.
    CGXStyle& SetHorizontalAlignment(DWORD dwAlign);
    CGXStyle& SetInterior(COLORREF color);
    CGXStyle& SetTextColor(COLORREF color);
    CGXStyle& SetBold(BOOL bBold);
    CGXStyle& SetControl(WORD nControlId);
    CGXStyle& SetBaseStyle(WORD nBaseStyleId);

    BOOL GetIncludeValue() const { return m_value.has_value(); }
    CString GetValue() const { return m_value.value_or(CString()); }
    BOOL GetReadOnly() const { return m_bReadOnly.value_or(FALSE); }
    DWORD GetHorizontalAlignment() const { return m_dwAlign.value_or(DT_LEFT); }
    COLORREF GetInterior() const { return m_crInterior.value_or(RGB(255, 255, 255)); }
    COLORREF GetTextColor() const { return m_crText.value_or(RGB(0, 0, 0)); }
    BOOL GetBold() const { return m_bBold.value_or(FALSE); }
    WORD GetControl() const { return m_nControl.value_or(GX_IDS_CTRL_EDIT); }
    WORD GetBaseStyle() const { return m_nBaseStyle.value_or(0); }
    BOOL GetIncludeBaseStyle() const { return m_nBaseStyle.has_value(); }

    // Copies every attribute that other includes over this one's.
    void ChangeStyle(const CGXStyle& other);

private:
    std::optional<CString> m_value;
    std::optional<BOOL> m_bReadOnly;
    std::optional<DWORD> m_dwAlign;
    std::optional<COLORREF> m_crInterior;
    std::optional<COLORREF> m_crText;
    std::optional<BOOL> m_bBold;
    std::optional<WORD> m_nControl;
    std::optional<WORD> m_nBaseStyle;
};

// The named base styles of a grid. Names come from the string table; a
// style registered under a resource id is found again by that id.
class CGXStylesMap {
public:
    // Ids of the standard styles.
    static constexpr WORD kStandardStyleId = 1;
    static constexpr WORD kRowHeaderStyleId = 2;
    static constexpr WORD kColHeaderStyleId = 3;

    // "Standard", "Row Header" and "Column Header".
    void CreateStandardStyles();
    // Registers a base style named by string nResourceID; its id (the
    // same id when the name is registered again, with the new style).
    WORD RegisterStyle(UINT nResourceID, const CGXStyle& style, BOOL bSystemStyle = FALSE);
    // The id of a registered name; 0 when none.
    WORD GetBaseStyleId(UINT nResourceID) const;
    const CGXStyle* LookupStyle(WORD nStyleId) const;
    CString GetStyleName(WORD nStyleId) const;
    int GetCount() const { return static_cast<int>(m_styles.size()); }
    // Users cannot change base styles in this program, so no stored
    // variants exist to read; kept for the callers' sequence.
    BOOL ReadProfile() { return TRUE; }

private:
    struct Entry {
        UINT nResourceID = 0;
        CString name;
        CGXStyle style;
        BOOL bSystem = FALSE;
    };
    WORD Add(UINT nResourceID, LPCTSTR lpszName, const CGXStyle& style, BOOL bSystem);
    std::map<WORD, Entry> m_styles;
    WORD m_nNextId = kColHeaderStyleId + 1;
};

// What a grid shares with its views: the styles map.
class CGXGridParam {
public:
    ~CGXGridParam();
    CGXStylesMap* GetStylesMap() const { return m_pStylesMap; }
    // The parameter object deletes the map when bMustDelete.
    void SetStylesMap(CGXStylesMap* pStylesMap, BOOL bMustDelete = TRUE);

private:
    CGXStylesMap* m_pStylesMap = nullptr;
    BOOL m_bDeleteStylesMap = FALSE;
};

// A cell control: how a cell of its kind is drawn and what it hears of
// the grid.
class CGXControl {
public:
    explicit CGXControl(CGXGridCore* pGrid) : m_pGrid(pGrid) {}
    virtual ~CGXControl() = default;

    CGXGridCore* Grid() const { return m_pGrid; }
    // A message of the grid's window the control sees first (the grid's
    // scroll messages); TRUE when the control handled it.
    virtual BOOL OnGridWndProc(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& result);
    virtual void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style);

    // The control is active in a cell while the user works in it.
    void SetActive(BOOL bActive) { m_bActive = bActive; }
    BOOL IsActive() const { return m_bActive; }
    void SetActiveCell(ROWCOL nRow, ROWCOL nCol);
    // Draws the control's cell again.
    void Refresh();

protected:
    CGXGridCore* m_pGrid;
    BOOL m_bActive = FALSE;
    ROWCOL m_nRow = 0;
    ROWCOL m_nCol = 0;
};

// A control that shows a window of its own in its cell.
class CGXWndWrapper : public CGXControl {
public:
    CGXWndWrapper(CGXGridCore* pGrid, CWnd* pWnd, BOOL bNeedDestroy, BOOL bCanActivate, BOOL bInvertBorders);
    explicit CGXWndWrapper(CGXGridCore* pGrid);
    ~CGXWndWrapper() override;

    CWnd* GetWndPtr() const { return m_pWnd; }
    // Places the window over the cell; while printing, paints a picture of
    // it into the device context instead.
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style) override;

protected:
    CWnd* m_pWnd = nullptr;
    BOOL m_bNeedDestroy = FALSE;
    BOOL m_bCanActivate = FALSE;
    BOOL m_bInvertBorders = FALSE;
};

class CGXGridView : public CView {
    DECLARE_DYNCREATE(CGXGridView)
public:
    // The size of a cell on a printed page, in its logical units.
    static constexpr int kPrintColWidth = 100;
    static constexpr int kPrintRowHeight = 22;

    CGXGridView();
    ~CGXGridView() override;

    CGXGridParam* GetParam() const { return m_pParam; }
    // The grid deletes the parameter object when bMustDelete.
    void SetParam(CGXGridParam* pParam, BOOL bMustDelete = TRUE);

    BOOL SetRowCount(ROWCOL nRows);
    BOOL SetColCount(ROWCOL nCols);
    ROWCOL GetRowCount() const { return m_nRows; }
    ROWCOL GetColCount() const { return m_nCols; }
    BOOL SetValueRange(const CGXRange& range, LPCTSTR lpszValue);
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle& style);
    CString GetValueRowCol(ROWCOL nRow, ROWCOL nCol) const;
    // The look of a cell, composed as the header describes.
    void ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const;

    // The grid keeps the control and deletes it.
    void RegisterControl(WORD nControlId, std::unique_ptr<CGXControl> pControl);
    CGXControl* GetRegisteredControl(WORD nControlId) const;

    // The window the cells are drawn in; a wrapped window lives there.
    QWidget* GetGridWindow() const;
    // A cell's rectangle in the grid's window, in pixels; while printing,
    // in the printed page's.
    CRect CalcRectFromRowCol(ROWCOL nRow, ROWCOL nCol) const;
    // Draws the grid, headers included, into the device context from its
    // top left corner, as the grid prints.
    void DrawGrid(CDC* pDC);
    BOOL IsPrinting() const { return m_bPrinting; }
    // Shows the cells again after a change.
    void Redraw();
    // Makes every column as wide as its widest text.
    void ResizeColWidthsToFit();

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    // Scrolling tells every control first.
    void NotifyControls(UINT nMessage);
    afx_msg void OnFilePrint();
    DECLARE_MESSAGE_MAP()

private:
    using CellKey = std::pair<ROWCOL, ROWCOL>;
    QTableWidget* Table() const;
    void ShowCell(ROWCOL nRow, ROWCOL nCol);
    void ShowAll();

    CGXGridParam* m_pParam = nullptr;
    BOOL m_bDeleteParam = FALSE;
    ROWCOL m_nRows = 0;
    ROWCOL m_nCols = 0;
    std::map<CellKey, CGXStyle> m_cells;
    std::map<WORD, std::unique_ptr<CGXControl>> m_controls;
    BOOL m_bPrinting = FALSE;
};
