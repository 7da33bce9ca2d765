#include "setup/device/DevicePages.h"

#include "setup/device/C6500DiagDlg.h"
#include "setup/device/C6500ScheDiagDlg.h"
#include "setup/device/CAutoSyncPelkRTCDlg.h"
#include "setup/device/CDiagMAWSComm.h"
#include "setup/device/CISCO2150SetupDlg.h"
#include "setup/device/CISCODiagDlg.h"
#include "setup/device/CKiv2_ParmPropDlg.h"
#include "setup/device/CProbeCamDlg.h"
#include "setup/device/CSampLogIntvInputDlg.h"
#include "setup/device/CSDI12DiagDlg.h"
#include "setup/device/MAWSSetupCommand.h"

#include "platform/ui/CWinApp.h"
#include "project/CPropertySheets.h"
#include "widgets/DevicePageHooks.h"

namespace {

INT_PTR RunDeviceParmDialog(CQuorixDoc& doc, const CKiv2_SiteTreeAddr& addr)
{
    CKiv2_ParmPropDlg dlg(&doc, addr, AfxGetMainWnd());
    return dlg.DoModal() == IDOK ? CPropertySheets::kOK : CPropertySheets::kCancel;
}

INT_PTR RunDeviceAutoSyncDialog(CWnd* pParent, CInterrogateSch& working)
{
    CAutoSyncPelkRTCDlg dlg(pParent);
    dlg.m_Sch.Copy(working);
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK)
        working.Copy(dlg.m_Sch);
    return nResult;
}

INT_PTR RunDeviceSampLogIntvDialog(CWnd* pParent, int& nSampleSec, int& nLogSec)
{
    CSampLogIntvInputDlg dlg(pParent);
    dlg.m_nSampleInterval = nSampleSec;
    dlg.m_nLogInterval = nLogSec;
    const INT_PTR nResult = dlg.DoModal();
    if (nResult == IDOK) {
        nSampleSec = dlg.m_nSampleInterval;
        nLogSec = dlg.m_nLogInterval;
    }
    return nResult;
}

INT_PTR RunDeviceSDI12Terminal(CWnd* pParent)
{
    CSDI12DiagDlg dlg(pParent);
    return dlg.DoModal();
}

template <class TDialog>
INT_PTR RunDeviceDialog(CWnd* pParent)
{
    TDialog dlg(pParent);
    return dlg.DoModal();
}

INT_PTR RunDeviceISCO2150Setup(CWnd* pParent, CCommModbus* pLink)
{
    CISCO2150SetupDlg dlg(pLink, pParent);
    return dlg.DoModal();
}

} // namespace

void RegisterDevicePages()
{
    CDevicePageHooks hooks;
    hooks.runParmDialog = RunDeviceParmDialog;
    hooks.runAutoSyncRTCDialog = RunDeviceAutoSyncDialog;
    hooks.runSampLogIntvDialog = RunDeviceSampLogIntvDialog;
    hooks.runSDI12Terminal = RunDeviceSDI12Terminal;
    hooks.run6500Diag = RunDeviceDialog<C6500DiagDlg>;
    hooks.run6500DataSrcDiag = RunDeviceDialog<C6500ScheDiagDlg>;
    hooks.runISCO2150Setup = RunDeviceISCO2150Setup;
    hooks.runISCODiag = RunDeviceDialog<CISCODiagDlg>;
    hooks.runProbeCam = RunDeviceDialog<CProbeCamDlg>;
    hooks.runMAWSDiag = RunDeviceDialog<CDiagMAWSComm>;
    hooks.runMAWSSetup = RunMAWSSetupCommand;
    SetDevicePageHooks(hooks);
}
