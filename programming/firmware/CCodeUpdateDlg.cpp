#include "programming/firmware/CCodeUpdateDlg.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "drivers/korvane/smartsensors/COrraParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/CMultiPelkDlg.h"
#include "programming/logger/PelkModemSettings.h"
#include "programming/logger/PelkRelayRoute.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

namespace {

// The kinds of link of the logger device type the form is filled for
// (0x00010081), as the device pages offer them.
constexpr int kCodeUpdateConnKinds[] = {0, 12, 20, 26, 16, 24, 28, 30, 34, 36, 38, -1};

constexpr UINT kCodeUpdateTitleID = 62857;  // "Code Update HEX File"
constexpr UINT kCodeUpdateFilterID = 62858; // "HEX File (*.hex)|*.hex|..."

constexpr int kRelayControlIDs[] = {CCodeUpdateDlg::IDC_RELAY_PORT, CCodeUpdateDlg::IDC_RELAY_ADDR,
                                    CCodeUpdateDlg::IDC_CASCADE};

constexpr const char* kCodeUpdateNoParmSrc = "Error intialized parm src.";
constexpr const char* kCodeUpdateNoNumber = "No '%s' specified";
constexpr const char* kCodeUpdateInitFailed = "Unable to initialize I/O device.";
constexpr const char* kCodeUpdateOpenFailed = "Fail established communication.";
constexpr const char* kCodeUpdateCloseFailed = "Fail closed communication channel.";
constexpr const char* kCodeUpdateWaiting = "Waiting for 'Update' button";

void CodeUpdateMessage(LPCTSTR text)
{
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

IMPLEMENT_DYNAMIC(CCodeUpdateDlg, CDialog)

BEGIN_MESSAGE_MAP(CCodeUpdateDlg, CDialog)
    ON_BN_CLICKED(CCodeUpdateDlg::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(CCodeUpdateDlg::IDC_CONNECTION, OnConnTypeChange)
    ON_BN_CLICKED(CCodeUpdateDlg::IDC_CUSTOMIZE, OnModemSettings)
    ON_BN_CLICKED(CCodeUpdateDlg::IDC_RELAY, OnRelayCheck)
    ON_CBN_SELCHANGE(CCodeUpdateDlg::IDC_RELAY_PORT, OnRelayRouteUpdate)
    ON_BN_CLICKED(CCodeUpdateDlg::IDC_CASCADE, OnCascade)
    ON_BN_CLICKED(CCodeUpdateDlg::IDC_UPDATE, OnUpdateButton)
    ON_BN_CLICKED(CCodeUpdateDlg::IDC_CLOSE, OnCloseButton)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCodeUpdateDlg::CCodeUpdateDlg(CWnd* pParent)
    : CCodeUpdateDlg(Form{IDD, kCodeUpdateConnKinds, kCodeUpdateTitleID, kCodeUpdateFilterID}, pParent)
{
}

CCodeUpdateDlg::CCodeUpdateDlg(const Form& form, CWnd* pParent)
    : CDialog(form.nIDTemplate, pParent), m_pParmSrc(std::make_unique<COrra630ParmSrc>()), m_form(form)
{
    m_nIPPort = GetAppProfile().m_nDefaultIPPort;
    m_strFilePath = GetAppProfile().m_strFirmwareUpdateDir;
    // The close box does what button 1000 does: closes, or cancels a
    // running update.
    SetCloseBoxButton(IDC_CLOSE);
}

CCodeUpdateDlg::~CCodeUpdateDlg()
{
    if (m_bConnected && m_pParmSrc != nullptr)
        m_pParmSrc->closeCommChannel();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetStatusWnd(nullptr);
    m_portInfo.SetMsgDlg(nullptr);
}

void CCodeUpdateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FILE, m_strFilePath);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Text(pDX, IDC_IP_PORT, m_nIPPort);
    DDV_MinMaxInt(pDX, m_nIPPort, 1, 65535);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDX_Check(pDX, IDC_RELAY, m_bRelay);
    DDX_Text(pDX, IDC_RELAY_ADDR, m_nRelayAddr);
    DDX_CBIndex(pDX, IDC_RELAY_PORT, m_nRelayPort);
    DDX_Text(pDX, IDC_START_PAGE, m_nStartPage);
}

CConnectionChainEditor CCodeUpdateDlg::ChainEditor()
{
    return CConnectionChainEditor(m_commOption, GetPersistProfile().m_CommConnections);
}

CCommConnection* CCodeUpdateDlg::FirstHop()
{
    return ChainEditor().FirstHop();
}

void CCodeUpdateDlg::LoadLinkDefaults()
{
    // Read into copies: a file cut short leaves both partly read, and then
    // neither is used.
    CCommPortInfo savedPort;
    CCommOption savedOption;
    if (LoadDefCommOpt(savedPort, savedOption)) {
        m_portInfo.Copy(savedPort);
        m_commOption.Copy(savedOption);
    } else {
        m_portInfo.SetDefaultsLogger(0);
    }
    m_strPortDesc = m_portInfo.GetDescription();
    CCommConnection* pFirst = FirstHop();
    m_nConnType = pFirst->GetType();
    m_strNumber = pFirst->GetNumber();
    pelkrelay::ShowChainRelay(*this, m_commOption);
}

BOOL CCodeUpdateDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetDlgItemText(IDC_CLOSE, "Close");
    m_fileEdit.m_strTitle.LoadString(m_form.nBrowseTitleID);
    m_fileEdit.m_strFilter.LoadString(m_form.nBrowseFilterID);
    m_fileEdit.m_strInitialFolder = m_strFilePath;
    m_fileEdit.Initialize(IDC_FILE, this);
    m_strStatus = kCodeUpdateWaiting;
    auto* pBox = new CMsgDlg(this);
    if (pBox->CreateDlg()) {
        m_pStatusBox = std::make_unique<CMsgDlgProgressBox>(pBox);
        m_pStatusBox->ShowProgressWindow(FALSE);
        m_pStatusBox->ResetCancel();
    } else {
        delete pBox;
    }
    LoadLinkDefaults();
    m_portInfo.SetMsgDlg(m_pStatusBox.get());
    EnableRelayControls();
    FillConnectionCombo();
    UpdateData(FALSE);
    OnConnTypeChange();
    OnRelayRouteUpdate();
    UpdateData(FALSE);
    return TRUE;
}

