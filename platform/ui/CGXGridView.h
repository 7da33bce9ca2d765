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
//
// A grid may be virtual: a view that overrides FillCellStyle answers each
// cell's look when it is shown, GetGridRowCount the number of rows and
// StoreCellStyle what a user's edit stores, so a grid of many rows keeps
// nothing per row. The Qt table reads the cells through a model that asks
// those operations for the rows on screen only.

#include "platform/ui/CView.h"
#include "platform/afx/CString.h"

#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CGXGridView;
class CPrintInfo;
class QTableView;
class CGXGridModel;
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
    // A disabled cell cannot become the current cell.
    CGXStyle& SetEnabled(BOOL bEnabled);
    CGXStyle& SetFaceName(LPCTSTR lpszFace);
    // Points.
    CGXStyle& SetFontSize(int nPoints);
    CGXStyle& SetItalic(BOOL bItalic);
    CGXStyle& SetUnderline(BOOL bUnderline);
    CGXStyle& SetStrikeOut(BOOL bStrikeOut);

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
    BOOL GetEnabled() const { return m_bEnabled.value_or(TRUE); }
    CString GetFaceName() const { return m_face.value_or(CString()); }
    // 0 when the style names no size.
    int GetFontSize() const { return m_nFontSize.value_or(0); }
    BOOL GetItalic() const { return m_bItalic.value_or(FALSE); }
    BOOL GetUnderline() const { return m_bUnderline.value_or(FALSE); }
    BOOL GetStrikeOut() const { return m_bStrikeOut.value_or(FALSE); }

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
    std::optional<BOOL> m_bEnabled;
    std::optional<CString> m_face;
    std::optional<int> m_nFontSize;
    std::optional<BOOL> m_bItalic;
    std::optional<BOOL> m_bUnderline;
    std::optional<BOOL> m_bStrikeOut;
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

// The print properties of a grid: the page margins, what a printed page
// shows besides the cells, and ten rows of left, centre and right header
// and footer texts. They are kept in the registry store under their
// section name.
class CGXProperties {
public:
    static constexpr int kHeadFootRows = 10;
    static constexpr int kHeadFootCols = 3;

    CGXProperties();

    void SetSection(LPCTSTR lpszSection) { m_strSection = lpszSection; }
    const CString& GetSection() const { return m_strSection; }
    // Without a section nothing is read or written (FALSE).
    BOOL ReadProfile();
    BOOL WriteProfile() const;

    // Rows 1 to 10, columns 1 (left) to 3 (right); empty outside.
    CString GetHeaderText(int nRow, int nCol) const;
    void SetHeaderText(int nRow, int nCol, LPCTSTR lpszText);
    CString GetFooterText(int nRow, int nCol) const;
    void SetFooterText(int nRow, int nCol, LPCTSTR lpszText);

    // Margins in inches.
    void GetMargins(double& dTop, double& dLeft, double& dBottom, double& dRight) const;
    void SetMargins(double dTop, double dLeft, double dBottom, double dRight);
    BOOL GetLandscape() const { return m_bLandscape; }
    void SetLandscape(BOOL bLandscape) { m_bLandscape = bLandscape; }
    // A frame around the printed table.
    BOOL GetPrintFrame() const { return m_bPrintFrame; }
    void SetPrintFrame(BOOL bFrame) { m_bPrintFrame = bFrame; }
    // Prints without colours (black text and lines on white).
    BOOL GetBlackWhite() const { return m_bBlackWhite; }
    void SetBlackWhite(BOOL bBlackWhite) { m_bBlackWhite = bBlackWhite; }
    // The row and column headers on the printed page.
    BOOL GetDisplayRowHeaders() const { return m_bRowHeaders; }
    void SetDisplayRowHeaders(BOOL bShow) { m_bRowHeaders = bShow; }
    BOOL GetDisplayColHeaders() const { return m_bColHeaders; }
    void SetDisplayColHeaders(BOOL bShow) { m_bColHeaders = bShow; }
    // The screen lays the grid out in the printer's metrics.
    BOOL GetPrinterMetrics() const { return m_bPrinterMetrics; }
    void SetPrinterMetrics(BOOL bOn) { m_bPrinterMetrics = bOn; }

private:
    using HeadFoot = CString[kHeadFootRows][kHeadFootCols];
    static bool InRange(int nRow, int nCol);

    CString m_strSection;
    HeadFoot m_header;
    HeadFoot m_footer;
    double m_dTop = 1.0;
    double m_dLeft = 0.75;
    double m_dBottom = 1.0;
    double m_dRight = 0.75;
    BOOL m_bLandscape = FALSE;
    BOOL m_bPrintFrame = TRUE;
    BOOL m_bBlackWhite = FALSE;
    BOOL m_bRowHeaders = TRUE;
    BOOL m_bColHeaders = TRUE;
    BOOL m_bPrinterMetrics = FALSE;
};

