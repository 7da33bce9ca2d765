#pragma once
// The window of the digital read-out: "readout.bmp", 152 x 66 pixels. The
// value text, as the page formatted it, stands in white in a box whose
// colour tells how the device's interrogations fare: the display state
// against the settings BaseMapFailGreenInterrogate and
// BaseMapFailRedInterrogate.

#include "graphics/drawing/CBMDispGaugeWnd.h"

class CBMDispReadOutWnd : public CBMDispGaugeWnd {
public:
    static constexpr COLORREF kStateGrey = RGB(215, 215, 215);
    static constexpr COLORREF kStateGreen = RGB(46, 139, 87);
    static constexpr COLORREF kStateRed = RGB(255, 0, 0);
    // Between the green and a higher red threshold: neither good nor failed.
    static constexpr COLORREF kStateYellow = RGB(255, 255, 0);

    CBMDispReadOutWnd();

    // Creates the window for the owner; value 0 is read from the text.
    BOOL CreateGauge(const CFontStruct& font, LPCTSTR lpszText, const CRect& rect, CWnd* pParent,
                     CDrawingComp* pOwner, UINT nID);

    // The box colour of a display state: grey below 0, green up to the
    // green threshold, red above the red one, yellow between them.
    static COLORREF StateColor(int nState, int nGreen, int nRed);

protected:
    // The box in the colour of the display state (only with an owner), and
    // the value in white in it. The read-out has no indicator and no labels.
    void DrawValueBox(CDC* pDC) const override;
    void DrawParmName(CDC* pDC) const override;
    void DrawDeviceName(CDC* pDC) const override;
};
