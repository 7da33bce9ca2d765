#include "graphics/drawing/CBMDispHalfGagWnd.h"

CBMDispHalfGagWnd::CBMDispHalfGagWnd() : CBMDispGaugeWnd("new_half_dial.bmp", 480, 340, 1) {}

BOOL CBMDispHalfGagWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                   CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, nID);
}