// What a grid shares with its views: the styles map and the print
// properties.
class CGXGridParam {
public:
    ~CGXGridParam();
    CGXStylesMap* GetStylesMap() const { return m_pStylesMap; }
    // The parameter object deletes the map when bMustDelete.
    void SetStylesMap(CGXStylesMap* pStylesMap, BOOL bMustDelete = TRUE);
    CGXProperties* GetProperties() const { return m_pProperties; }
    // The parameter object deletes the properties when bMustDelete.
    void SetProperties(CGXProperties* pProperties, BOOL bMustDelete = TRUE);

private:
    CGXStylesMap* m_pStylesMap = nullptr;
    BOOL m_bDeleteStylesMap = FALSE;
    CGXProperties* m_pProperties = nullptr;
    BOOL m_bDeleteProperties = FALSE;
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
    // The size of a cell, in pixels, until a column or row is sized.
    static constexpr int kDefaultColWidth = 100;
    static constexpr int kDefaultRowHeight = 22;
    // Kept for the callers that drew by fixed print cells.
    static constexpr int kPrintColWidth = kDefaultColWidth;
    static constexpr int kPrintRowHeight = kDefaultRowHeight;

    CGXGridView();
    ~CGXGridView() override;

    CGXGridParam* GetParam() const { return m_pParam; }
    // The grid deletes the parameter object when bMustDelete.
    void SetParam(CGXGridParam* pParam, BOOL bMustDelete = TRUE);

    BOOL SetRowCount(ROWCOL nRows);
    BOOL SetColCount(ROWCOL nCols);
    // The rows the grid shows: GetGridRowCount's answer.
    ROWCOL GetRowCount() const { return GetGridRowCount(); }
    ROWCOL GetColCount() const { return m_nCols; }
    BOOL SetValueRange(const CGXRange& range, LPCTSTR lpszValue);
    // Each cell of the range goes through StoreCellStyle.
    BOOL SetStyleRange(const CGXRange& range, const CGXStyle& style);
    CString GetValueRowCol(ROWCOL nRow, ROWCOL nCol) const;
    // The look of a cell, composed as the header describes.
    void ComposeStyleRowCol(ROWCOL nRow, ROWCOL nCol, CGXStyle& style) const;

    // ---- The operations a virtual grid overrides.
    // Composes into style what the grid holds for the cell: the stored
    // cell's style for a style type of 0; nothing for a base style
    // (negative type). TRUE when the cell has a style of its own.
    virtual BOOL FillCellStyle(ROWCOL nRow, ROWCOL nCol, CGXStyle& style, int nType) const;
    // Stores a changed cell (from SetStyleRange or the user's edit); TRUE
    // when stored.
    virtual BOOL StoreCellStyle(ROWCOL nRow, ROWCOL nCol, const CGXStyle& style, int nType);
    virtual ROWCOL GetGridRowCount() const { return m_nRows; }
    // A row the grid shows; hidden rows take no place.
    virtual BOOL IsGridRowShown(ROWCOL nRow) const;
    // Prepares a device context the grid draws into; when printing, the
    // context is the printer's.
    virtual void PrepareGridDC(CDC* pDC, BOOL bPrinting);

    // ---- Structure the grid keeps apart from the cells.
    // The style of every cell of a column, beneath the cell's own.
    void SetColStyle(ROWCOL nCol, const CGXStyle& style);
    void ClearColStyles() { m_colStyles.clear(); }
    // The style of the whole table, beneath the column styles.
    void SetTableStyle(const CGXStyle& style);
    const CGXStyle& GetTableStyle() const { return m_tableStyle; }
    // Merges the range into one cell shown at its top left.
    void SetCoveredCellsRowCol(ROWCOL nTop, ROWCOL nLeft, ROWCOL nBottom, ROWCOL nRight);
    // The merged range a cell lies in; FALSE when it lies in none.
    BOOL GetCoveredCellsRowCol(ROWCOL nRow, ROWCOL nCol, CGXRange& range) const;
    // Removes the merge that starts at the cell.
    void RemoveCoveredCells(ROWCOL nRow, ROWCOL nCol);
    void ClearCoveredCells();
    // Hides or shows rows nFrom to nTo.
    void HideRows(ROWCOL nFrom, ROWCOL nTo, BOOL bHide = TRUE);
    BOOL IsRowHidden(ROWCOL nRow) const;
    void HideCols(ROWCOL nFrom, ROWCOL nTo, BOOL bHide = TRUE);
    BOOL IsColHidden(ROWCOL nCol) const;
    void SetColWidth(ROWCOL nCol, int nWidth);
    int GetColWidth(ROWCOL nCol) const;
    void SetRowHeight(ROWCOL nRow, int nHeight);
    int GetRowHeight(ROWCOL nRow) const;
    // The height of the shown rows and the width of the shown columns from
    // the first to the last given, in pixels.
    long CalcSumOfRowHeights(ROWCOL nFrom, ROWCOL nTo) const;
    long CalcSumOfColWidths(ROWCOL nFrom, ROWCOL nTo) const;

