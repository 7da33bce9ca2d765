#include "programming/older/CPelkProgPage1.h"

#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "comm/CCommOrra.h"
#include "comm/ui/CCommTimingDlg.h"
#include "comm/ui/CSetModemDlg.h"
#include "core/SleepWithMessages.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/CMultiPelkDlg.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/logger/PelkPowerUpDialogue.h"
#include "programming/logger/PelkRelayRoute.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <cstdio>
#include <iterator>

using pelkpages::Fail;
using pelkpages::Info;
using pelkpages::Twice;

namespace {

constexpr int kLinkControlIds[] = {
    CPelkProgPage1::IDC_PORT_SETTINGS, CPelkProgPage1::IDC_CONNECTION, CPelkProgPage1::IDC_NUMBER,
    CPelkProgPage1::IDC_MODEM,         CPelkProgPage1::IDC_LOGGER_ADDR, CPelkProgPage1::IDC_RELAY,
    CPelkProgPage1::IDC_RELAY_ADDR,    CPelkProgPage1::IDC_RELAY_PORT, CPelkProgPage1::IDC_CASCADE,
    CPelkProgPage1::IDC_RADIO_BASE,    CPelkProgPage1::IDC_PROTOCOL,   CPelkProgPage1::IDC_SET_COMM};
constexpr int kSettingCheckIds[] = {CPelkProgPage1::IDC_SET_ADDR,    CPelkProgPage1::IDC_SET_SAMPLE_INTV,
                                    CPelkProgPage1::IDC_SYNC_CLOCK,  CPelkProgPage1::IDC_SET_LOG_INTV,
                                    CPelkProgPage1::IDC_ERASE,       CPelkProgPage1::IDC_SET_PROTOCOL,
                                    CPelkProgPage1::IDC_SET_ELEVATION, CPelkProgPage1::IDC_FACTORY_RESET};
constexpr int kRelayControlIds[] = {CPelkProgPage1::IDC_RELAY_PORT, CPelkProgPage1::IDC_RELAY_ADDR,
                                    CPelkProgPage1::IDC_CASCADE};

// Each setting check and the control it unlocks, in the order their
// handlers run at initialisation.
struct OlderSettingControl {
    int nCheck;
    int nControl;
};
constexpr OlderSettingControl kOlderSettingControls[] = {
    {CPelkProgPage1::IDC_SET_SAMPLE_INTV, CPelkProgPage1::IDC_SAMPLE_INTV},
    {CPelkProgPage1::IDC_SET_ADDR, CPelkProgPage1::IDC_NEW_ADDR},
    {CPelkProgPage1::IDC_SET_LOG_INTV, CPelkProgPage1::IDC_LOG_INTV},
    {CPelkProgPage1::IDC_SET_PROTOCOL, CPelkProgPage1::IDC_PROTOCOL},
    {CPelkProgPage1::IDC_SET_ELEVATION, CPelkProgPage1::IDC_ELEVATION},
};

struct OlderProtocol {
    const char* text;
    int nCode;
};
constexpr OlderProtocol kOlderProtocols[] = {{"7320", 2}, {"7330", 0}, {"7340", 2}, {"Direct", 0}, {"RS-485", 1}, {"SDI-12", 3}};

constexpr const char* kOlderUnknownText = "???";
// After the power-up exchange the logger needs a moment before it takes
// packets in the direct-connect protocol.
constexpr DWORD kOlderProtocolSwitchMs = 1000;

} // namespace

