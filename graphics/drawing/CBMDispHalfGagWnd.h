#pragma once
// The window of the half dial gauge: "new_half_dial.bmp", 480 x 340 pixels.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispHalfGagWnd : public CBMDispGaugeWnd {
public:
    CBMDispHalfGagWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);
};
