#include "app/SontekFileChoice.h"

#include "platform/ui/CWinApp.h"
#include "setup/device/CSelSontekFileDowloadDlg.h"
#include "shell/terminal/TerminalHooks.h"

void RegisterSontekFileChoice()
{
    GetTerminalHooks().chooseSontekFile = [](CSontekFileChoice& choice) {
        CSelSontekFileDowloadDlg dlg(AfxGetMainWnd());
        dlg.m_strLocalPath = choice.strLocalPath;
        dlg.m_strRecorderFile = choice.strRecorderFile;
        const int nResult = static_cast<int>(dlg.DoModal());
        if (nResult == IDOK) {
            choice.strLocalPath = dlg.m_strLocalPath;
            choice.strRecorderFile = dlg.m_strRecorderFile;
        }
        return nResult;
    };
}
