#include "programming/r7/CR7RTUConnPg.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "comm/ComPortProbe.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/r7/CR7RTUSht.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

namespace {

// The one kind of link to an R7, with the name the page gives it.
struct R7ConnKind {
    int type;
    const char* name;
};
constexpr R7ConnKind kR7ConnKinds[] = {{0, "Direct to PC"}};
constexpr int kR7LinkControls[] = {CR7RTUConnPg::IDC_PC_PORT, CR7RTUConnPg::IDC_PORT_SETTINGS,
                                   CR7RTUConnPg::IDC_CONNECTION, CR7RTUConnPg::IDC_NUMBER,
                                   CR7RTUConnPg::IDC_CUSTOMIZE};
constexpr const char* kR7Caption = "R7 RTU Setup";
constexpr const char* kR7Opening = "Openning connection...";
constexpr const char* kR7PleaseWait = "Please wait.";

} // namespace

IMPLEMENT_DYNAMIC(CR7RTUConnPg, CPelkLinkPg)

BEGIN_MESSAGE_MAP(CR7RTUConnPg, CPelkLinkPg)
    ON_BN_CLICKED(CR7RTUConnPg::IDC_PORT_SETTINGS, OnR7PortSettings)
    ON_CBN_SELCHANGE(CR7RTUConnPg::IDC_PC_PORT, OnR7PortChange)
    ON_CBN_SELCHANGE(CR7RTUConnPg::IDC_CONNECTION, OnConnTypeChange)
    ON_EN_CHANGE(CR7RTUConnPg::IDC_LOGGER_ADDR, OnR7AddrChange)
END_MESSAGE_MAP()

CR7RTUConnPg::CR7RTUConnPg()
    : CPelkLinkPg(IDD, kR7LinkControls), m_nModbusAddr(GetAppProfile().m_nLastR7RTUMosbusAddr)
{
    m_nLoggerAddr = GetAppProfile().m_nLastR7RTUPelkAddr;
}

void CR7RTUConnPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkLinkPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDX_Text(pDX, IDC_MODBUS_ADDR, m_nModbusAddr);
    DDX_Text(pDX, IDC_IP_PORT, m_nIPPort);
    DDV_MinMaxInt(pDX, m_nIPPort, 1, 65535);
}

BOOL CR7RTUConnPg::OnInitDialog()
{
    CPelkLinkPg::OnInitDialog();
    auto* pBox = new CMsgDlg(this);
    if (pBox->CreateDlg()) {
        m_pStatus = std::make_unique<CMsgDlgProgressBox>(pBox);
        m_pStatus->ShowProgressWindow(FALSE);
    } else {
        delete pBox;
    }
    FillComPortCombo(static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT)));
    InitPortInfo();
    InitConnType();
    UpdateData(FALSE);
    OnConnTypeChange();
    static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION))->SetCurSel(0);
    OnConnTypeChange();
    if (CWnd* pAddr = GetDlgItem(IDC_LOGGER_ADDR))
        pAddr->SetFocus();
    EnableControl(IDC_CONNECTION, FALSE);
    return FALSE;
}

void CR7RTUConnPg::InitPortInfo()
{
    m_commOption.SetSingleConnection(new CCommConnection(0));
    m_portInfo.SetDefaultsLogger(GetAppProfile().m_nLastR7RTUCOMPort);
    m_portInfo.SetMsgDlg(m_pStatus.get());
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT));
    const int nItem = FindComPortItem(pCombo, m_portInfo.GetPortIndex());
    if (nItem >= 0) {
        pCombo->SetCurSel(nItem);
    } else if (pCombo->GetCount() > 0) {
        pCombo->SetCurSel(0);
        m_portInfo.SetPortIndex(static_cast<int>(pCombo->GetItemData(0)));
    }
    m_strPortDesc = m_portInfo.GetDescription();
}

void CR7RTUConnPg::InitConnType()
{
    m_strNumber = FirstHop()->GetNumber();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    pCombo->ResetContent();
    for (const R7ConnKind& kind : kR7ConnKinds)
        pCombo->SetItemData(pCombo->AddString(kind.name), static_cast<DWORD_PTR>(kind.type));
    m_nConnType = FirstHop()->GetType();
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == m_nConnType)
            pCombo->SetCurSel(i);
}

