#include "app/AppTerminalConnection.h"

#include "setup/device/CDevConnectionDlg.h"
#include "shell/terminal/TerminalHooks.h"

void RegisterTerminalConnectionDialog()
{
    GetTerminalHooks().chooseConnection = [](CBaseDataSrc& dataSrc, CTermConnectionChoice& choice) {
        if (choice.pPortInfo == nullptr || choice.pChain == nullptr)
            return static_cast<int>(IDCANCEL);
        return static_cast<int>(RunDevConnectionDlg(dataSrc, *choice.pPortInfo, *choice.pChain, choice.strSettingsName));
    };
}
