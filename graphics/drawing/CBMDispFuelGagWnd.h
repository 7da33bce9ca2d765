#pragma once
// The window of the 300-degree dial gauge: "new_full_dial.bmp", 480 x 340 pixels.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispFuelGagWnd : public CBMDispGaugeWnd {
public:
    CBMDispFuelGagWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);
};
