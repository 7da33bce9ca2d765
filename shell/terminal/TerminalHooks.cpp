#include "shell/terminal/TerminalHooks.h"

#include "comm/CCommPortInfo.h"
#include "platform/ui/AfxMessageBox.h"
#include "protocols/ui/CCommSetupDlg.h"

namespace {

// The port settings are what a direct link needs; the chain stays as it is.
int ChoosePortSettings(CBaseDataSrc&, CTermConnectionChoice& choice)
{
    CCommSetupDlg dialog;
    dialog.m_PortInfo.Copy(*choice.pPortInfo);
    const int nResult = static_cast<int>(dialog.DoModal());
    if (nResult == IDOK)
        choice.pPortInfo->Copy(dialog.m_PortInfo);
    return nResult;
}

int NoSontekFileChoice(CSontekFileChoice&)
{
    AfxMessageBox("The recorder file dialog is not available yet in this version.", MB_OK);
    return IDCANCEL;
}

} // namespace

CTerminalHooks& GetTerminalHooks()
{
    static CTerminalHooks hooks{ChoosePortSettings, NoSontekFileChoice};
    return hooks;
}