void CR7RTUConnPg::OnConnTypeChange()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    const int nItem = pCombo->GetCurSel();
    if (nItem >= 0)
        m_nConnType = static_cast<int>(pCombo->GetItemData(nItem));
    CCommConnection* pHop = FirstHop();
    const BOOL bDirect = m_nConnType == 0;
    const BOOL bNumber = !bDirect && pHop->NeedsNumber();
    ShowControl(IDC_NUMBER, bNumber);
    ShowControl(IDC_NUMBER_LABEL, bNumber);
    ShowControl(IDC_CUSTOMIZE, !bDirect && pHop->IsModem());
    ShowControl(IDC_IP_PORT, !bDirect && pHop->IsTcp());
    ShowControl(IDC_IP_PORT_LABEL, !bDirect && pHop->IsTcp());
    m_portInfo.SetBaudRate(bDirect ? DirectBaud : OtherBaud);
    m_strPortDesc = m_portInfo.GetDescription();
    if (m_nConnType == pHop->GetType()) {
        pHop->SetNumber(m_strNumber);
        if (pHop->IsTcp())
            pHop->SetIPPort(m_nIPPort);
    } else {
        pHop->SetType(m_nConnType);
    }
    for (int nID : {IDC_LOGGER_ADDR, IDC_LOGGER_ADDR_LABEL, IDC_PELK_GROUP})
        ShowControl(nID, !bDirect);
    if (CWnd* pDesc = GetDlgItem(IDC_PORT_DESC))
        pDesc->SetWindowText(m_strPortDesc);
}

void CR7RTUConnPg::OnR7PortSettings()
{
    UpdateData(TRUE);
    if (EditPortSettingsCopy(m_portInfo, this))
        m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CR7RTUConnPg::OnR7PortChange()
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT));
    const int nItem = pCombo->GetCurSel();
    if (nItem >= 0)
        m_portInfo.SetPortIndex(static_cast<int>(pCombo->GetItemData(nItem)));
    m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CR7RTUConnPg::SetModbusAddr(int nAddr)
{
    m_nModbusAddr = nAddr;
    if (CWnd* pEdit = GetDlgItem(IDC_MODBUS_ADDR)) {
        CString text;
        text.Format("%d", nAddr);
        pEdit->SetWindowText(text);
    }
}

void CR7RTUConnPg::Connect()
{
    if (!CheckNumber())
        return;
    FirstHop()->SetNumber(m_strNumber);
    m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
    m_pParmSrc->CopyPortInfo(m_portInfo);
    OnConnTypeChange();
    if (!InitLink())
        return;
    CWnd* pSheet = LockForOpen();
    if (m_pStatus != nullptr) {
        m_pStatus->SetMsg(0, kR7Caption);
        m_pStatus->SetMsg(2, kR7Opening);
        m_pStatus->SetMsg(1, kR7PleaseWait);
        m_pStatus->ResetCancel();
    }
    if (m_pParmSrc->openCommChannel()) {
        MarkConnected();
        if (CR7RTUSht* pR7Sheet = CR7RTUSht::FromPage(this))
            pR7Sheet->QuerySiblings(1, 1);
        // The R7 talks straight on the link, answering within about a second.
        m_modbus.SetPassThru(FALSE);
        m_modbus.SetLink(m_pParmSrc->GetOrraComm(), 0, m_nModbusAddr);
        m_modbus.SetRxTimeouts(RespTimeoutMs);
    } else {
        ShowOpenFailed();
    }
    UnlockAfterOpen(pSheet);
}

void CR7RTUConnPg::OnR7AddrChange()
{
    if (!m_bConnected || m_pParmSrc == nullptr)
        return;
    UpdateData(TRUE);
    m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
}

void CR7RTUConnPg::SaveDefaults()
{
    if (m_commOption.GetConnectionCount() == 0)
        return;
    CAppProfile& profile = GetAppProfile();
    CCommConnection* pFirst = m_commOption.GetConnection(0);
    profile.m_nLastR7RTUConn = pFirst->GetType();
    profile.m_strLastR7RTUIPAddr = pFirst->GetNumber();
    profile.m_nLastR7RTUIPPort = m_nIPPort;
    profile.m_nLastR7RTUMosbusAddr = m_nModbusAddr;
    profile.m_nLastR7RTUPelkAddr = m_nLoggerAddr;
    profile.m_nLastR7RTUCOMPort = m_portInfo.GetPortIndex();
}

void CR7RTUConnPg::OnOK()
{
    SaveDefaults();
    CPelkLinkPg::OnOK();
}

void CR7RTUConnPg::OnCancel()
{
    SaveDefaults();
    CPelkLinkPg::OnCancel();
}
