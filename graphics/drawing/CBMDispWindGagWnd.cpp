#include "graphics/drawing/CBMDispWindGagWnd.h"

CBMDispWindGagWnd::CBMDispWindGagWnd() : CBMDispGaugeWnd("wind_dial.bmp", 480, 340, 2)
{
}

BOOL CBMDispWindGagWnd::CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                                    CDrawingComp* pOwner, LPCTSTR lpszSpeedText, UINT nID)
{
    if (!CreateGaugeWnd(font, lpszText, rect, pParent, pOwner, nID, 22, FALSE))
        return FALSE;
    SetRange(360.0, 0.0);
    SetValue(0, lpszSpeedText);
    SetValue(1, lpszText);
    return TRUE;
}

double CBMDispWindGagWnd::Bearing() const
{
    return 360.0 * IndicatorFraction(GetValue(1), 0.0, 360.0, 0.9999999);
}

std::array<POINT, 3> CBMDispWindGagWnd::MarkerTriangle(double dBearing)
{
    const double angle = dBearing <= 90.0 ? 90.0 - dBearing : 450.0 - dBearing;
    return {PolarPoint(125, 130, 80, angle), PolarPoint(125, 130, 110, angle - 5),
            PolarPoint(125, 130, 110, angle + 5)};
}

CString CBMDispWindGagWnd::SpeedText() const
{
    CString text;
    text.Format("%.2lf", GetValue(0));
    return text;
}

void CBMDispWindGagWnd::DrawIndicator(CDC* pDC) const
{
    const std::array<POINT, 3> marker = MarkerTriangle(Bearing());
    DrawIndicatorPolygon(pDC, marker.data(), static_cast<int>(marker.size()), kMarkerColor);
}

void CBMDispWindGagWnd::DrawValueBox(CDC* pDC) const
{
    DrawSpeed(pDC);
}

void CBMDispWindGagWnd::DrawSpeed(CDC* pDC) const
{
    DrawValueText(pDC, CRect(75, 115, 175, 133), RGB(0, 0, 0), SpeedText());
}

void CBMDispWindGagWnd::DrawParmName(CDC* pDC) const
{
    DrawParmNameIn(pDC, CRect(69, 142, 181, 152), kCentreBottomFormat);
}

void CBMDispWindGagWnd::DrawDeviceName(CDC* pDC) const
{
    DrawDeviceNameIn(pDC, CRect(62, 5, 188, 15), kDeviceNameFormat | DT_CENTER);
}
