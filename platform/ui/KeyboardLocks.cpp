// Compiled on its own: Xlib's headers define macros (Bool, None, Status)
// that the layer's shared headers and Qt's must not meet.
#include "platform/ui/KeyboardLocks.h"

#include "platform/ui/InputState.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace {

// The keyboard extension's names of the lock indicators.
const char* IndicatorName(int nVirtKey)
{
    switch (nVirtKey) {
    case VK_CAPITAL:
        return "Caps Lock";
    case VK_NUMLOCK:
        return "Num Lock";
    case VK_SCROLL:
        return "Scroll Lock";
    default:
        return nullptr;
    }
}

// The application's own connection to its X server; null on another
// platform.
Display* ApplicationDisplay()
{
    if (qGuiApp == nullptr)
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->display() : nullptr;
}

} // namespace

BOOL AfxGetKeyboardLock(int nVirtKey, BOOL& bOn)
{
    bOn = FALSE;
    const char* name = IndicatorName(nVirtKey);
    Display* display = name != nullptr ? ApplicationDisplay() : nullptr;
    if (display == nullptr)
        return FALSE;
    int opcode = 0;
    int event = 0;
    int error = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor))
        return FALSE;
    const Atom indicator = XInternAtom(display, name, True);
    if (indicator == None)
        return FALSE;
    Bool state = False;
    if (!XkbGetNamedIndicator(display, indicator, nullptr, &state, nullptr, nullptr))
        return FALSE;
    bOn = state ? TRUE : FALSE;
    return TRUE;
}
