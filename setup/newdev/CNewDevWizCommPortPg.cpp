#include "setup/newdev/CNewDevWizCommPortPg.h"

#include "comm/CCommConnection.h"
#include "datasrc/DeviceKinds.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "protocols/ui/CCommSetupDlg.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "setup/newdev/CNewDevWizCommConnPg.h"
#include "setup/newdev/CNewDevWizSheet.h"

IMPLEMENT_DYNAMIC(CNewDevWizCommPortPg, CNewDevWizBasePg)

BEGIN_MESSAGE_MAP(CNewDevWizCommPortPg, CNewDevWizBasePg)
    ON_BN_CLICKED(CNewDevWizCommPortPg::IDC_ADVANCED, OnAdvanced)
    ON_CBN_SELCHANGE(CNewDevWizCommPortPg::IDC_PORT, OnPortSelChange)
END_MESSAGE_MAP()

namespace {

constexpr int kDefaultBaud = 9600;
constexpr int kFastBaud = 19200;

// Infrared adapters run at their own speed; every other connection starts
// at the kind's serial default.
int DefaultBaud(int nKind, DWORD dwDevType)
{
    if (nKind == CONN_IRDA_SPANLET || nKind == CONN_IRDA_TWINPORT)
        return kFastBaud;
    const DeviceKind* pKind = FindDeviceKindOfWizardType(dwDevType);
    if (pKind == nullptr)
        return kDefaultBaud;
    return nKind == CONN_DIRECT ? pKind->serial.nDirectBaud : pKind->serial.nOtherBaud;
}

} // namespace

CNewDevWizCommPortPg::CNewDevWizCommPortPg()
    : CNewDevWizBasePg(IDD)
{
}

void CNewDevWizCommPortPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizBasePg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PORT, m_nPort);
    DDX_Text(pDX, IDC_DESCRIPTION, m_strDescription);
}

BOOL CNewDevWizCommPortPg::OnInitDialog()
{
    CNewDevWizBasePg::OnInitDialog();
    if (GetWizSheet() == nullptr)
        return TRUE;
    CCommSetupDlg::FillPortCombo(*static_cast<CComboBox*>(GetDlgItem(IDC_PORT)));
    m_PortInfo.Copy(GetPersistProfile().m_PortInfo);
    ApplyConnectionDefaults();
    // No device is talked to from this page.
    m_PortInfo.SetMsgDlg(nullptr);
    ShowSettings();
    return TRUE;
}

BOOL CNewDevWizCommPortPg::OnSetActive()
{
    const BOOL bActive = CNewDevWizBasePg::OnSetActive();
    if (GetWizSheet() == nullptr)
        return bActive;
    UpdateData(TRUE);
    m_PortInfo.SetPortSel(m_nPort);
    ApplyConnectionDefaults();
    ShowSettings();
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return bActive;
}

void CNewDevWizCommPortPg::ApplyConnectionDefaults()
{
    const CCommConnection* pHop = GetWizSheet()->m_commConnPg.GetFirstHop();
    const int nKind = pHop != nullptr ? pHop->GetType() : CONN_DIRECT;
    const bool bModem = pHop != nullptr && pHop->IsModem();
    m_PortInfo.SetHandshake(bModem ? HANDSHAKE_RTSCTS : HANDSHAKE_NONE);
    m_PortInfo.SetBaudRate(DefaultBaud(nKind, GetWizSheet()->GetDevType()));
}

void CNewDevWizCommPortPg::ShowSettings()
{
    m_nPort = m_PortInfo.GetPortSel();
    m_strDescription = m_PortInfo.GetDescription();
    UpdateData(FALSE);
}

void CNewDevWizCommPortPg::OnPortSelChange()
{
    if (GetWizSheet() == nullptr)
        return;
    UpdateData(TRUE);
    m_PortInfo.SetPortSel(m_nPort);
    ShowSettings();
}

void CNewDevWizCommPortPg::OnAdvanced()
{
    if (GetWizSheet() == nullptr)
        return;
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_PortInfo);
    if (dlg.DoModal() != IDOK)
        return;
    m_PortInfo.Copy(dlg.m_PortInfo);
    ShowSettings();
}

LRESULT CNewDevWizCommPortPg::OnWizardNext()
{
    if (GetWizSheet() == nullptr)
        return -1;
    GetPersistProfile().m_PortInfo.Copy(m_PortInfo);
    return CNewDevWizBasePg::OnWizardNext();
}
