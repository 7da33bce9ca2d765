#pragma once
// How the program answers its modal windows when no one can: Qt runs
// without a screen (QT_QPA_PLATFORM=offscreen) and no test responder is
// installed, the way a scripted check runs the program. A message box is
// written to stderr and takes the answer that changes nothing (OK, No,
// Abort or Cancel); a dialog, a property sheet or a file dialog is
// cancelled, and stderr says which; a pop-up menu chooses nothing.

#include "platform/ui/ModalResponder.h"

class CUnattendedResponder : public CModalResponder {
public:
    void OnModalWindow(CWnd& window) override;
    int OnMessageBox(const AfxMessageBoxRequest& request) override;
    int OnCommonDialog(CCommonDialog& dialog) override;
    UINT OnPopupMenu(CMenu& menu) override;
};
