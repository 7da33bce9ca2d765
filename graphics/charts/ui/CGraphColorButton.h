#pragma once
// A button that shows a colour and lets the user pick another: attached to
// a dialog's button, it paints a swatch of its colour; PickColor, called by
// the dialog on a click, opens the colour dialog on it.

#include "platform/ui/CStdCtrls.h"

class CGraphColorButton : public CButton {
    DECLARE_DYNAMIC(CGraphColorButton)
public:
    BOOL Attach(UINT nID, CWnd* pDialog);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return m_color; }
    // TRUE when the user chose a colour (it is then the button's).
    BOOL PickColor(CWnd* pParent);

private:
    COLORREF m_color = 0;
};
