#include "graphics/drawing/CBMDispFuelGagWnd.h"

CBMDispFuelGagWnd::CBMDispFuelGagWnd() : CBMDispGaugeWnd("new_full_dial.bmp", 480, 340, 1) {}

BOOL CBMDispFuelGagWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                   CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, nID);
}