IMPLEMENT_DYNCREATE(CPelkProgPage1, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgPage1, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgPage1::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(CPelkProgPage1::IDC_CONNECTION, OnConnTypeChange)
    ON_BN_CLICKED(CPelkProgPage1::IDC_MODEM, OnModemSettings)
    ON_BN_CLICKED(CPelkProgPage1::IDC_RADIO_BASE, OnRadioBase)
    ON_BN_CLICKED(CPelkProgPage1::IDC_RELAY, OnRelayCheck)
    ON_CBN_SELCHANGE(CPelkProgPage1::IDC_RELAY_PORT, OnRelayRouteUpdate)
    ON_BN_CLICKED(CPelkProgPage1::IDC_CASCADE, OnCascade)
    ON_BN_CLICKED(CPelkProgPage1::IDC_TIMING, OnTiming)
    ON_BN_CLICKED(CPelkProgPage1::IDC_CONNECT, OnConnect)
    ON_BN_CLICKED(CPelkProgPage1::IDC_SET_COMM, OnSetComm)
    ON_BN_CLICKED(CPelkProgPage1::IDC_SET_SAMPLE_INTV, OnSettingCheck)
    ON_BN_CLICKED(CPelkProgPage1::IDC_SET_ADDR, OnSettingCheck)
    ON_BN_CLICKED(CPelkProgPage1::IDC_SET_LOG_INTV, OnSettingCheck)
    ON_BN_CLICKED(CPelkProgPage1::IDC_SET_PROTOCOL, OnSettingCheck)
    ON_BN_CLICKED(CPelkProgPage1::IDC_SET_ELEVATION, OnSettingCheck)
    ON_BN_CLICKED(CPelkProgPage1::IDC_SYNC_CLOCK, OnArmCheck)
    ON_BN_CLICKED(CPelkProgPage1::IDC_ERASE, OnArmCheck)
    ON_BN_CLICKED(CPelkProgPage1::IDC_FACTORY_RESET, OnArmCheck)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CPelkProgPage1::CPelkProgPage1() : CPelkBasePg(IDD, 0), m_pParmSrc(std::make_unique<CPelkParmSrc>())
{
}

CPelkProgPage1::~CPelkProgPage1()
{
    if (m_bConnected && m_pParmSrc != nullptr)
        m_pParmSrc->closeCommChannel();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetStatusWnd(nullptr);
}

void CPelkProgPage1::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Check(pDX, IDC_RELAY, m_bRelay);
    DDX_CBIndex(pDX, IDC_RELAY_PORT, m_nRelayPort);
    DDX_Text(pDX, IDC_RELAY_ADDR, m_nRelayAddr);
    DDV_MinMaxInt(pDX, m_nRelayAddr, 1, 254);
    DDX_Check(pDX, IDC_SET_ADDR, m_bSetAddr);
    DDX_Text(pDX, IDC_NEW_ADDR, m_nNewAddr);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDX_Check(pDX, IDC_SET_SAMPLE_INTV, m_bSetSampleIntv);
    DDX_Check(pDX, IDC_SYNC_CLOCK, m_bSyncClock);
    DDX_Text(pDX, IDC_DEVICE_TIME, m_strDeviceTime);
    DDX_Check(pDX, IDC_SET_LOG_INTV, m_bSetLogIntv);
    DDX_Text(pDX, IDC_LOG_INTV, m_nLogIntv);
    DDX_Text(pDX, IDC_SAMPLE_INTV, m_nSampleIntv);
    DDX_Text(pDX, IDC_DEVICE_ID, m_strDeviceID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_HARDWARE, m_strHardware);
    DDX_Check(pDX, IDC_ERASE, m_bErase);
    DDX_Check(pDX, IDC_SET_PROTOCOL, m_bSetProtocol);
    DDX_Text(pDX, IDC_ELEVATION, m_fElevation);
    DDX_Check(pDX, IDC_FACTORY_RESET, m_bFactoryReset);
    DDX_Check(pDX, IDC_SET_ELEVATION, m_bSetElevation);
}

CConnectionChainEditor CPelkProgPage1::ChainEditor()
{
    return CConnectionChainEditor(m_commOption, GetPersistProfile().m_CommConnections);
}

CCommConnection* CPelkProgPage1::FirstHop()
{
    return ChainEditor().FirstHop();
}

