// The main frame's logger programming commands: the Pelk programming sheet
// (with SHIFT the older single-dialog setup), the logger's radio sheet, the
// logger's firmware update wizard (with SHIFT the single-dialog update), the
// Pelk-V2 code update, the Z-Node FR/Ax-RS485 adapter sheet, the R7 RTU
// sheet, the logger diagnostic terminal and the communication timing
// dialog, each behind the supervisor gate, and the Hoistrel winch sheet,
// which is not.

#include "shell/CMainFrame.h"

#include "comm/ui/CCommTimingDlg.h"
#include "platform/ui/InputState.h"
#include "programming/adapter/CAX485ProgSht.h"
#include "programming/diag/CPelkDiagDlg.h"
#include "programming/firmware/CCodeUpdateDlg.h"
#include "programming/firmware/CCodeUpdateSht.h"
#include "programming/firmware/CCodeUpdateV2Dlg.h"
#include "programming/hoistrel/CHoistrelProgSheet.h"
#include "programming/logger/CPelkProgSheet.h"
#include "programming/r7/CR7RTUSht.h"
#include "programming/radio/CRadioProgSheet.h"
#include "shell/OrraSetupCommands.h"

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

void CMainFrame::OnRadioSetup()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_RADIO_SETUP, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    CRadioProgSheet sheet(this);
    sheet.DoModal();
}

// With SHIFT the service form: a plain .hex file, optionally resumed from
// a starting page.
void CMainFrame::OnPelkCodeUpdate()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_PELK_CODE_UPDATE, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    if (GetKeyState(VK_SHIFT) < 0) {
        CCodeUpdateDlg dlg(this);
        dlg.DoModal();
        return;
    }
    CCodeUpdateSht sheet(this);
    sheet.DoModal();
}

void CMainFrame::OnCodeUpdateV2()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_CODE_UPDATE_V2, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    CCodeUpdateV2Dlg dlg(this);
    dlg.DoModal();
}

void CMainFrame::OnAx485Setup()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_AX485_SETUP, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    CAX485ProgSht sheet(this);
    sheet.DoModal();
}

// The winch sheet opens without the supervisor gate: field staff set up
// and calibrate winches without the supervisor password.
void CMainFrame::OnHoistrelSetup()
{
    CHoistrelProgSheet sheet(nullptr, this);
    sheet.DoModal();
}

void CMainFrame::OnR7RtuSetup()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_R7_RTU_SETUP, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    CR7RTUSht sheet(nullptr, this);
    sheet.DoModal();
}

// The diagnostic terminal sends raw commands to a logger: behind the same
// gate as the programming sheet.
void CMainFrame::OnPelkDiag()
{
    BOOL bReachesDevices = TRUE;
    IsSupervisorTool(ID_PELK_DIAG, &bReachesDevices);
    if (!PassSupervisorGate(bReachesDevices))
        return;
    CPelkDiagDlg dlg(this);
    dlg.DoModal();
}

// With SHIFT the command opens the RS-485 logger module's own setup dialog
// in place of the sheet.
void CMainFrame::OnOlderLoggerSetup()
{
    INT_PTR nResult = 0;
    RunOrraSetupCommand(kCmdPelkProgramming, TRUE, this, &nResult);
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
