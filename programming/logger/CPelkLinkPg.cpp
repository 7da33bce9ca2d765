#include "programming/logger/CPelkLinkPg.h"

#include "comm/CCommConnection.h"
#include "comm/ComPortProbe.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "programming/logger/PelkPortCombo.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

namespace {

constexpr const char* kLinkNoParmSrc = "Error intialized parm src.";
constexpr const char* kLinkNoNumber = "No '%s' specified";
constexpr const char* kLinkInitFailed = "Unable to initialize I/O device.";
constexpr const char* kLinkOpenFailed = "Fail established communication.";
constexpr const char* kLinkCloseFailed = "Fail closed communication channel.";

} // namespace

IMPLEMENT_DYNAMIC(CPelkLinkPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkLinkPg, CPelkBasePg)
    ON_BN_CLICKED(CPelkLinkPg::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(CPelkLinkPg::IDC_PC_PORT, OnPortChange)
    ON_BN_CLICKED(CPelkLinkPg::IDC_CONNECT, OnConnect)
    ON_EN_CHANGE(CPelkLinkPg::IDC_LOGGER_ADDR, OnAddrChange)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPelkLinkPg::CPelkLinkPg(UINT nIDTemplate, std::span<const int> linkControls, int nNewHopType)
    : CPelkBasePg(nIDTemplate, 0), m_nIPPort(GetAppProfile().m_nDefaultIPPort),
      m_pParmSrc(std::make_unique<CPelkParmSrc>()), m_linkControls(linkControls), m_nNewHopType(nNewHopType)
{
}

// The link is closed when the window goes (OnDestroy); a page destroyed
// without its window closes it here.
CPelkLinkPg::~CPelkLinkPg()
{
    if (m_bConnected && m_pParmSrc != nullptr)
        m_pParmSrc->closeCommChannel();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetStatusWnd(nullptr);
}

CConnectionChainEditor CPelkLinkPg::ChainEditor()
{
    return CConnectionChainEditor(m_commOption, GetPersistProfile().m_CommConnections, m_nNewHopType);
}

CCommConnection* CPelkLinkPg::FirstHop()
{
    return ChainEditor().FirstHop();
}

void CPelkLinkPg::CreateStatusBox()
{
    auto* pBox = new CMsgDlg(this);
    if (pBox->CreateDlg()) {
        m_pStatus = std::make_unique<CMsgDlgProgressBox>(pBox);
        m_pStatus->ShowProgressWindow(FALSE);
        m_pStatus->ResetCancel();
    } else {
        delete pBox;
    }
    m_portInfo.SetMsgDlg(m_pStatus.get());
}

void CPelkLinkPg::FillPortCombo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT));
    FillComPortCombo(pCombo);
    SelectLinkPort(pCombo, m_portInfo);
    m_strPortDesc = m_portInfo.GetDescription();
}

void CPelkLinkPg::OnPortChange()
{
    UpdateData(TRUE);
    if (!TakeChosenPort(static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT)), m_portInfo))
        return;
    m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CPelkLinkPg::OnPortSettings()
{
    UpdateData(TRUE);
    EditLinkPortSettings(this, static_cast<CComboBox*>(GetDlgItem(IDC_PC_PORT)), m_portInfo);
    m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CPelkLinkPg::OnAddrChange()
{
    if (m_pParmSrc == nullptr || !m_bConnected)
        return;
    if (UpdateData(TRUE))
        m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
}

void CPelkLinkPg::SetLoggerAddr(int nAddr)
{
    UpdateData(TRUE);
    m_nLoggerAddr = nAddr;
    UpdateData(FALSE);
}

void CPelkLinkPg::EnableLinkControls(BOOL bEnable)
{
    for (int nID : m_linkControls)
        EnableControl(nID, bEnable);
}

BOOL CPelkLinkPg::TakeConnKind()
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0 || static_cast<int>(pCombo->GetItemData(nItem)) == -1)
        return FALSE;
    m_nConnType = static_cast<int>(pCombo->GetItemData(nItem));

    const BOOL bNeedsNumber = ConnTypeNeedsAddress(m_nConnType);
    ShowControl(IDC_NUMBER, bNeedsNumber);
    ShowControl(IDC_NUMBER_LABEL, bNeedsNumber);
    m_strNumberLabel = GetConnTypeAddressLabel(m_nConnType);

    ShowControl(IDC_CUSTOMIZE, CConnectionChainEditor::SetPortForKind(m_portInfo, m_nConnType));
    return TRUE;
}

