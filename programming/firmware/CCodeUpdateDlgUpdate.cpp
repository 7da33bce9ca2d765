// The single-dialog update's run: find the logger, bring it into its boot
// loader, read its CPU and have the plain .hex file programmed, then start
// the new application. With a starting page the logger is taken to wait in
// its boot loader already: no ID is read, the boot loader is not started and
// the flash is not erased.

#include "programming/firmware/CCodeUpdateDlg.h"

#include "comm/CCommOrra.h"
#include "comm/CImageProgrammer.h"
#include "core/CBaseFile.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"
#include "drivers/korvane/smartsensors/COrraParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "programming/firmware/CPickCPUDlg.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// What a logger answers as its device id while its boot loader runs.
constexpr WORD kCodeUpdateBootID = 0xFFFE;
// The logger needs this long between the steps that change its mode.
constexpr DWORD kCodeUpdateModeWaitMs = 1000;

void CodeUpdateRunMessage(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CodeUpdateAskContinue(LPCTSTR question)
{
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

// The programming's view of the dialog: its one status line, its cancel
// flag and the "Pick CPU" dialog.
class CCodeUpdateDlg::CProgramView : public CImageProgramView {
public:
    explicit CProgramView(CCodeUpdateDlg& dlg) : m_dlg(dlg) {}
    BOOL IsCancelled() override { return m_dlg.IsCancelled(); }
    void SetStatusLine(int /*nLine*/, LPCTSTR text) override { m_dlg.SetStatus(text); }
    BOOL PickCpu(DWORD& signature) override
    {
        CPickCPUDlg dlg(&m_dlg);
        if (dlg.DoModal() != IDOK)
            return FALSE;
        signature = dlg.GetSignature();
        return TRUE;
    }

private:
    CCodeUpdateDlg& m_dlg;
};

void CCodeUpdateDlg::RunUpdate()
{
    GetAppProfile().m_strFirmwareUpdateDir = m_strFilePath;
    CBaseFile file(m_strFilePath);
    if (!file.OpenFile(CBaseFile::OpenRead)) {
        CodeUpdateRunMessage("Unable to open .hex file.");
        return;
    }
    EnableButtons(FALSE);
    SetStatus("Searching code-updateable device...");
    CCommPortInfo bootPort;
    bootPort.Copy(m_portInfo);
    bootPort.SetDefaultsConfig(m_portInfo.GetPortIndex());
    const BOOL bSkip = m_nStartPage > 0 ? TRUE : FALSE;
    if (!ConnectCodeUpdateDevice(TRUE)) {
        CodeUpdateRunMessage("No code updateable device detected.");
    } else {
        BeginRun();
        WORD nDeviceID = 0;
        WORD nVersion = 0;
        WORD nBuild = 0;
        WORD nHardware = 0;
        ReadLoggerID(bSkip, nDeviceID, nVersion, nBuild, nHardware);
        if (!m_bCancel)
            CheckBootLoaderTwice(bSkip, bootPort);
        if (!m_bCancel)
            EnterBootLoader(bSkip, nDeviceID);
        if (!m_bCancel) {
            SetLinkPortSettings(bootPort);
            ReadBootLoaderID(bSkip, nDeviceID, nVersion, nBuild, nHardware);
            if (!m_bCancel)
                ProgramFile(bSkip, file, nDeviceID, nVersion, nBuild, nHardware);
            RestorePortSettings();
        }
        EndRun();
        file.Close();
        return;
    }
    if (m_bCancel)
        CodeUpdateRunMessage("User canceled!");
    EnableButtons(TRUE);
    SetDlgItemText(IDC_CLOSE, "Close");
    file.Close();
}

BOOL CCodeUpdateDlg::ReadLoggerID(BOOL bSkip, WORD& nDeviceID, WORD& nVersion, WORD& nBuild, WORD& nHardware)
{
    if (bSkip) {
        SetStatus("Skip reading device ID...");
        nDeviceID = kCodeUpdateBootID;
        return TRUE;
    }
    SetStatus("Reading Pelk ID...");
    if (GetComm()->RdDeviceID(nDeviceID, nVersion, nBuild, nHardware, m_nLoggerAddr))
        return TRUE;
    CodeUpdateRunMessage("Unable to read Pelk ID.");
    m_bCancel = TRUE;
    return FALSE;
}

BOOL CCodeUpdateDlg::CheckBootLoaderTwice(BOOL bSkip, const CCommPortInfo& bootPort)
{
    if (bSkip) {
        SetStatus("Skip check valid boot loader...");
        return TRUE;
    }
    SetStatus("Check valid boot loader...");
    BOOL bFound = GetComm()->CheckBootLoader(m_nLoggerAddr);
    // A logger left in its boot loader answers only at the boot loader's
    // own port settings.
    if (!bFound && !m_bCancel) {
        SetLinkPortSettings(bootPort);
        bFound = GetComm()->CheckBootLoader(m_nLoggerAddr);
        if (!bFound)
            SetLinkPortSettings(m_portInfo);
    }
    if (bFound)
        return TRUE;
    CodeUpdateRunMessage("No valid boot loader found.");
    m_bCancel = TRUE;
    return FALSE;
}

void CCodeUpdateDlg::EnterBootLoader(BOOL bSkip, WORD nDeviceID)
{
    if (bSkip) {
        SetStatus("Skip executing boot loader...");
        return;
    }
    if (nDeviceID == kCodeUpdateBootID)
        return;
    SetStatus("Executing boot loader...");
    SleepWithMessages(kCodeUpdateModeWaitMs);
    if (!GetComm()->StartBootLoader(m_nLoggerAddr) && !CodeUpdateAskContinue("Unable to enter boot loader.  Continue?"))
        m_bCancel = TRUE;
}

void CCodeUpdateDlg::ReadBootLoaderID(BOOL bSkip, WORD& nDeviceID, WORD& nVersion, WORD& nBuild, WORD& nHardware)
{
    if (bSkip) {
        SetStatus("Skip read bootloader ID...");
        nDeviceID = kCodeUpdateBootID;
        return;
    }
    if (nDeviceID == kCodeUpdateBootID)
        return;
    SleepWithMessages(kCodeUpdateModeWaitMs);
    if (GetComm()->RdDeviceID(nDeviceID, nVersion, nBuild, nHardware, m_nLoggerAddr))
        return;
    if (CodeUpdateAskContinue("Unable to read bootloader ID.  Continue?"))
        nDeviceID = kCodeUpdateBootID;
    else
        m_bCancel = TRUE;
}

void CCodeUpdateDlg::ProgramFile(BOOL bSkip, CBaseFile& file, WORD nDeviceID, WORD nVersion, WORD nBuild,
                                 WORD nHardware)
{
    CString text;
    if (nDeviceID != kCodeUpdateBootID) {
        text.Format("Unrecognized boot load device ID: %d[0x%04X]", nDeviceID, nDeviceID);
        CodeUpdateRunMessage(text);
        return;
    }
    GetDebugObj().DiagPrintf("%d:Found boot loader: DevId=%d[0x%04X], Firmware v%1d.%02d.%02d, Hardware Rev %d\r\n",
                             m_nLoggerAddr, nDeviceID, nDeviceID, nVersion / 100, nVersion % 100, nBuild, nHardware);
    CCommKorvane* pComm = GetComm();
    m_dwCpuSignature = 0;
    if (!pComm->RdCpuSignature(m_dwCpuSignature, m_nLoggerAddr)) {
        CodeUpdateRunMessage("Fail to read CPU Signature.");
        if (!bSkip && !pComm->RunAppCode(m_nLoggerAddr))
            CodeUpdateRunMessage("Unable to return to application code.  Please cycle the power on the Pelk or run "
                              "codeupdate again.  ");
        m_bCancel = TRUE;
        return;
    }
    if (m_bCancel)
        return;
    GetDebugObj().DiagPrintf("CPUSignature=0x%08x\r\n", static_cast<unsigned>(m_dwCpuSignature));
    CProgramView view(*this);
    CImageTarget target;
    target.pComm = pComm;
    target.nAddress = m_nLoggerAddr;
    target.dwCpuSignature = m_dwCpuSignature;
    if (ProgramImage(view, target, file, m_nStartPage)) {
        SetStatus("Success!");
        GetDebugObj().DiagLine("Successfully update firmware.");
        if (pComm->RunAppCode(m_nLoggerAddr))
            AfxMessageBox("Done!", MB_OK | MB_ICONINFORMATION);
        else
            CodeUpdateRunMessage("Unable to run application code.");
    } else if (!m_bCancel) {
        SetStatus("Fail!");
    }
}
