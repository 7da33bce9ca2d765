#pragma once
// The picture button of the new-device wizard's pages.

#include "platform/ui/COXBitmapButton.h"

class CMyButton : public COXBitmapButton {
    DECLARE_DYNAMIC(CMyButton)
protected:
    DECLARE_MESSAGE_MAP()
};
