#include "shell/CUnattendedResponder.h"

#include "platform/ui/CDialog.h"
#include "platform/ui/CPropertySheet.h"
#include "platform/win/WinUser.h"
#include "shell/CAppShellServices.h"

#include <cstdio>

void CUnattendedResponder::OnModalWindow(CWnd& window)
{
    CString caption;
    window.GetWindowText(caption);
    std::fprintf(stderr, "quorix: cancelled the window '%s': no one can answer it\n", caption.GetString());
    if (auto* sheet = dynamic_cast<CPropertySheet*>(&window))
        sheet->EndDialog(IDCANCEL);
    else if (auto* dialog = dynamic_cast<CDialog*>(&window))
        dialog->EndDialog(IDCANCEL);
}

int CUnattendedResponder::OnMessageBox(const AfxMessageBoxRequest& request)
{
    std::fprintf(stderr, "%s\n", request.text.GetString());
    return SafeMessageBoxAnswer(request.nType);
}

int CUnattendedResponder::OnCommonDialog(CCommonDialog&)
{
    std::fprintf(stderr, "quorix: cancelled a file dialog: no one can answer it\n");
    return IDCANCEL;
}

UINT CUnattendedResponder::OnPopupMenu(CMenu&)
{
    return 0;
}
