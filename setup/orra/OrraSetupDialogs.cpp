#include "setup/orra/OrraSetupDialogs.h"

#include "setup/orra/C7310SetupDlg.h"
#include "setup/orra/C7340SetupDlg.h"
#include "setup/orra/COrra230SetupDlg.h"
#include "setup/orra/COrra830SetupDlg.h"
#include "widgets/OrraSetupHooks.h"

namespace {

template <class Dialog>
INT_PTR RunOrraDialog(CWnd* pParent)
{
    Dialog dlg(pParent);
    return dlg.DoModal();
}

INT_PTR RunOrraSetupDialog(OrraSetupDialog dialog, CWnd* pParent)
{
    switch (dialog) {
    case OrraSetupDialog::k7310Module:
        return RunOrraDialog<C7310SetupDlg>(pParent);
    case OrraSetupDialog::k7340Radio:
        return RunOrraDialog<C7340SetupDlg>(pParent);
    case OrraSetupDialog::kOrra230:
        return RunOrraDialog<COrra230SetupDlg>(pParent);
    case OrraSetupDialog::kOrra630:
        return RunOrraDialog<COrra630SetupDlg>(pParent);
    case OrraSetupDialog::kOrra830:
        return RunOrraDialog<COrra830SetupDlgEx>(pParent);
    }
    return -1;
}

} // namespace

void RegisterOrraSetupDialogs()
{
    SetOrraSetupRunner(RunOrraSetupDialog);
}