void CCodeUpdateDlg::FillConnectionCombo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    FillConnTypeCombo(pCombo, m_form.pConnKinds, CONN_NAME_LONG);
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == m_nConnType)
            pCombo->SetCurSel(i);
    // A stored kind this form does not offer: its first kind.
    if (pCombo->GetCurSel() < 0 && pCombo->GetCount() > 0)
        pCombo->SetCurSel(0);
}

void CCodeUpdateDlg::EnableRelayControls()
{
    for (int nID : kRelayControlIDs)
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(m_bRelay);
}

void CCodeUpdateDlg::OnConnTypeChange()
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0)
        return;
    m_nConnType = static_cast<int>(pCombo->GetItemData(nItem));

    const BOOL bNeedsNumber = ConnTypeNeedsAddress(m_nConnType);
    GetDlgItem(IDC_NUMBER)->ShowWindow(bNeedsNumber ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_NUMBER_LABEL)->ShowWindow(bNeedsNumber ? SW_SHOW : SW_HIDE);
    m_strNumberLabel = GetConnTypeAddressLabel(m_nConnType);

    const BOOL bModem = CConnectionChainEditor::SetPortForKind(m_portInfo, m_nConnType);
    GetDlgItem(IDC_CUSTOMIZE)->ShowWindow(bModem ? SW_SHOW : SW_HIDE);
    m_strPortDesc = m_portInfo.GetDescription();

    const BOOL bTcp = IsTcpConnType(m_nConnType);
    GetDlgItem(IDC_IP_PORT)->ShowWindow(bTcp ? SW_SHOW : SW_HIDE);
    GetDlgItem(IDC_IP_PORT_LABEL)->ShowWindow(bTcp ? SW_SHOW : SW_HIDE);

    if (ChainEditor().ChangeFirstHopKind(m_nConnType, m_strNumber))
        ChainEditor().SetFirstHopNumber(m_strNumber, bTcp ? &m_nIPPort : nullptr);
    UpdateData(FALSE);
}

void CCodeUpdateDlg::OnRelayCheck()
{
    UpdateData(TRUE);
    pelkrelay::FollowRelayCheck(*this, ChainEditor(), RelayConnType);
    EnableRelayControls();
    UpdateData(FALSE);
}

void CCodeUpdateDlg::OnRelayRouteUpdate()
{
    if (UpdateData(TRUE) && pelkrelay::FollowRoute(*this, ChainEditor()))
        UpdateData(FALSE);
}

