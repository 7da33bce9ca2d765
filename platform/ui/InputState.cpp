#include "platform/ui/InputState.h"

#include "platform/ui/KeyboardLocks.h"

#include <QGuiApplication>
#include <QWidget>

namespace {

constexpr SHORT kKeyDown = static_cast<SHORT>(0x8000);

SHORT StateOf(int nVirtKey, Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    bool down = false;
    switch (nVirtKey) {
    case VK_SHIFT:
        down = modifiers.testFlag(Qt::ShiftModifier);
        break;
    case VK_CONTROL:
        down = modifiers.testFlag(Qt::ControlModifier);
        break;
    case VK_MENU:
        down = modifiers.testFlag(Qt::AltModifier);
        break;
    case VK_LBUTTON:
        down = buttons.testFlag(Qt::LeftButton);
        break;
    case VK_RBUTTON:
        down = buttons.testFlag(Qt::RightButton);
        break;
    case VK_MBUTTON:
        down = buttons.testFlag(Qt::MiddleButton);
        break;
    default:
        // Other keys are not tracked by the windowing layer: never down.
        break;
    }
    return down ? kKeyDown : SHORT{0};
}

// The toggle bit of a lock key; never set where the display server does
// not tell the locks.
SHORT LockBit(int nVirtKey)
{
    BOOL bOn = FALSE;
    return AfxGetKeyboardLock(nVirtKey, bOn) && bOn ? SHORT{1} : SHORT{0};
}

} // namespace

HWND SetCapture(HWND hWnd)
{
    HWND previous = QWidget::mouseGrabber();
    if (hWnd != nullptr && hWnd != previous) {
        if (previous != nullptr)
            previous->releaseMouse();
        hWnd->grabMouse();
    }
    return previous;
}

BOOL ReleaseCapture()
{
    QWidget* grabber = QWidget::mouseGrabber();
    if (grabber == nullptr)
        return FALSE;
    grabber->releaseMouse();
    return TRUE;
}

HWND GetCapture()
{
    return QWidget::mouseGrabber();
}

SHORT GetKeyState(int nVirtKey)
{
    return StateOf(nVirtKey, QGuiApplication::keyboardModifiers(), QGuiApplication::mouseButtons()) |
           LockBit(nVirtKey);
}

SHORT GetAsyncKeyState(int nVirtKey)
{
    return StateOf(nVirtKey, QGuiApplication::queryKeyboardModifiers(), QGuiApplication::mouseButtons()) |
           LockBit(nVirtKey);
}