    // While the update switch is off, changes are not shown until it is
    // switched on again or Redraw runs.
    BOOL LockUpdate(BOOL bLock = TRUE);
    BOOL IsLockUpdate() const { return m_bLockUpdate; }

    // The texts of the cells of range as delimited text: one line a shown
    // row, cells joined by the separator, texts holding the separator, a
    // quote or a line break quoted with inner quotes doubled; lines end in
    // CR LF.
    CString GetDelimitedText(const CGXRange& range, LPCTSTR lpszSeparator) const;
    // One line of that text from the fields given.
    static CString FormatDelimitedLine(const std::vector<CString>& fields, LPCTSTR lpszSeparator);

    // The grid keeps the control and deletes it; null removes the one
    // registered under the id.
    void RegisterControl(WORD nControlId, std::unique_ptr<CGXControl> pControl);
    CGXControl* GetRegisteredControl(WORD nControlId) const;

    // The window the cells are drawn in; a wrapped window lives there.
    QWidget* GetGridWindow() const;
    // A cell's rectangle in the grid's window, in pixels; while printing,
    // in the drawing's, from the top left cell drawn.
    CRect CalcRectFromRowCol(ROWCOL nRow, ROWCOL nCol) const;
    // Draws the grid, headers included, into the device context from its
    // top left corner, as the grid prints.
    void DrawGrid(CDC* pDC);
    // Draws the shown rows nFromRow to nToRow (row 0, the column headers,
    // first when bColHeaders) with their cells from column 0 (when
    // bRowHeaders) or 1 to the last column, from the device's top left.
    void DrawGridRows(CDC* pDC, ROWCOL nFromRow, ROWCOL nToRow, BOOL bRowHeaders, BOOL bColHeaders);
    BOOL IsPrinting() const { return m_bPrinting; }
    // Shows the cells again after a change.
    void Redraw();
    // Makes every column as wide as its widest text.
    void ResizeColWidthsToFit();

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // The print run of the view (Qt's printer stands for the device).
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

protected:
    QWidget* CreateViewWidget(QWidget* parent) override;
    // Scrolling tells every control first.
    void NotifyControls(UINT nMessage);
    afx_msg void OnFilePrint();
    DECLARE_MESSAGE_MAP()

    QTableView* Table() const;
    // Gives the Qt table the row and column counts, spans, hidden rows and
    // sizes of the grid; the cells it asks for.
    void ShowAll();

private:
    friend class CGXGridModel;
    using CellKey = std::pair<ROWCOL, ROWCOL>;
    void ShowCell(ROWCOL nRow, ROWCOL nCol);
    void ApplyCovers();
    void ApplyHiddenRows();
    void PlaceControls();
    // Draws one cell (merged ones over their whole range) at rect.
    void DrawCell(CDC* pDC, const CRect& rect, ROWCOL nRow, ROWCOL nCol);

    CGXGridParam* m_pParam = nullptr;
    BOOL m_bDeleteParam = FALSE;
    ROWCOL m_nRows = 0;
    ROWCOL m_nCols = 0;
    std::map<CellKey, CGXStyle> m_cells;
    std::map<ROWCOL, CGXStyle> m_colStyles;
    CGXStyle m_tableStyle;
    std::map<CellKey, CGXRange> m_covers;
    // Hidden row ranges (first, last), not overlapping.
    std::map<ROWCOL, ROWCOL> m_hiddenRows;
    std::map<ROWCOL, bool> m_hiddenCols;
    std::map<ROWCOL, int> m_colWidths;
    std::map<ROWCOL, int> m_rowHeights;
    std::map<WORD, std::unique_ptr<CGXControl>> m_controls;
    // The Qt table's model; the table deletes it, maybe before the view.
    QPointer<CGXGridModel> m_pModel;
    BOOL m_bPrinting = FALSE;
    BOOL m_bLockUpdate = FALSE;
    // The top left cell of the drawing while printing, and its origin.
    ROWCOL m_nPrintTopRow = 0;
    ROWCOL m_nPrintLeftCol = 0;
};
