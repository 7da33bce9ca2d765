#include "graphics/drawing/CBMDispLedBarWnd.h"

#include <cmath>

CBMDispLedBarWnd::CBMDispLedBarWnd() : CBMDispGaugeWnd("ledbar.bmp", 238, 102, 1)
{
}

BOOL CBMDispLedBarWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                   CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    if (!CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, nID))
        return FALSE;
    SetRange(dMax, dMin);
    SetLabels({"0%", "100%"});
    SetValue(0, lpszText);
    return TRUE;
}

CRect CBMDispLedBarWnd::ColumnRect() const
{
    const int width = static_cast<int>(std::trunc(198.0 * Fraction(1.0)));
    return CRect(8, 25, 8 + width, 43);
}

void CBMDispLedBarWnd::DrawIndicator(CDC* pDC) const
{
    DrawIndicatorRect(pDC, ColumnRect(), kBarColor);
}

void CBMDispLedBarWnd::DrawValueBox(CDC* pDC) const
{
    FillBox(pDC, CRect(136, 63, 207, 81), kBarColor);
    DrawValueText(pDC, CRect(136, 66, 207, 78), RGB(0, 0, 0));
}

void CBMDispLedBarWnd::DrawScaleLabels(CDC* pDC) const
{
    const auto& labels = GetScaleLabels();
    if (labels.size() >= 2) {
        DrawLabel(pDC, CRect(6, 47, 48, 57), labels[0], kLeftBottomFormat);
        DrawLabel(pDC, CRect(166, 47, 208, 57), labels[1], kRightBottomFormat);
    }
}

void CBMDispLedBarWnd::DrawParmName(CDC* pDC) const
{
    DrawParmNameIn(pDC, CRect(96, 90, 208, 100), kRightBottomFormat);
}

void CBMDispLedBarWnd::DrawDeviceName(CDC* pDC) const
{
    DrawDeviceNameIn(pDC, CRect(6, 5, 132, 15), kDeviceNameFormat);
}
