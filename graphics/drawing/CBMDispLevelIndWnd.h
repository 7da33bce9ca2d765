#pragma once
// The window of the level indicator: "levelindicator.bmp", 115 x 285
// pixels. A blue column rises from y 226, up to 198 pixels for the whole
// range; it is painted first and shows through the bitmap's transparent
// tank. Six labels stand beside it, 40 pixels apart.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispLevelIndWnd : public CBMDispGaugeWnd {
public:
    static constexpr COLORREF kLevelColor = RGB(0, 143, 208);
    static constexpr int kLabelCount = 6;

    CBMDispLevelIndWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);

    // The column for the current value: x 10 to 28, from y 226 up by
    // trunc(198 x fraction) pixels.
    CRect ColumnRect() const;

protected:
    // The blue column, outlined with the owner's pen.
    void DrawIndicator(CDC* pDC) const override;
    BOOL IndicatorUnderBitmap() const override { return TRUE; }
    // The blue box at the foot with the value in white.
    void DrawValueBox(CDC* pDC) const override;
    // Six labels beside the column, the minimum at its foot.
    void DrawScaleLabels(CDC* pDC) const override;
    void DrawParmName(CDC* pDC) const override;
    void DrawDeviceName(CDC* pDC) const override;
};