void CPelkProgPage1::ShowFirstHop()
{
    CCommConnection* pFirst = FirstHop();
    m_nConnType = pFirst->GetType();
    m_strNumber = pFirst->GetNumber();
    if (pFirst->IsTcp())
        m_strNumber.AppendFormat(":%d", pFirst->GetIPPort());
}

BOOL CPelkProgPage1::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    CCommPortInfo savedPort;
    CCommOption savedOption;
    if (LoadDefCommOpt(savedPort, savedOption)) {
        m_portInfo.Copy(savedPort);
        m_commOption.Copy(savedOption);
    } else {
        m_portInfo.SetDefaultsLogger(0);
    }
    auto* pBox = new CMsgDlg(this);
    if (pBox->CreateDlg()) {
        m_pStatus = std::make_unique<CMsgDlgProgressBox>(pBox);
        m_pStatus->ShowProgressWindow(FALSE);
        m_pStatus->ResetCancel();
    } else {
        delete pBox;
    }
    m_portInfo.SetMsgDlg(m_pStatus.get());
    m_strPortDesc = m_portInfo.GetDescription();
    ShowFirstHop();
    pelkrelay::ShowChainRelay(*this, m_commOption);
    auto* pKinds = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    FillLoggerConnTypeCombo(pKinds);
    for (int i = 0; i < pKinds->GetCount(); ++i)
        if (static_cast<int>(pKinds->GetItemData(i)) == m_nConnType)
            pKinds->SetCurSel(i);
    UpdateData(FALSE);
    OnConnTypeChange();
    OnRelayRouteUpdate();
    for (const OlderSettingControl& setting : kOlderSettingControls)
        EnableControl(setting.nControl, IsDlgButtonChecked(setting.nCheck) == BST_CHECKED);
    EnableSettingChecks(FALSE);
    FillProtocolCombo();
    if (CWnd* pAddr = GetDlgItem(IDC_LOGGER_ADDR))
        pAddr->SetFocus();
    return FALSE;
}

void CPelkProgPage1::FillProtocolCombo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_PROTOCOL));
    pCombo->ResetContent();
    for (const OlderProtocol& protocol : kOlderProtocols)
        pCombo->SetItemData(pCombo->AddString(protocol.text), static_cast<DWORD_PTR>(protocol.nCode));
}

// A TCP number is "host:port" when the colon is not its first character:
// the port goes to the hop's TCP port. Without one the whole text is the
// host and the TCP port stays; so it does when what follows the colon is
// not wholly a port number from 1 to 65535 ("abc" is no port 0).
void CPelkProgPage1::TakeNumber(CCommConnection& hop)
{
    const int nColon = m_strNumber.Find(':');
    if (hop.IsTcp() && nColon > 0) {
        long long nPort = 0;
        if (AfxParseInteger(m_strNumber.Mid(nColon + 1), 1, 65535, nPort))
            hop.SetIPPort(static_cast<int>(nPort));
        hop.SetNumber(m_strNumber.Left(nColon));
    } else {
        hop.SetNumber(m_strNumber);
    }
}

void CPelkProgPage1::OnConnTypeChange()
{
    UpdateData(TRUE);
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0 || static_cast<int>(pCombo->GetItemData(nItem)) == -1)
        return;
    m_nConnType = static_cast<int>(pCombo->GetItemData(nItem));
    const BOOL bNeedsNumber = ConnTypeNeedsAddress(m_nConnType);
    ShowControl(IDC_NUMBER, bNeedsNumber);
    ShowControl(IDC_NUMBER_LABEL, bNeedsNumber);
    m_strNumberLabel = GetConnTypeAddressLabel(m_nConnType);
    ShowControl(IDC_MODEM, CConnectionChainEditor::SetPortForKind(m_portInfo, m_nConnType));
    m_strPortDesc = m_portInfo.GetDescription();
    ShowControl(IDC_RADIO_BASE, m_nConnType == 0);
    ShowControl(IDC_PROTOCOL, m_nConnType == 0);

    if (ChainEditor().ChangeFirstHopKind(m_nConnType, m_strNumber))
        TakeNumber(*FirstHop());
    UpdateData(FALSE);
}

