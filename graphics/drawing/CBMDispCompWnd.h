#pragma once
// The window of the thermometer gauge: "thermometer.bmp", 150 x 324 pixels.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispCompWnd : public CBMDispGaugeWnd {
public:
    CBMDispCompWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);
};