BOOL CPelkLinkPg::ShowKindControls()
{
    // The description follows the settings at once, the handshake included.
    m_strPortDesc = m_portInfo.GetDescription();
    ShowControl(IDC_RADIO_BASE, FALSE);
    const BOOL bTcp = IsTcpConnType(m_nConnType);
    ShowControl(IDC_IP_PORT, bTcp);
    ShowControl(IDC_IP_PORT_LABEL, bTcp);
    return bTcp;
}

BOOL CPelkLinkPg::KeepHopKind(BOOL bTcp)
{
    if (FirstHop()->GetType() != m_nConnType)
        return FALSE;
    ChainEditor().SetFirstHopNumber(m_strNumber, bTcp ? &m_nIPPort : nullptr);
    return TRUE;
}

void CPelkLinkPg::OnConnect()
{
    if (m_pParmSrc == nullptr) {
        AfxMessageBox(kLinkNoParmSrc, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!UpdateData(TRUE))
        return;
    if (m_bConnected)
        Disconnect();
    else
        Connect();
}

void CPelkLinkPg::Disconnect()
{
    EnableControl(IDC_CONNECT, FALSE);
    if (!m_pParmSrc->closeCommChannel())
        AfxMessageBox(kLinkCloseFailed, MB_OK | MB_ICONEXCLAMATION);
    m_bConnected = FALSE;
    EnableLinkControls(TRUE);
    AfterLinkUnlocked();
    SetDlgItemText(IDC_CONNECT, "Connect");
    SetModified(FALSE);
    EnableControl(IDC_CONNECT, TRUE);
}

BOOL CPelkLinkPg::CheckNumber()
{
    m_strNumber.Trim();
    if (!FirstHop()->NeedsNumber() || !m_strNumber.IsEmpty())
        return TRUE;
    CString text;
    text.Format(kLinkNoNumber, m_strNumberLabel.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    if (CWnd* pNumber = GetDlgItem(IDC_NUMBER))
        pNumber->SetFocus();
    return FALSE;
}

BOOL CPelkLinkPg::InitLink()
{
    m_pParmSrc->SetCommOption(m_commOption);
    m_pParmSrc->SetStatusWnd(m_pStatus.get());
    if (m_pParmSrc->initializeIODevice())
        return TRUE;
    AfxMessageBox(kLinkInitFailed, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

CWnd* CPelkLinkPg::LockForOpen()
{
    CWnd* pSheet = SheetWindow();
    EnableWindow(FALSE);
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    return pSheet;
}

void CPelkLinkPg::UnlockAfterOpen(CWnd* pSheet)
{
    EnableWindow(TRUE);
    if (pSheet != nullptr)
        pSheet->EnableWindow(TRUE);
}

void CPelkLinkPg::MarkConnected()
{
    m_bConnected = TRUE;
    EnableLinkControls(FALSE);
    UpdateData(FALSE);
    SetDlgItemText(IDC_CONNECT, "Disconnect");
}

void CPelkLinkPg::ShowOpenFailed()
{
    AfxMessageBox(kLinkOpenFailed, MB_OK | MB_ICONEXCLAMATION);
}

BOOL CPelkLinkPg::OnApply()
{
    if (m_bConnected) {
        UpdateData(TRUE);
        UpdateData(FALSE);
        SetModified(FALSE);
    }
    return CPelkBasePg::OnApply();
}

void CPelkLinkPg::OnDestroy()
{
    if (m_bConnected && m_pParmSrc != nullptr)
        Disconnect();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetStatusWnd(nullptr);
    m_portInfo.SetMsgDlg(nullptr);
    m_pStatus.reset();
    CPelkBasePg::OnDestroy();
}