void CPelkProgPage1::OnRelayCheck()
{
    UpdateData(TRUE);
    pelkrelay::FollowRelayCheck(*this, ChainEditor(), kRelayConnType);
    for (int nID : kRelayControlIds)
        EnableControl(nID, m_bRelay);
    UpdateData(FALSE);
}

void CPelkProgPage1::OnRelayRouteUpdate()
{
    if (UpdateData(TRUE))
        pelkrelay::FollowRoute(*this, ChainEditor());
}

void CPelkProgPage1::OnPortSettings()
{
    UpdateData(TRUE);
    EditPortSettingsCopy(m_portInfo, this);
    m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CPelkProgPage1::OnModemSettings()
{
    UpdateData(TRUE);
    CSetModemDlg dlg(this);
    dlg.m_nDialMode = m_commOption.GetDialMode();
    dlg.m_nTimeoutSec = m_commOption.GetTimeout();
    dlg.m_strModemType = m_commOption.GetModemType();
    dlg.m_strPhoneNo = m_strNumber;
    if (dlg.DoModal() == IDOK) {
        m_commOption.SetModemType(dlg.m_strModemType);
        m_commOption.SetDialMode(dlg.m_nDialMode);
        m_commOption.SetTimeout(dlg.m_nTimeoutSec);
        m_strNumber = dlg.m_strPhoneNo;
        FirstHop()->SetNumber(m_strNumber);
    }
    UpdateData(FALSE);
}

void CPelkProgPage1::OnCascade()
{
    UpdateData(TRUE);
    CMultiPelkDlg::EditCascade(this, m_bCascade, m_nCascadeAddr, m_nCascadePort);
}

void CPelkProgPage1::OnTiming()
{
    CCommTimingDlg dlg(this);
    dlg.DoModal();
}

void CPelkProgPage1::OnRadioBase()
{
    UpdateData(TRUE);
    if (m_pParmSrc != nullptr)
        RunPelkPowerUp(PelkPowerUp::RadioBase, *m_pParmSrc, this, m_strPortDesc);
}

void CPelkProgPage1::SetLoggerAddr(int nAddr)
{
    UpdateData(TRUE);
    m_nLoggerAddr = nAddr;
    UpdateData(FALSE);
}

void CPelkProgPage1::EnableControls(const int* pFirst, const int* pLast, BOOL bEnable)
{
    for (const int* p = pFirst; p != pLast; ++p)
        EnableControl(*p, bEnable);
}

void CPelkProgPage1::EnableLinkControls(BOOL bEnable)
{
    EnableControls(std::begin(kLinkControlIds), std::end(kLinkControlIds), bEnable);
}

void CPelkProgPage1::EnableSettingChecks(BOOL bEnable)
{
    EnableControls(std::begin(kSettingCheckIds), std::end(kSettingCheckIds), bEnable);
}

void CPelkProgPage1::FollowSettingChecks()
{
    for (const OlderSettingControl& setting : kOlderSettingControls)
        EnableControl(setting.nControl, IsDlgButtonChecked(setting.nCheck) == BST_CHECKED);
}

void CPelkProgPage1::UpdateModified()
{
    const BOOL bArmed = m_bSetAddr || m_bSetSampleIntv || m_bSyncClock || m_bSetLogIntv || m_bErase ||
                        m_bSetProtocol || m_bSetElevation || m_bFactoryReset;
    SetModified(m_bConnected && bArmed);
}

void CPelkProgPage1::OnSettingCheck()
{
    UpdateData(TRUE);
    FollowSettingChecks();
    UpdateModified();
    UpdateData(FALSE);
}

void CPelkProgPage1::OnArmCheck()
{
    UpdateData(TRUE);
    UpdateModified();
}

void CPelkProgPage1::OnConnect()
{
    if (m_pParmSrc == nullptr) {
        Fail("Error intialized parm src.");
        return;
    }
    if (!UpdateData(TRUE))
        return;
    if (m_bConnected)
        Disconnect();
    else
        Connect();
}

// Hands the parameter source the link the controls describe, addressed to
// the logger at nAddr; FALSE, with the user told, when it cannot be used.
BOOL CPelkProgPage1::PrepareLink(int nAddr)
{
    m_strNumber.Trim();
    CCommConnection* pFirst = FirstHop();
    if (pFirst->NeedsNumber() && m_strNumber.IsEmpty()) {
        CString text;
        text.Format("No '%s' specified", m_strNumberLabel.GetString());
        Fail(text);
        if (CWnd* pNumber = GetDlgItem(IDC_NUMBER))
            pNumber->SetFocus();
        return FALSE;
    }
    m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(nAddr));
    m_pParmSrc->CopyPortInfo(m_portInfo);
    OnConnTypeChange();
    OnRelayRouteUpdate();
    m_pParmSrc->SetCommOption(m_commOption);
    m_pParmSrc->SetStatusWnd(m_pStatus.get());
    if (!m_pParmSrc->initializeIODevice())
        return Fail("Unable to initialize I/O device.");
    return TRUE;
}

