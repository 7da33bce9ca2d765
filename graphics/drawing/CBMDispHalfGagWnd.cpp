#include "graphics/drawing/CBMDispHalfGagWnd.h"

#include <iterator>

namespace {

struct CHalfLabelBox {
    int left, top, right, bottom;
};
// Minimum on the left, clockwise to the maximum on the right.
constexpr CHalfLabelBox kHalfLabelBoxes[] = {
    {39, 118, 76, 126}, {60, 55, 97, 63}, {142, 55, 179, 63}, {164, 118, 201, 126}};

} // namespace

CBMDispHalfGagWnd::CBMDispHalfGagWnd() : CBMDispFuelGagWnd("new_half_dial.bmp")
{
}

BOOL CBMDispHalfGagWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                    CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateRangeGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, kHalfLabelCount, nID);
}

double CBMDispHalfGagWnd::HalfNeedleAngle() const
{
    return 180.0 - 180.0 * Fraction(1.0);
}

void CBMDispHalfGagWnd::DrawIndicator(CDC* pDC) const
{
    DrawNeedle(pDC, HalfNeedleAngle());
}

void CBMDispHalfGagWnd::DrawValueBox(CDC* pDC) const
{
    DrawValueText(pDC, CRect(85, 142, 157, 154), RGB(255, 255, 255));
}

void CBMDispHalfGagWnd::DrawScaleLabels(CDC* pDC) const
{
    const auto& labels = GetScaleLabels();
    for (size_t i = 0; i < labels.size() && i < std::size(kHalfLabelBoxes); ++i) {
        const CHalfLabelBox& box = kHalfLabelBoxes[i];
        DrawLabel(pDC, CRect(box.left, box.top, box.right, box.bottom), labels[i], kCentreBottomFormat);
    }
}

void CBMDispHalfGagWnd::DrawParmName(CDC* pDC) const
{
    DrawParmNameIn(pDC, CRect(63, 167, 175, 177), kCentreBottomFormat);
}
