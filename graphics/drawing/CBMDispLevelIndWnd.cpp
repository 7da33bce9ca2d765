#include "graphics/drawing/CBMDispLevelIndWnd.h"

CBMDispLevelIndWnd::CBMDispLevelIndWnd() : CBMDispGaugeWnd("levelindicator.bmp", 115, 285, 1) {}

BOOL CBMDispLevelIndWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                    CDrawingComp* pOwner, double dMax, double dMin, UINT nID)
{
    return CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, dMax, dMin, nID);
}
