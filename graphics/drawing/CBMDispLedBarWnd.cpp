#include "graphics/drawing/CBMDispLedBarWnd.h"

CBMDispLedBarWnd::CBMDispLedBarWnd() : CBMDispGaugeWnd("ledbar.bmp", 238, 102, 1) {}

BOOL CBMDispLedBarWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                  CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, nID);
}