void CPelkProgPage1::EnablePageAndParent(BOOL bEnable)
{
    EnableWindow(bEnable);
    if (CWnd* pParent = GetParent())
        pParent->EnableWindow(bEnable);
}

void CPelkProgPage1::Connect()
{
    if (!PrepareLink(m_nLoggerAddr))
        return;
    EnablePageAndParent(FALSE);
    const BOOL bReady = m_nConnType != 0 || RunPelkPowerUp(PelkPowerUp::SetDirectProtocol, *m_pParmSrc, this, m_strPortDesc);
    if (m_pStatus != nullptr)
        m_pStatus->ResetCancel();
    if (bReady && m_pParmSrc->openCommChannel()) {
        m_bConnected = TRUE;
        EnableSettingChecks(TRUE);
        EnableLinkControls(FALSE);
        ReadLogger();
        UpdateData(FALSE);
        SetDlgItemText(IDC_CONNECT, "Disconnect");
        UpdateModified();
    } else if (bReady) {
        Fail("Fail established communication.");
    }
    EnablePageAndParent(TRUE);
}

// "Set Comm": at the logger's power-up, asks for the direct-connect
// protocol over the raw port, then sends the chosen protocol code to the
// logger through a channel opened for the purpose.
void CPelkProgPage1::OnSetComm()
{
    if (!UpdateData(TRUE))
        return;
    BYTE protocol = 0;
    if (!GetSelectedProtocol(protocol))
        return;
    if (m_pParmSrc == nullptr || m_pParmSrc->getComm() == nullptr)
        return;
    // The raw port is the one the page shows, not whatever port the
    // communication object was last given.
    m_pParmSrc->CopyPortInfo(m_portInfo);
    if (!m_pParmSrc->initializeIODevice()) {
        Fail("Unable to initialize I/O device.");
        return;
    }
    if (!RunPelkPowerUp(PelkPowerUp::ChangeComm, *m_pParmSrc, this, m_strPortDesc))
        return;
    if (!SleepWithMessages(kOlderProtocolSwitchMs))
        return; // the program is closing
    // The logger at its power-up answers on address 0 whatever its own.
    if (!PrepareLink(0))
        return;
    EnablePageAndParent(FALSE);
    if (m_pParmSrc->openCommChannel()) {
        // The page is not connected: the channel is this handler's own.
        auto* pComm = dynamic_cast<CCommKorvane*>(m_pParmSrc->getComm());
        if (pComm != nullptr && pComm->SetCommProtocol(protocol, m_nLoggerAddr))
            Info("Successfully changed device communication.");
        else
            Fail("FAIL changing device communication.");
        if (!m_pParmSrc->closeCommChannel())
            Fail("Fail closed communication channel.");
    } else {
        Fail("Fail established communication.");
    }
    EnablePageAndParent(TRUE);
}

