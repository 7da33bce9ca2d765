#include "graphics/drawing/CBMDispWindGagWnd.h"

#include <cstdlib>

CBMDispWindGagWnd::CBMDispWindGagWnd() : CBMDispGaugeWnd("wind_dial.bmp", 480, 340, 2) {}

BOOL CBMDispWindGagWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                   CDrawingComp* pOwner, LPCTSTR lpszSpeedText, UINT nID)
{
    if (!CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, 360.0, 0.0, nID))
        return FALSE;
    m_values[0] = std::atof(lpszSpeedText != nullptr ? lpszSpeedText : "");
    m_values[1] = std::atof(lpszText != nullptr ? lpszText : "");
    return TRUE;
}
