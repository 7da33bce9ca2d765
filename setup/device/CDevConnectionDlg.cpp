#include "setup/device/CDevConnectionDlg.h"

#include "comm/CCommConnection.h"
#include "comm/ComPortProbe.h"
#include "comm/ui/CSetModemDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "programming/CMultiPelkDlg.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"

#include <cstdio>

IMPLEMENT_DYNAMIC(CDevConnectionDlg, CDialog)

BEGIN_MESSAGE_MAP(CDevConnectionDlg, CDialog)
    ON_BN_CLICKED(CDevConnectionDlg::IDC_PORT_SETUP, OnPortSettings)
    ON_CBN_SELCHANGE(CDevConnectionDlg::IDC_COM_PORT, OnSelchangeComPort)
    ON_CBN_SELCHANGE(CDevConnectionDlg::IDC_CONN_TYPE, OnSelchangeConnection)
    ON_BN_CLICKED(CDevConnectionDlg::IDC_CUSTOMIZE, OnCustomize)
    ON_BN_CLICKED(CDevConnectionDlg::IDC_USE_PELK, OnUsePelk)
    ON_CBN_SELCHANGE(CDevConnectionDlg::IDC_LOGGER_PORT, OnSelchangeLoggerPort)
    ON_BN_CLICKED(CDevConnectionDlg::IDC_CASCADE, OnCascade)
    ON_BN_CLICKED(CDevConnectionDlg::IDC_CONNECT, OnConnect)
    ON_BN_CLICKED(CDevConnectionDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

namespace {

// The OTT level and rain sensors also offer their own link.
constexpr int kOttConnTypes[] = {5, 0, 12, 20, -1};
constexpr int kOttConnTypesAdvanced[] = {5, 0, 12, 20, 22, 14, -1};
constexpr DWORD kFirstOttDevType = 0x10180;
constexpr DWORD kLastOttDevType = 0x10182;

// The number last typed for a connection type, kept in the settings.
CCommConnection* RememberedConnection(int nType)
{
    CCommConnectionPtrArray& remembered = GetAppProfile().m_CommConnections;
    return nType >= 0 && nType < remembered.GetSize() ? remembered.GetAt(nType) : nullptr;
}

CString RememberedNumber(int nType)
{
    const CCommConnection* pRemembered = RememberedConnection(nType);
    return pRemembered != nullptr ? pRemembered->GetNumber() : CString();
}

void Remember(int nType, const CString& number)
{
    if (CCommConnection* pRemembered = RememberedConnection(nType))
        pRemembered->SetNumber(number);
}

BOOL ConnTypeOffersNumber(int nType)
{
    return ConnTypeNeedsAddress(nType);
}

} // namespace

CDevConnectionDlg::CDevConnectionDlg(CBaseDataSrc* pDataSrc, CWnd* pParent)
    : CDialog(IDD, pParent), m_nTcpPort(GetAppProfile().m_nDefaultIPPort), m_pDataSrc(pDataSrc)
{
}

CDevConnectionDlg::LoggerHop CDevConnectionDlg::ParseLoggerHop(const CString& text)
{
    LoggerHop hop;
    LoggerHop read;
    if (std::sscanf(text.GetString(), "%d %d %d %d %d", &read.nAddress, &read.nPort, &read.nCascade,
                    &read.nCascadeAddress, &read.nCascadePort) == 5)
        return read;
    if (std::sscanf(text.GetString(), "%d %d", &hop.nAddress, &hop.nPort) == 2)
        return hop;
    return LoggerHop();
}

CString CDevConnectionDlg::FormatLoggerHop(const LoggerHop& hop)
{
    CString text;
    text.Format("%d %d %d %d %d", hop.nAddress, hop.nPort, hop.nCascade, hop.nCascadeAddress, hop.nCascadePort);
    return text;
}

const int* CDevConnectionDlg::OfferedTypes(BOOL bUsePelk, DWORD dwDevType, BOOL bAdvanced)
{
    if (bUsePelk)
        return GetLoggerConnTypeList(bAdvanced);
    if (dwDevType >= kFirstOttDevType && dwDevType <= kLastOttDevType)
        return bAdvanced ? kOttConnTypesAdvanced : kOttConnTypes;
    return GetDeviceConnTypeList(bAdvanced);
}

CCommConnection* CDevConnectionDlg::FirstHop() const
{
    return m_CommOption.GetConnectionCount() > 0 ? m_CommOption.GetConnection(0) : nullptr;
}

void CDevConnectionDlg::ShowControl(int nID, BOOL bShow)
{
    if (CWnd* pControl = GetDlgItem(nID))
        pControl->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDevConnectionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CONN_TYPE, m_ConnTypeCombo);
    DDX_Control(pDX, IDC_COM_PORT, m_ComPortCombo);
    DDX_Text(pDX, IDC_DETAIL, m_strDetail);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Check(pDX, IDC_USE_PELK, m_bUsePelk);
    DDX_CBIndex(pDX, IDC_LOGGER_PORT, m_nLoggerPort);
    DDX_Text(pDX, IDC_LOGGER_ADDRESS, m_nLoggerAddress);
    DDV_MinMaxInt(pDX, m_nLoggerAddress, 0, kMaxLoggerAddress);
    DDX_CBString(pDX, IDC_DEVICE_NAME, m_strDeviceName);
    DDX_Text(pDX, IDC_TCP_PORT, m_nTcpPort);
    DDV_MinMaxInt(pDX, m_nTcpPort, 1, kMaxTcpPort);
}

