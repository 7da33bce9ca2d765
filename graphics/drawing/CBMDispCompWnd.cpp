#include "graphics/drawing/CBMDispCompWnd.h"

#include <cmath>

CBMDispCompWnd::CBMDispCompWnd() : CBMDispGaugeWnd("thermometer.bmp", 150, 324, 1)
{
}

BOOL CBMDispCompWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                 CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateRangeGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, kLabelCount, nID);
}

CRect CBMDispCompWnd::ColumnRect() const
{
    const int height = static_cast<int>(std::trunc(-200.0 * Fraction(1.0) - 1.5));
    return CRect(30, 232 + height, 37, 232);
}

void CBMDispCompWnd::DrawIndicator(CDC* pDC) const
{
    DrawIndicatorRect(pDC, ColumnRect(), kColumnColor);
}

void CBMDispCompWnd::DrawValueBox(CDC* pDC) const
{
    // Outlined with the DC's current pen, the default black one here.
    FillBox(pDC, CRect(14, 282, 86, 300), kColumnColor);
    DrawValueText(pDC, CRect(14, 285, 86, 297), RGB(255, 255, 255));
}

void CBMDispCompWnd::DrawScaleLabels(CDC* pDC) const
{
    const auto& labels = GetScaleLabels();
    for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        DrawLabel(pDC, CRect(55, 228 - 40 * i, 92, 235 - 40 * i), labels[static_cast<size_t>(i)], kLeftBottomFormat);
}

void CBMDispCompWnd::DrawParmName(CDC* pDC) const
{
    DrawParmNameIn(pDC, CRect(12, 310, 123, 320), kLeftBottomFormat);
}

void CBMDispCompWnd::DrawDeviceName(CDC* pDC) const
{
    DrawDeviceNameIn(pDC, CRect(20, 5, 146, 15), kDeviceNameFormat);
}
