#pragma once
// The window of the digital read-out gauge: "readout.bmp", 152 x 66 pixels.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispReadOutWnd : public CBMDispGaugeWnd {
public:
    CBMDispReadOutWnd();

    // Creates the window for the owner; value 0 is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, UINT nID);
};