BOOL CDevConnectionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    FillComPortCombo(&m_ComPortCombo);
    m_strDetail = m_PortInfo.GetDescription();
    if (const CCommConnection* pFirst = FirstHop()) {
        m_nConnType = pFirst->GetType();
        m_strNumber = pFirst->GetNumber();
        if (IsTcpConnType(m_nConnType))
            m_nTcpPort = pFirst->GetIPPort();
    }
    m_bUsePelk = m_CommOption.GetConnectionCount() == 2 ? 1 : 0;
    EnableLoggerControls();
    if (m_bUsePelk)
        ReadLoggerHop();
    FillConnectionTypes();
    const int nPortItem = FindComPortItem(&m_ComPortCombo, m_PortInfo.GetPortIndex());
    if (nPortItem >= 0) {
        m_ComPortCombo.SetCurSel(nPortItem);
    } else if (m_ComPortCombo.GetCount() > 0) {
        m_ComPortCombo.SetCurSel(0);
        m_PortInfo.SetPortIndex(static_cast<int>(m_ComPortCombo.GetItemData(0)));
        m_strDetail = m_PortInfo.GetDescription();
    }
    UpdateData(FALSE);
    OnSelchangeConnection();
    OnSelchangeLoggerPort();
    CenterWindow();
    return TRUE;
}

void CDevConnectionDlg::EnableLoggerControls()
{
    for (int nID : {static_cast<int>(IDC_LOGGER_PORT), static_cast<int>(IDC_LOGGER_ADDRESS),
                    static_cast<int>(IDC_CASCADE)})
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(m_bUsePelk != 0);
}

void CDevConnectionDlg::ReadLoggerHop()
{
    if (m_CommOption.GetConnectionCount() < 2)
        return;
    const LoggerHop hop = ParseLoggerHop(m_CommOption.GetConnection(1)->GetNumber());
    m_nLoggerAddress = hop.nAddress;
    m_nLoggerPort = hop.nPort;
    m_nCascade = hop.nCascade;
    m_nCascadeAddress = hop.nCascadeAddress;
    m_nCascadePort = hop.nCascadePort;
}

CDevConnectionDlg::LoggerHop CDevConnectionDlg::CurrentLoggerHop(BOOL bCascadeAsFlag) const
{
    LoggerHop hop;
    hop.nAddress = m_nLoggerAddress;
    hop.nPort = m_nLoggerPort;
    hop.nCascade = bCascadeAsFlag ? (m_nCascade != 0 ? 1 : 0) : m_nCascade;
    hop.nCascadeAddress = m_nCascadeAddress;
    hop.nCascadePort = m_nCascadePort;
    return hop;
}