void CPelkProgPage1::Disconnect()
{
    EnableControl(IDC_CONNECT, FALSE);
    if (!m_pParmSrc->closeCommChannel())
        Fail("Fail closed communication channel.");
    if (m_nConnType == 0 && GetAppProfile().m_bAlwaysAllowPelkDirectConnect)
        RunPelkPowerUp(PelkPowerUp::ResetProtocol, *m_pParmSrc, this, m_strPortDesc);
    m_bConnected = FALSE;
    EnableSettingChecks(FALSE);
    EnableLinkControls(TRUE);
    for (int nID : kRelayControlIds)
        EnableControl(nID, m_bRelay);
    SetDlgItemText(IDC_CONNECT, "Connect");
    UpdateModified();
    EnableControl(IDC_CONNECT, TRUE);
}

void CPelkProgPage1::ReadLogger()
{
    auto* pConfig = dynamic_cast<CKorvaneConfig*>(m_pParmSrc->GetDevConfig());
    if (pConfig == nullptr)
        return;
    if (m_pParmSrc->PollDevIDEx(nullptr, nullptr)) {
        m_strDeviceID = pConfig->GetModelText();
        m_strFirmware = pConfig->GetFirmwareText();
        m_strHardware = pConfig->GetHardwareRevText();
        m_nLoggerAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    } else {
        m_strDeviceID = m_strFirmware = kOlderUnknownText;
    }
    UpdateData(FALSE);
    if (m_pParmSrc->rdDevRTC(nullptr))
        m_strDeviceTime = pConfig->GetDeviceTime().Format(GetAppProfile().m_strTimeFormat);
    else
        m_strDeviceTime = kOlderUnknownText;
    UpdateData(FALSE);
    if (m_pParmSrc->rdDevIntervals(nullptr)) {
        m_nLogIntv = static_cast<int>(pConfig->GetLogIntervalValue() / 60);
        m_nSampleIntv = static_cast<int>(pConfig->GetSampleInterval() / 60);
        m_fElevation = pConfig->m_fElevation;
    } else {
        m_nLogIntv = m_nSampleIntv = -1;
        m_fElevation = -1.0f;
    }
    UpdateData(FALSE);
}

// ---------------------------------------------------------------------------
// Apply

BOOL CPelkProgPage1::OnApply()
{
    if (!m_bConnected)
        return CPelkBasePg::OnApply();
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_bFactoryReset)
        PromptUnlockCode();
    if (!RunSteps())
        return FALSE;
    UpdateData(FALSE);
    FollowSettingChecks();
    UpdateModified();
    return CPelkBasePg::OnApply();
}

void CPelkProgPage1::PromptUnlockCode()
{
    pelkpages::ConfirmUnlockCode(this, m_bFactoryReset);
}

BOOL CPelkProgPage1::RunSteps()
{
    using Step = pelkpages::ArmedStep<CPelkProgPage1>;
    static constexpr Step kSteps[] = {
        {&CPelkProgPage1::m_bSyncClock, &CPelkProgPage1::SyncClock},
        {&CPelkProgPage1::m_bSetSampleIntv, &CPelkProgPage1::SetSampleIntv},
        {&CPelkProgPage1::m_bSetLogIntv, &CPelkProgPage1::SetLogIntv},
        {&CPelkProgPage1::m_bSetAddr, &CPelkProgPage1::SetAddr},
        {&CPelkProgPage1::m_bSetProtocol, &CPelkProgPage1::SetProtocol},
        {&CPelkProgPage1::m_bSetElevation, &CPelkProgPage1::SetElevation},
        {&CPelkProgPage1::m_bErase, &CPelkProgPage1::Erase},
        {&CPelkProgPage1::m_bFactoryReset, &CPelkProgPage1::Reset},
    };
    return pelkpages::RunArmedSteps(*this, kSteps, [this] { return GetCommOrra(); });
}

