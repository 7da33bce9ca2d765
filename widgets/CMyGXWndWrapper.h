#pragma once
// The cell control that holds the chart of a report grid. On screen the
// chart's window sits over its cell; when the grid prints, the chart draws
// itself into the printer's device context at the cell's place, in device
// units, so it prints at the printer's resolution rather than as a picture
// of the screen.

#include "platform/ui/CGXGridView.h"

// What the wrapper needs of the chart it holds.
class CCellChart {
public:
    virtual ~CCellChart() = default;
    // Where the chart draws, and whether that is on a printed page.
    virtual void SetOutputRect(const CRect& rect, BOOL bPrinting) = 0;
    virtual void DrawChart(CDC* pDC) = 0;
};

class CMyGXWndWrapper : public CGXWndWrapper {
public:
    CMyGXWndWrapper(CGXGridCore* pGrid, CWnd* pWnd, BOOL bNeedDestroy, BOOL bCanActivate, BOOL bInvertBorders);
    explicit CMyGXWndWrapper(CGXGridCore* pGrid);

    // The chart of the wrapped window; the wrapper only uses it.
    void SetChart(CCellChart* pChart) { m_pChart = pChart; }

    // Scrolling the grid ends the work in the chart's cell first.
    BOOL OnGridWndProc(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void Draw(CDC* pDC, CRect rect, ROWCOL nRow, ROWCOL nCol, const CGXStyle& style) override;

private:
    CCellChart* m_pChart = nullptr;
};