void CDevConnectionDlg::FillConnectionTypes()
{
    const DWORD dwDevType = m_pDataSrc != nullptr ? m_pDataSrc->GetDevType() : 0;
    FillConnTypeCombo(&m_ConnTypeCombo, OfferedTypes(m_bUsePelk, dwDevType, IsAdvanceInterfaceOn()),
                      m_bUsePelk ? CONN_NAME_LONG : CONN_NAME_SHORT);
    for (int i = 0; i < m_ConnTypeCombo.GetCount(); ++i)
        if (static_cast<int>(m_ConnTypeCombo.GetItemData(i)) == m_nConnType) {
            m_ConnTypeCombo.SetCurSel(i);
            return;
        }
    if (m_ConnTypeCombo.GetCount() > 0) {
        m_ConnTypeCombo.SetCurSel(0);
        m_nConnType = static_cast<int>(m_ConnTypeCombo.GetItemData(0));
    }
}

void CDevConnectionDlg::OnSelchangeConnection()
{
    UpdateData(TRUE);
    const int nItem = m_ConnTypeCombo.GetCurSel();
    if (nItem < 0 || static_cast<int>(m_ConnTypeCombo.GetItemData(nItem)) == -1)
        return;
    m_nConnType = static_cast<int>(m_ConnTypeCombo.GetItemData(nItem));
    const BOOL bNumber = ConnTypeOffersNumber(m_nConnType);
    ShowControl(IDC_NUMBER, bNumber);
    ShowControl(IDC_NUMBER_LABEL, bNumber);
    m_strNumberLabel = GetConnTypeAddressLabel(m_nConnType);
    const BOOL bModem = IsModemConnType(m_nConnType);
    const BOOL bTcp = IsTcpConnType(m_nConnType);
    ShowControl(IDC_CUSTOMIZE, bModem || bTcp);
    if (CWnd* pCustomize = GetDlgItem(IDC_CUSTOMIZE))
        pCustomize->EnableWindow(bModem && !bTcp);
    m_PortInfo.SetHandshake(bModem ? 2 : 0);
    ShowControl(IDC_TCP_PORT, bTcp);
    ShowControl(IDC_TCP_PORT_LABEL, bTcp);
    if (CCommConnection* pFirst = FirstHop()) {
        if (pFirst->GetType() == m_nConnType) {
            if (bTcp)
                pFirst->SetIPPort(m_nTcpPort);
            pFirst->SetNumber(m_strNumber);
            Remember(m_nConnType, m_strNumber);
        } else {
            Remember(pFirst->GetType(), m_strNumber);
            pFirst->SetType(m_nConnType);
            m_strNumber = RememberedNumber(m_nConnType);
        }
    }
    UpdateData(FALSE);
    OnUsePelk();
}

void CDevConnectionDlg::OnUsePelk()
{
    UpdateData(TRUE);
    FillConnectionTypes();
    const int nHops = m_CommOption.GetConnectionCount();
    if (m_bUsePelk) {
        if (nHops == 1) {
            auto* pHop = new CCommConnection(kLoggerHopType);
            pHop->SetNumber(RememberedNumber(kLoggerHopType));
            m_CommOption.AddConnection(pHop);
        } else if (nHops == 2) {
            m_CommOption.GetConnection(1)->SetType(kLoggerHopType);
        } else {
            return;
        }
        ReadLoggerHop();
    } else {
        if (nHops == 2) {
            Remember(kLoggerHopType, FormatLoggerHop(CurrentLoggerHop(FALSE)));
            m_CommOption.RemoveConnection(1);
        } else if (nHops != 1) {
            return;
        }
    }
    EnableLoggerControls();
    UpdateData(FALSE);
}

void CDevConnectionDlg::OnSelchangeLoggerPort()
{
    UpdateData(TRUE);
    if (m_bUsePelk && m_CommOption.GetConnectionCount() == 2)
        m_CommOption.GetConnection(1)->SetNumber(FormatLoggerHop(CurrentLoggerHop(TRUE)));
    UpdateData(FALSE);
}

