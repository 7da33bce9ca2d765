#pragma once
// The window of the 300-degree dial (fuel gauge): "new_full_dial.bmp",
// 480 x 340 pixels. The needle turns clockwise about (120, 124) from 240
// degrees (lower left) at the minimum to 300 (lower right, -60) at the
// maximum; six labels stand round the dial and the value under it.

#include "graphics/drawing/CBMDispGaugeWnd.h"

#include <array>

class CBMDispFuelGagWnd : public CBMDispGaugeWnd {
public:
    static constexpr COLORREF kNeedleColor = RGB(0, 143, 208);
    static constexpr int kLabelCount = 6;
    // A value above the maximum stops the needle just short of its end.
    static constexpr double kTopFraction = 0.9999999;

    CBMDispFuelGagWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);

    // The needle angle of the current value, degrees counter-clockwise.
    double NeedleAngle() const;
    // Tip (radius 90) and the two base points (radius 10, 20 degrees to
    // either side) of a needle about (120, 124) at that angle.
    static std::array<POINT, 3> NeedleTriangle(double dDegrees);

protected:
    CBMDispFuelGagWnd(LPCTSTR lpszBitmapFile);
    // The needle at NeedleAngle().
    void DrawIndicator(CDC* pDC) const override;
    // The value in white under the pivot, with no box fill.
    void DrawValueBox(CDC* pDC) const override;
    // Six labels round the dial, the minimum at the lower left.
    void DrawScaleLabels(CDC* pDC) const override;
    void DrawParmName(CDC* pDC) const override;
    void DrawDeviceName(CDC* pDC) const override;
    // The needle at the angle.
    void DrawNeedle(CDC* pDC, double dDegrees) const;
};
