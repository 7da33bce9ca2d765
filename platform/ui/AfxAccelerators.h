#pragma once
// Keyboard accelerators of a dialog or property page: a key combination
// that sends a command to the window while the keyboard focus is inside it,
// even when the command's button is hidden. In place of an accelerator
// table that the window translates before its own keyboard handling.

#include "platform/afx/AfxTypes.h"

class CWnd;

// One entry of an accelerator table: the keys in Qt's portable text
// ("Ctrl+Alt+T") and the command id sent as WM_COMMAND.
struct AccelEntry {
    const char* keys;
    UINT nCommand;
};

// Binds every entry to the window; the window must exist. FALSE when it
// does not or a key text does not parse.
BOOL AfxInstallAccelerators(CWnd* pWnd, const AccelEntry* pEntries, int nCount);

template <int N>
BOOL AfxInstallAccelerators(CWnd* pWnd, const AccelEntry (&entries)[N])
{
    return AfxInstallAccelerators(pWnd, entries, N);
}

// A character typed to the window itself (or left unused by the control
// that has the focus) sends the command, as a WM_CHAR handler of the window
// would run it. FALSE when the window does not exist.
BOOL AfxBindCharCommand(CWnd* pWnd, char ch, UINT nCommand);
