#pragma once
// The window of the LED bar: "ledbar.bmp", 238 x 102 pixels. A green
// column from x 8 grows to the right, up to 198 pixels for the whole range;
// it is painted first and shows through the bitmap's transparent LEDs.
// The labels are the fixed texts "0%" and "100%". The gauge object names
// the parameter with SetParmName() once it has created the window.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispLedBarWnd : public CBMDispGaugeWnd {
public:
    static constexpr COLORREF kBarColor = RGB(0, 255, 0);

    CBMDispLedBarWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);

    // The column for the current value: y 25 to 43, x from 8 to
    // 8 + trunc(198 x fraction).
    CRect ColumnRect() const;

protected:
    // The green column, outlined with the owner's pen.
    void DrawIndicator(CDC* pDC) const override;
    BOOL IndicatorUnderBitmap() const override { return TRUE; }
    // The green box with the value in black.
    void DrawValueBox(CDC* pDC) const override;
    // "0%" at the left end of the bar, "100%" at the right.
    void DrawScaleLabels(CDC* pDC) const override;
    void DrawParmName(CDC* pDC) const override;
    void DrawDeviceName(CDC* pDC) const override;
};
