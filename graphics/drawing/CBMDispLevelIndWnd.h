#pragma once
// The window of the level indicator gauge: "levelindicator.bmp", 115 x 285 pixels.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispLevelIndWnd : public CBMDispGaugeWnd {
public:
    CBMDispLevelIndWnd();

    // Creates the window for the owner with the range [dMin, dMax]; value 0
    // is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, double dMax, double dMin, UINT nID);
};
