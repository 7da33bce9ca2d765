#pragma once

// The mouse capture and the state of keys and mouse buttons, asked by
// windows that drag with the mouse. The capture sends every mouse message
// to one window until it is released; a key state has its high bit (0x8000)
// set while the key is down, and for the lock keys its low bit (1) while
// the lock is on.

#include "platform/ui/UiTypes.h"

constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_NUMLOCK = 0x90;
constexpr int VK_SCROLL = 0x91;
// The status-bar pane of the scroll lock, beside those of the caps and num
// locks (ID_INDICATOR_CAPS, ID_INDICATOR_NUM).
constexpr UINT ID_INDICATOR_SCRL = 0xE703;

// The window that held the capture before, null when none did.
HWND SetCapture(HWND hWnd);
// TRUE when a capture was held and is released now.
BOOL ReleaseCapture();
// The window holding the capture, null when none does.
HWND GetCapture();

// The state as of the input last delivered to the program.
SHORT GetKeyState(int nVirtKey);
// The state at the moment of the call.
SHORT GetAsyncKeyState(int nVirtKey);
