#pragma once
// The window of the wind dial gauge: "wind_dial.bmp", 480 x 340 pixels.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispWindGagWnd : public CBMDispGaugeWnd {
public:
    CBMDispWindGagWnd();

    // Creates the window for the owner: value 0 (speed) from the speed
    // text, value 1 (direction) from the text, range 0 to 360.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, LPCTSTR lpszSpeedText, UINT nID);
};
