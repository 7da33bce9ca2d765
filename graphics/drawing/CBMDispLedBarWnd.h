#pragma once
// The window of the LED bar gauge: "ledbar.bmp", 238 x 102 pixels.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispLedBarWnd : public CBMDispGaugeWnd {
public:
    CBMDispLedBarWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);
};
