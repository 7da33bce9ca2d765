#pragma once
// Menu commands whose windows or work come with later parts of the program.
// The main frame answers them at the very end of the command route, after
// every view, document, frame and the application declined them: the item
// stays enabled and choosing it says plainly that the window is not there
// yet. A handler added anywhere on the route takes over from this table.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

// What command nID opens ("The Pelk programming sheet"), or null when the
// command is not one of them.
const char* FindUnavailableCommand(UINT nID);

// "<what> is not available yet in this version."
CString UnavailableCommandText(UINT nID);
