#pragma once
// A push button that holds a colour: it shows the colour as a band on its
// face, and PickColor lets the user choose another in the colour dialog
// (through the modal responder, like every dialog). The owner decides what
// a click does: usually it calls PickColor and applies the colour when one
// was chosen.

#include "platform/ui/CStdCtrls.h"

class COXColorPickerButton : public CButton {
    DECLARE_DYNAMIC(COXColorPickerButton)
public:
    static constexpr COLORREF kNoColor = static_cast<COLORREF>(-1);
    // The height of the colour band under the face, in pixels.
    static constexpr int kBandHeight = 8;

    explicit COXColorPickerButton(COLORREF clrDefault = kNoColor);
    ~COXColorPickerButton() override;

    COLORREF GetColor() const { return m_color; }
    // Stores the colour and repaints the band once the button exists.
    void SetColor(COLORREF color);
    COLORREF GetDefaultColor() const { return m_defaultColor; }
    void SetDefaultColor(COLORREF color) { m_defaultColor = color; }

    // Opens the colour dialog at the button's colour; TRUE when the user
    // chose one (it is then the button's colour and OnColorSelected ran).
    BOOL PickColor();

protected:
    // A colour was chosen in the dialog.
    virtual void OnColorSelected() {}

private:
    void PaintBand();

    COLORREF m_color;
    COLORREF m_defaultColor;
};
