#include "shell/OrraSetupCommands.h"

namespace {

struct OrraSetupCommand {
    UINT nID;
    BOOL bNeedsShift;
    OrraSetupDialog dialog;
};

constexpr OrraSetupCommand kOrraSetupCommands[] = {
    {kCmdOrra230Setup, FALSE, OrraSetupDialog::kOrra230},
    {kCmdOrra630Setup, FALSE, OrraSetupDialog::kOrra630},
    {kCmdOrra830Setup, FALSE, OrraSetupDialog::kOrra830},
    {kCmd7340RadioSetup, FALSE, OrraSetupDialog::k7340Radio},
    {kCmdPelkProgramming, TRUE, OrraSetupDialog::k7310Module},
};

} // namespace

BOOL FindOrraSetupDialog(UINT nID, BOOL bShift, OrraSetupDialog& dialog)
{
    for (const OrraSetupCommand& command : kOrraSetupCommands) {
        if (command.nID != nID || (command.bNeedsShift && !bShift))
            continue;
        dialog = command.dialog;
        return TRUE;
    }
    return FALSE;
}

BOOL RunOrraSetupCommand(UINT nID, BOOL bShift, CWnd* pParent, INT_PTR* pResult)
{
    OrraSetupDialog dialog{};
    const OrraSetupRunner run = GetOrraSetupRunner();
    if (run == nullptr || !FindOrraSetupDialog(nID, bShift, dialog))
        return FALSE;
    if (pResult != nullptr)
        *pResult = run(dialog, pParent);
    return TRUE;
}
