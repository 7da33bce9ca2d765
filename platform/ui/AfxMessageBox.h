#pragma once
// Message boxes with the MB_ button, icon and default-button flags; the
// result is the ID of the button pressed. The caption is the application's
// name. Every box goes through the modal responder.

#include "platform/ui/UiTypes.h"

class CWnd;
struct AfxMessageBoxRequest;

int AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
// The text is string-table entry nIDPrompt; a missing entry is reported in
// the box itself rather than shown as an empty box.
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// The box of CWnd::MessageBox and AfxMessageBox, owned by pOwner's window
// or by the main window.
int AfxShowMessageBox(CWnd* pOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType);

// The Qt box itself, in the middle of its owner window, that a box without
// a responder shows; a responder that lets a person answer may show it too.
int AfxShowQtMessageBox(const AfxMessageBoxRequest& request);

// The button a box of this type answers when the user presses Enter.
int AfxDefaultMessageBoxAnswer(UINT nType);
