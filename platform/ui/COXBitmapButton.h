#pragma once
// COXBitmapButton: a push button that shows a picture from a bitmap
// resource instead of (or beside) its text. Pixels of the mask colour are
// transparent; with bResize the button takes the picture's size.

#include "platform/ui/CStdCtrls.h"
#include "platform/ui/ColorDefaults.h"

class COXBitmapButton : public CButton {
    DECLARE_DYNAMIC(COXBitmapButton)
public:
    // FALSE (and no picture) when the resource is missing or unreadable.
    // CLR_DEFAULT takes the colour of the picture's top left pixel as mask.
    BOOL LoadBitmap(UINT nBitmapID, BOOL bResize = TRUE, COLORREF crMask = CLR_DEFAULT);
    BOOL HasBitmap() const { return m_bHasBitmap; }

private:
    BOOL m_bHasBitmap = FALSE;
};
