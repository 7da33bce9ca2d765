#pragma once
// The window of the thermometer gauge: "thermometer.bmp", 150 x 324 pixels.
// A dark red column rises from y 232 beside six scale labels, 200 pixels
// for the whole range; the value stands in a dark red box at the foot.
// The paint runs DrawBitmap(), then the steps below; the gauge object names
// the parameter with SetParmName() once it has created the window.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispCompWnd : public CBMDispGaugeWnd {
public:
    static constexpr COLORREF kColumnColor = RGB(167, 12, 18);
    static constexpr int kLabelCount = 6;

    CBMDispCompWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);

    // The column for the current value: x 30 to 37, from y 232 up by
    // trunc(200 x fraction + 1.5) pixels.
    CRect ColumnRect() const;

protected:
    // The column, outlined with the owner's pen.
    void DrawIndicator(CDC* pDC) const override;
    // The dark red box at the foot, filled with FillBox(), with the value
    // in white.
    void DrawValueBox(CDC* pDC) const override;
    // Six labels beside the column, the minimum at its foot.
    void DrawScaleLabels(CDC* pDC) const override;
    void DrawParmName(CDC* pDC) const override;
    void DrawDeviceName(CDC* pDC) const override;
};
