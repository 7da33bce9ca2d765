#pragma once
// The window of the half dial: "new_half_dial.bmp", 480 x 340 pixels. The
// fuel gauge's needle turns clockwise over 180 degrees, from the left at
// the minimum to the right at the maximum, over four labels; the value
// stands under the pivot.

#include "graphics/drawing/CBMDispFuelGagWnd.h"

class CBMDispHalfGagWnd : public CBMDispFuelGagWnd {
public:
    static constexpr int kHalfLabelCount = 4;

    CBMDispHalfGagWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);

    // 180 degrees at the minimum, 0 at (and above) the maximum.
    double HalfNeedleAngle() const;

protected:
    // The device name stands where the fuel gauge has it; the other steps
    // are the half dial's own.
    // The fuel gauge's needle at HalfNeedleAngle().
    void DrawIndicator(CDC* pDC) const override;
    // The value in white under the pivot, with no box fill.
    void DrawValueBox(CDC* pDC) const override;
    // Four labels over the half circle, the minimum on the left.
    void DrawScaleLabels(CDC* pDC) const override;
    void DrawParmName(CDC* pDC) const override;
};
