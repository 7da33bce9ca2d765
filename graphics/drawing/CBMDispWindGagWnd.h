#pragma once
// The window of the wind dial: "wind_dial.bmp", 480 x 340 pixels. Value 0
// is the wind speed, written large in the middle; value 1 the direction,
// shown by a red marker on the rim of the dial about (125, 130) that points
// at the centre from the bearing, clockwise from the top. The dial face and
// its compass letters are the bitmap's.

#include "graphics/drawing/CBMDispGaugeWnd.h"

#include <array>

class CBMDispWindGagWnd : public CBMDispGaugeWnd {
public:
    static constexpr COLORREF kMarkerColor = RGB(255, 0, 0);

    CBMDispWindGagWnd();

    // Creates the window for the owner: value 0 (speed) from the speed
    // text, value 1 (direction) from the text, range 0 to 360.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, LPCTSTR lpszSpeedText, UINT nID);

    // The bearing of the current direction, 0 to just under 360 degrees.
    double Bearing() const;
    // The marker at a bearing: its point at radius 80 and the two corners
    // at radius 110, 5 degrees to either side.
    static std::array<POINT, 3> MarkerTriangle(double dBearing);
    // The speed as the dial writes it, "%.2lf".
    CString SpeedText() const;

protected:
    // The red marker at Bearing().
    void DrawIndicator(CDC* pDC) const override;
    // The dial has no value box: its value step is DrawSpeed.
    void DrawValueBox(CDC* pDC) const override;
    // SpeedText() in black in the middle of the dial.
    void DrawSpeed(CDC* pDC) const;
    void DrawParmName(CDC* pDC) const override;
    void DrawDeviceName(CDC* pDC) const override;
};
