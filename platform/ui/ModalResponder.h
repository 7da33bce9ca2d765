#pragma once
// One place through which every modal interaction passes: message boxes,
// modal dialogs and property sheets, and the file, colour and font dialogs.
//
// With no responder installed, the real program shows the Qt dialogs and
// waits for the user. A test installs a responder: it sees each modal
// window once the window is up and initialised, acts on it as a user would
// (sets controls by id, presses a button by its command id) until the
// window ends, and answers message boxes without showing them. A modal
// interaction on the offscreen platform with no responder is a fault of the
// test and throws, so a test never waits for a user who is not there.

#include "platform/afx/CString.h"
#include "platform/ui/UiTypes.h"

class CWnd;
class CCommonDialog;
class CMenu;

struct AfxMessageBoxRequest {
    CWnd* pOwner = nullptr;
    CString text;
    CString caption;
    UINT nType = 0;
};

class CModalResponder {
public:
    virtual ~CModalResponder() = default;

    // A modal dialog or property sheet is up. The responder must end it
    // (a button that ends it, or EndDialog) before returning.
    virtual void OnModalWindow(CWnd& window) = 0;

    // Returns the button pressed (IDOK, IDYES, ...).
    virtual int OnMessageBox(const AfxMessageBoxRequest& request) = 0;

    // Sets the dialog's result fields and returns IDOK or IDCANCEL.
    virtual int OnCommonDialog(CCommonDialog& dialog) = 0;

    // A pop-up menu is up, its items updated; returns the command chosen,
    // 0 for none.
    virtual UINT OnPopupMenu(CMenu& menu) = 0;
};

// The responder in use, or nullptr when real dialogs are shown.
CModalResponder* AfxGetModalResponder();
// Installs a responder (nullptr restores real dialogs). The caller keeps
// ownership and removes it before destroying it.
void AfxSetModalResponder(CModalResponder* pResponder);

// Throws std::logic_error naming the dialog when no person can answer it:
// no responder is installed and Qt runs on the offscreen platform.
void AfxCheckInteractive(LPCTSTR lpszWhat);
// TRUE when a modal interaction can be answered: a responder is installed
// or Qt shows its windows on a screen.
BOOL AfxCanAskUser();
