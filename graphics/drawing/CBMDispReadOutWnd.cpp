#include "graphics/drawing/CBMDispReadOutWnd.h"

CBMDispReadOutWnd::CBMDispReadOutWnd() : CBMDispGaugeWnd("readout.bmp", 152, 66, 1) {}

BOOL CBMDispReadOutWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                   CDrawingComp* pOwner, UINT nID)
{
    return CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, 0.0, 0.0, nID);
}
