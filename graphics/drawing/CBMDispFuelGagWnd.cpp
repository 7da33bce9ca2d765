#include "graphics/drawing/CBMDispFuelGagWnd.h"

#include <iterator>

namespace {

struct CFuelLabelBox {
    int left, top, right, bottom;
};
// Minimum at the lower left, clockwise to the maximum at the lower right.
constexpr CFuelLabelBox kFuelLabelBoxes[] = {{60, 185, 97, 193},  {39, 121, 76, 129},  {60, 55, 97, 63},
                                             {142, 55, 179, 63},  {164, 121, 201, 129}, {142, 185, 179, 193}};

} // namespace

CBMDispFuelGagWnd::CBMDispFuelGagWnd() : CBMDispFuelGagWnd("new_full_dial.bmp")
{
}

CBMDispFuelGagWnd::CBMDispFuelGagWnd(LPCTSTR lpszBitmapFile) : CBMDispGaugeWnd(lpszBitmapFile, 480, 340, 1)
{
}

BOOL CBMDispFuelGagWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                    CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateRangeGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, kLabelCount, nID);
}

double CBMDispFuelGagWnd::NeedleAngle() const
{
    const double sweep = 300.0 * Fraction(kTopFraction);
    return sweep > 240.0 ? 240.0 - sweep + 360.0 : 240.0 - sweep;
}

std::array<POINT, 3> CBMDispFuelGagWnd::NeedleTriangle(double dDegrees)
{
    return {PolarPoint(120, 124, 90, dDegrees), PolarPoint(120, 124, 10, dDegrees - 20),
            PolarPoint(120, 124, 10, dDegrees + 20)};
}

void CBMDispFuelGagWnd::DrawNeedle(CDC* pDC, double dDegrees) const
{
    const std::array<POINT, 3> needle = NeedleTriangle(dDegrees);
    DrawIndicatorPolygon(pDC, needle.data(), static_cast<int>(needle.size()), kNeedleColor);
}

void CBMDispFuelGagWnd::DrawIndicator(CDC* pDC) const
{
    DrawNeedle(pDC, NeedleAngle());
}

void CBMDispFuelGagWnd::DrawValueBox(CDC* pDC) const
{
    DrawValueText(pDC, CRect(85, 240, 157, 252), RGB(255, 255, 255));
}

void CBMDispFuelGagWnd::DrawScaleLabels(CDC* pDC) const
{
    const auto& labels = GetScaleLabels();
    for (size_t i = 0; i < labels.size() && i < std::size(kFuelLabelBoxes); ++i) {
        const CFuelLabelBox& box = kFuelLabelBoxes[i];
        DrawLabel(pDC, CRect(box.left, box.top, box.right, box.bottom), labels[i], kCentreBottomFormat);
    }
}

void CBMDispFuelGagWnd::DrawParmName(CDC* pDC) const
{
    DrawParmNameIn(pDC, CRect(64, 265, 176, 275), kCentreBottomFormat);
}

void CBMDispFuelGagWnd::DrawDeviceName(CDC* pDC) const
{
    DrawDeviceNameIn(pDC, CRect(57, 6, 183, 16), kDeviceNameFormat | DT_CENTER);
}
