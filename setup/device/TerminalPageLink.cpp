#include "setup/device/TerminalPageLink.h"

#include "core/SleepWithMessages.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWnd.h"

namespace terminalpage {

namespace {

constexpr UINT kInitFailedID = 62493; // "Unable to initialize I/O device."

} // namespace

BOOL OpenChannel(CBaseDataSrc& dataSrc)
{
    if (!dataSrc.InitializeIODevice()) {
        AfxMessageBox(kInitFailedID, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!dataSrc.OpenCommChannel()) {
        AfxMessageBox("Unable to open communication channel.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

void RefuseTerminal(CBaseDataSrc& dataSrc)
{
    AfxMessageBox("Unable to open terminal.", MB_OK | MB_ICONEXCLAMATION);
    dataSrc.CloseCommChannel();
}

void ShowConnected(CWnd& page, int nButtonID, BOOL bConnected)
{
    if (CWnd* pButton = page.GetDlgItem(nButtonID))
        pButton->SetWindowText(bConnected ? "Disconnect" : "Connect");
}

void WaitWhileBusy(const int& bBusy, DWORD nWaitMs)
{
    if (bBusy)
        SleepWithMessages(nWaitMs);
}

} // namespace terminalpage