BOOL CPelkProgPage1::SyncClock(CCommOrra& comm)
{
    return pelkpages::SyncLoggerClock(comm, static_cast<int>(m_pParmSrc->GetDevAddr()), m_strDeviceTime);
}

BOOL CPelkProgPage1::SetSampleIntv(CCommOrra& comm)
{
    const int nAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    if (!Twice([&] { return comm.SetSampleInterval(static_cast<BYTE>(m_nSampleIntv), nAddr); }))
        return Fail("Fail to change sample interval.");
    return TRUE;
}

BOOL CPelkProgPage1::SetLogIntv(CCommOrra& comm)
{
    const int nAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    if (!Twice([&] { return comm.SetLogInterval(static_cast<BYTE>(m_nLogIntv), nAddr); }))
        return Fail("Fail to change log interval.");
    return TRUE;
}

BOOL CPelkProgPage1::SetAddr(CCommOrra& comm)
{
    const int nAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    if (!comm.SetAddress(m_nNewAddr, nAddr))
        return Fail("Fail to change device address.");
    if (m_nLoggerAddr != m_nNewAddr) {
        m_nLoggerAddr = m_nNewAddr;
        m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nNewAddr));
    }
    return TRUE;
}

BOOL CPelkProgPage1::GetSelectedProtocol(BYTE& protocol)
{
    const auto* pCombo = static_cast<const CComboBox*>(GetDlgItem(IDC_PROTOCOL));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0 || static_cast<int>(pCombo->GetItemData(nItem)) == -1)
        return FALSE;
    protocol = static_cast<BYTE>(pCombo->GetItemData(nItem));
    return TRUE;
}

BOOL CPelkProgPage1::SetProtocol(CCommOrra& comm)
{
    BYTE protocol = 0;
    if (!GetSelectedProtocol(protocol))
        return FALSE;
    const int nAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    if (!comm.SetCommProtocol(protocol, nAddr))
        return Fail("FAIL changing device communication.");
    return Info("Successfully changed device communication.");
}

BOOL CPelkProgPage1::SetElevation(CCommOrra& comm)
{
    const int nAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    const auto* pConfig = dynamic_cast<const CKorvaneConfig*>(m_pParmSrc->GetDevConfig());
    BYTE code = pConfig != nullptr ? static_cast<BYTE>(pConfig->m_nElevation) : 0;
    float fElevation = m_fElevation;
    if (!Twice([&] { return comm.RdWrElevation(code, fElevation, nAddr, TRUE); }))
        return Fail("Fail to set elevation.");
    return TRUE;
}

BOOL CPelkProgPage1::Erase(CCommOrra& comm)
{
    const int nAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    if (!Twice([&] { return comm.EraseLogMemory(nAddr); }))
        return Fail("Fail to erase logging memory.");
    return TRUE;
}

BOOL CPelkProgPage1::Reset(CCommOrra& comm)
{
    const int nAddr = static_cast<int>(m_pParmSrc->GetDevAddr());
    if (!Twice([&] { return comm.FactoryReset(nAddr, TRUE); }))
        return Fail("Fail to reset all settings to manufacturer default.");
    return TRUE;
}

void CPelkProgPage1::OnOK()
{
    SaveDefCommOpt(m_portInfo, &m_commOption);
    CPelkBasePg::OnOK();
}

void CPelkProgPage1::OnCancel()
{
    SaveDefCommOpt(m_portInfo, &m_commOption);
    CPelkBasePg::OnCancel();
}

void CPelkProgPage1::OnDestroy()
{
    if (m_bConnected && m_pParmSrc != nullptr)
        Disconnect();
    if (m_pParmSrc != nullptr)
        m_pParmSrc->SetStatusWnd(nullptr);
    m_portInfo.SetMsgDlg(nullptr);
    m_pStatus.reset();
    CPelkBasePg::OnDestroy();
}
