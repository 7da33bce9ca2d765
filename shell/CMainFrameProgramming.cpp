// The main frame's logger programming commands: the Pelk programming sheet
// (with SHIFT the older single-dialog setup) and the communication timing
// dialog, each behind the supervisor gate.

#include "shell/CMainFrame.h"

#include "comm/ui/CCommTimingDlg.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/InputState.h"
#include "programming/logger/CPelkProgSheet.h"

namespace {

constexpr const char* kOlderSetupUnavailable = "The older logger setup dialog is not available yet in this version.";

} // namespace

void CMainFrame::OnPelkSetup()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_PELK_SETUP, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    if (GetKeyState(VK_SHIFT) < 0) {
        OnOlderLoggerSetup();
        return;
    }
    CPelkProgSheet sheet(this);
    sheet.DoModal();
}

// The older single-dialog setup of the logger, chosen with SHIFT.
void CMainFrame::OnOlderLoggerSetup()
{
    AfxMessageBox(kOlderSetupUnavailable, MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnCommTiming()
{
    BOOL bReachesDevices = FALSE;
    IsSupervisorTool(ID_COMM_TIMING, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    CCommTimingDlg dlg(this);
    dlg.DoModal();
}
