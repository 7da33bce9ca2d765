#include "graphics/drawing/CBMDispLevelIndWnd.h"

#include <cmath>

CBMDispLevelIndWnd::CBMDispLevelIndWnd() : CBMDispGaugeWnd("levelindicator.bmp", 115, 285, 1)
{
}

BOOL CBMDispLevelIndWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateRangeGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, kLabelCount, nID);
}

CRect CBMDispLevelIndWnd::ColumnRect() const
{
    const int height = static_cast<int>(std::trunc(-198.0 * Fraction(1.0)));
    return CRect(10, 226 + height, 28, 226);
}

void CBMDispLevelIndWnd::DrawIndicator(CDC* pDC) const
{
    DrawIndicatorRect(pDC, ColumnRect(), kLevelColor);
}

void CBMDispLevelIndWnd::DrawValueBox(CDC* pDC) const
{
    FillBox(pDC, CRect(10, 243, 82, 261), kLevelColor);
    DrawValueText(pDC, CRect(10, 246, 82, 258), RGB(255, 255, 255));
}

void CBMDispLevelIndWnd::DrawScaleLabels(CDC* pDC) const
{
    const auto& labels = GetScaleLabels();
    for (int i = 0; i < static_cast<int>(labels.size()); ++i)
        DrawLabel(pDC, CRect(34, 223 - 40 * i, 71, 230 - 40 * i), labels[static_cast<size_t>(i)], kLeftBottomFormat);
}

void CBMDispLevelIndWnd::DrawParmName(CDC* pDC) const
{
    DrawParmNameIn(pDC, CRect(8, 271, 119, 281), kLeftBottomFormat);
}

void CBMDispLevelIndWnd::DrawDeviceName(CDC* pDC) const
{
    DrawDeviceNameIn(pDC, CRect(8, 5, 134, 15), kDeviceNameFormat);
}