void CDevConnectionDlg::OnCascade()
{
    CMultiPelkDlg dlg(this);
    dlg.m_bCascade = m_nCascade;
    dlg.m_nCascadeAddr = m_nCascadeAddress;
    dlg.m_nCascadePort = m_nCascadePort;
    if (dlg.DoModal() != IDOK)
        return;
    m_nCascade = dlg.m_bCascade;
    m_nCascadeAddress = dlg.m_nCascadeAddr;
    m_nCascadePort = dlg.m_nCascadePort;
}

void CDevConnectionDlg::OnPortSettings()
{
    UpdateData(TRUE);
    if (EditPortSettingsCopy(m_PortInfo, this))
        SelectComPortCombo(&m_ComPortCombo, m_PortInfo.GetPortIndex(), m_PortInfo.GetPortIndex());
    m_strDetail = m_PortInfo.GetDescription();
    UpdateData(FALSE);
}

void CDevConnectionDlg::OnSelchangeComPort()
{
    UpdateData(TRUE);
    const int nItem = m_ComPortCombo.GetCurSel();
    if (nItem < 0 || static_cast<int>(m_ComPortCombo.GetItemData(nItem)) == -1)
        return;
    m_PortInfo.SetPortIndex(static_cast<int>(m_ComPortCombo.GetItemData(nItem)));
    m_strDetail = m_PortInfo.GetDescription();
    UpdateData(FALSE);
}

void CDevConnectionDlg::OnCustomize()
{
    CSetModemDlg dlg(this);
    dlg.m_nDialMode = m_CommOption.GetDialMode();
    dlg.m_nTimeoutSec = m_CommOption.GetTimeout();
    dlg.m_strModemType = m_CommOption.GetModemType();
    dlg.m_strPhoneNo = m_strNumber;
    if (dlg.DoModal() == IDOK) {
        m_CommOption.SetModemType(dlg.m_strModemType);
        m_CommOption.SetDialMode(dlg.m_nDialMode);
        m_CommOption.SetTimeout(dlg.m_nTimeoutSec);
        m_strNumber = dlg.m_strPhoneNo;
        if (CCommConnection* pFirst = FirstHop()) {
            pFirst->SetType(m_nConnType);
            pFirst->SetNumber(m_strNumber);
        }
    }
    UpdateData(FALSE);
}

void CDevConnectionDlg::OnConnect()
{
    if (!UpdateData(TRUE))
        return;
    m_strNumber.Trim(" \t");
    CCommConnection* pFirst = FirstHop();
    if (pFirst != nullptr && pFirst->NeedsNumber() && m_strNumber.IsEmpty()) {
        CString text;
        text.Format("No '%s' specified", m_strNumberLabel.GetString());
        AfxMessageBox(text, MB_OK);
        GotoDlgCtrl(GetDlgItem(IDC_NUMBER));
        return;
    }
    if (pFirst != nullptr) {
        if (pFirst->IsTcp())
            pFirst->SetIPPort(m_nTcpPort);
        pFirst->SetNumber(m_strNumber);
    }
    UpdateData(FALSE);
    if (m_pDataSrc != nullptr)
        m_pDataSrc->SetPortInfo(m_PortInfo);
    OnSelchangeLoggerPort();
    OnSelchangeConnection();
    if (m_pDataSrc != nullptr)
        m_pDataSrc->SetCommOption(m_CommOption);
    GetAppProfile().SaveProfile(FALSE);
    CDialog::OnOK();
}

void CDevConnectionDlg::OnCancelButton()
{
    CDialog::OnCancel();
}

INT_PTR RunDevConnectionDlg(CBaseDataSrc& dataSrc, CCommPortInfo& portInfo, CCommOption& chain, CString& deviceName)
{
    CDevConnectionDlg dlg(&dataSrc);
    dlg.m_PortInfo.Copy(portInfo);
    dlg.m_CommOption.Copy(chain);
    const INT_PTR nResult = dlg.DoModal();
    if (nResult != IDOK)
        return nResult;
    portInfo.Copy(dlg.m_PortInfo);
    chain.Copy(dlg.m_CommOption);
    deviceName = dlg.m_strDeviceName;
    return nResult;
}