void CCodeUpdateDlg::OnPortSettings()
{
    UpdateData(TRUE);
    EditPortSettingsCopy(m_portInfo, this);
    m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CCodeUpdateDlg::OnModemSettings()
{
    UpdateData(TRUE);
    if (EditModemSettings(this, m_commOption, m_strNumber))
        ChainEditor().SetFirstHop(m_nConnType, m_strNumber);
    UpdateData(FALSE);
}

void CCodeUpdateDlg::OnCascade()
{
    UpdateData(TRUE);
    if (CMultiPelkDlg::EditCascade(this, m_bCascade, m_nCascadeAddr, m_nCascadePort))
        OnRelayRouteUpdate();
}

// ---------------------------------------------------------------- link

BOOL CCodeUpdateDlg::ConnectCodeUpdateDevice(BOOL bOpen)
{
    if (m_pParmSrc == nullptr) {
        CodeUpdateMessage(kCodeUpdateNoParmSrc);
        return FALSE;
    }
    if (!bOpen) {
        if (!m_bConnected)
            return TRUE;
        m_bConnected = FALSE;
        if (!m_pParmSrc->closeCommChannel()) {
            CodeUpdateMessage(kCodeUpdateCloseFailed);
            return FALSE;
        }
        return TRUE;
    }
    if (m_bConnected)
        return TRUE;
    UpdateData(TRUE);
    m_strNumber.Trim();
    CCommConnection* pFirst = FirstHop();
    if (pFirst->NeedsNumber() && m_strNumber.IsEmpty()) {
        CString text;
        text.Format(kCodeUpdateNoNumber, m_strNumberLabel.GetString());
        CodeUpdateMessage(text);
        if (CWnd* pNumber = GetDlgItem(IDC_NUMBER))
            pNumber->SetFocus();
        return FALSE;
    }
    ChainEditor().SetFirstHopNumber(m_strNumber, pFirst->IsTcp() ? &m_nIPPort : nullptr);
    m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
    m_pParmSrc->CopyPortInfo(m_portInfo);
    OnConnTypeChange();
    OnRelayRouteUpdate();
    m_pParmSrc->SetCommOption(m_commOption);
    m_pParmSrc->SetStatusWnd(m_pStatusBox.get());
    if (!m_pParmSrc->initializeIODevice()) {
        CodeUpdateMessage(kCodeUpdateInitFailed);
        return FALSE;
    }
    CWnd* pParent = GetParent();
    EnableWindow(FALSE);
    if (pParent != nullptr)
        pParent->EnableWindow(FALSE);
    if (m_pStatusBox != nullptr)
        m_pStatusBox->ResetCancel();
    m_bConnected = m_pParmSrc->openCommChannel();
    if (!m_bConnected)
        CodeUpdateMessage(kCodeUpdateOpenFailed);
    EnableWindow(TRUE);
    if (pParent != nullptr)
        pParent->EnableWindow(TRUE);
    return m_bConnected;
}

CCommKorvane* CCodeUpdateDlg::GetComm() const
{
    return m_pParmSrc != nullptr ? m_pParmSrc->GetOrraComm() : nullptr;
}

void CCodeUpdateDlg::SetLinkPortSettings(const CCommPortInfo& info)
{
    CCommKorvane* pComm = GetComm();
    if (pComm != nullptr && pComm->IsOpen())
        pComm->SetPortInfo(info);
}

void CCodeUpdateDlg::RestorePortSettings()
{
    if (m_pParmSrc != nullptr)
        m_pParmSrc->CopyPortInfo(m_portInfo);
    SetLinkPortSettings(m_portInfo);
}

// ---------------------------------------------------------------- runs

void CCodeUpdateDlg::SetStatus(LPCTSTR text)
{
    m_strStatus = text;
    SetDlgItemText(IDC_STATUS, text);
}

void CCodeUpdateDlg::EnableButtons(BOOL bEnable)
{
    GetDlgItem(IDC_UPDATE)->EnableWindow(bEnable);
    GetDlgItem(IDC_CLOSE)->EnableWindow(bEnable);
}

void CCodeUpdateDlg::BeginRun()
{
    m_bCancel = FALSE;
    m_bBusy = TRUE;
    SetDlgItemText(IDC_CLOSE, "Cancel");
    GetDlgItem(IDC_CLOSE)->EnableWindow(TRUE);
}

void CCodeUpdateDlg::EndRun()
{
    ConnectCodeUpdateDevice(FALSE);
    m_bBusy = FALSE;
    if (m_bCancel)
        CodeUpdateMessage("User canceled!");
    EnableButtons(TRUE);
    SetDlgItemText(IDC_CLOSE, "Close");
}

void CCodeUpdateDlg::OnUpdateButton()
{
    if (m_bBusy || !UpdateData(TRUE))
        return;
    RunUpdate();
}

void CCodeUpdateDlg::OnCloseButton()
{
    if (!m_bBusy) {
        EndDialog(IDCANCEL);
        return;
    }
    m_bCancel = TRUE;
    SetStatus("Cancelling...");
}

void CCodeUpdateDlg::OnDestroy()
{
    if (m_bConnected && m_pParmSrc != nullptr)
        ConnectCodeUpdateDevice(FALSE);
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetStatusWnd(nullptr);
    m_portInfo.SetMsgDlg(nullptr);
    m_pStatusBox.reset();
    CDialog::OnDestroy();
}
