#include "graphics/drawing/CBMDispCompWnd.h"

CBMDispCompWnd::CBMDispCompWnd() : CBMDispGaugeWnd("thermometer.bmp", 150, 324, 1) {}

BOOL CBMDispCompWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, nID);
}
