#pragma once
// For the harnesses over the window layer: an offscreen Qt application and
// a user who answers every question the cautious way. Message boxes get
// OK where that is the only button, else No, Cancel or Abort; file dialogs
// and modal windows are cancelled; pop-up menus choose nothing. A file
// that brings such a question up is then read as the program reads it
// when the user declines.

#include "platform/ui/CDialog.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/ui/ModalResponder.h"

#include <QApplication>

#include <cstdlib>

namespace fuzz {

class CCautiousResponder : public CModalResponder {
public:
    void OnModalWindow(CWnd& window) override
    {
        if (auto* pSheet = dynamic_cast<CPropertySheet*>(&window))
            pSheet->EndDialog(IDCANCEL);
        else if (auto* pDialog = dynamic_cast<CDialog*>(&window))
            pDialog->EndDialog(IDCANCEL);
    }
    int OnMessageBox(const AfxMessageBoxRequest& request) override
    {
        switch (request.nType & MB_TYPEMASK) {
        case MB_OKCANCEL:
        case MB_RETRYCANCEL:
            return IDCANCEL;
        case MB_YESNO:
        case MB_YESNOCANCEL:
            return IDNO;
        case MB_ABORTRETRYIGNORE:
            return IDABORT;
        default:
            return IDOK;
        }
    }
    int OnCommonDialog(CCommonDialog&) override { return IDCANCEL; }
    UINT OnPopupMenu(CMenu&) override { return 0; }
};

// Call once, from LLVMFuzzerInitialize, after fuzz::Setup.
inline void SetupUi()
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "quorix-fuzz";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    static CCautiousResponder responder;
    AfxSetModalResponder(&responder);
}

} // namespace fuzz
