#pragma once
// The caps, num and scroll locks of the keyboard, as the display server
// keeps them (the keyboard extension's indicators under X11).

#include "platform/ui/UiTypes.h"

// Whether the lock of VK_CAPITAL, VK_NUMLOCK or VK_SCROLL is on, in bOn;
// FALSE (bOn FALSE) for another key or where the display server does not
// tell: another platform, or an X server without the keyboard extension.
BOOL AfxGetKeyboardLock(int nVirtKey, BOOL& bOn);
