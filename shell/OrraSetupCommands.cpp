#include "shell/OrraSetupCommands.h"

#include "platform/afx/CString.h"
#include "platform/ui/AfxMessageBox.h"

namespace {

struct OrraSetupCommand {
    UINT nID;
    BOOL bNeedsShift;
    OrraSetupDialog dialog;
    const char* what;
};

constexpr OrraSetupCommand kOrraSetupCommands[] = {
    {kCmdOrra230Setup, FALSE, OrraSetupDialog::kOrra230, "The Orra230 setup dialog"},
    {kCmdOrra630Setup, FALSE, OrraSetupDialog::kOrra630, "The Orra630 setup dialog"},
    {kCmdOrra830Setup, FALSE, OrraSetupDialog::kOrra830, "The Orra830 setup dialog"},
    {kCmd7340RadioSetup, FALSE, OrraSetupDialog::k7340Radio, "The Model 7340 radio setup dialog"},
    {kCmdPelkProgramming, TRUE, OrraSetupDialog::k7310Module, "The 7310 module setup dialog"},
};

const OrraSetupCommand* FindOrraSetupCommand(UINT nID, BOOL bShift)
{
    for (const OrraSetupCommand& command : kOrraSetupCommands)
        if (command.nID == nID && (!command.bNeedsShift || bShift))
            return &command;
    return nullptr;
}

} // namespace

BOOL FindOrraSetupDialog(UINT nID, BOOL bShift, OrraSetupDialog& dialog)
{
    const OrraSetupCommand* pCommand = FindOrraSetupCommand(nID, bShift);
    if (pCommand == nullptr)
        return FALSE;
    dialog = pCommand->dialog;
    return TRUE;
}

BOOL RunOrraSetupCommand(UINT nID, BOOL bShift, CWnd* pParent, INT_PTR* pResult)
{
    const OrraSetupCommand* pCommand = FindOrraSetupCommand(nID, bShift);
    if (pCommand == nullptr)
        return FALSE;
    if (pResult == nullptr)
        return TRUE;
    const OrraSetupRunner run = GetOrraSetupRunner();
    if (run == nullptr) {
        CString text;
        text.Format("%s is not available yet in this version.", pCommand->what);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
        *pResult = IDCANCEL;
        return TRUE;
    }
    *pResult = run(pCommand->dialog, pParent);
    return TRUE;
}
