#include "programming/logger/CPelkProgConnPg.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOrra.h"
#include "comm/ComPortProbe.h"
#include "comm/ui/CCommTimingDlg.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/CMultiPelkDlg.h"
#include "programming/logger/CPelkProgSheet.h"
#include "programming/logger/PelkModemSettings.h"
#include "programming/logger/PelkPowerUpDialogue.h"
#include "programming/logger/PelkRelayRoute.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <cstdio>
#include <vector>

namespace {

// The kinds of link to a Pelk logger, in the order offered.
constexpr int kLoggerConnKinds[] = {0, 12, 20, 26, 16, 24, 28, 30, 34, 36, 38, -1};

// The controls a connection locks, in this order.
constexpr int kLinkControls[] = {CPelkProgConnPg::IDC_PORT_SETTINGS, CPelkProgConnPg::IDC_CONNECTION,
                                 CPelkProgConnPg::IDC_NUMBER,        CPelkProgConnPg::IDC_CUSTOMIZE,
                                 CPelkProgConnPg::IDC_RELAY,         CPelkProgConnPg::IDC_RELAY_ADDR,
                                 CPelkProgConnPg::IDC_RELAY_PORT,    CPelkProgConnPg::IDC_CASCADE,
                                 CPelkProgConnPg::IDC_RADIO_BASE};

constexpr int kRelayControls[] = {CPelkProgConnPg::IDC_RELAY_PORT, CPelkProgConnPg::IDC_RELAY_ADDR,
                                  CPelkProgConnPg::IDC_CASCADE};

} // namespace

IMPLEMENT_DYNAMIC(CPelkProgConnPg, CPelkLinkPg)

BEGIN_MESSAGE_MAP(CPelkProgConnPg, CPelkLinkPg)
    ON_CBN_SELCHANGE(CPelkProgConnPg::IDC_CONNECTION, OnConnTypeChange)
    ON_BN_CLICKED(CPelkProgConnPg::IDC_CUSTOMIZE, OnModemSettings)
    ON_BN_CLICKED(CPelkProgConnPg::IDC_RELAY, OnRelayCheck)
    ON_CBN_SELCHANGE(CPelkProgConnPg::IDC_RELAY_PORT, OnRelayRouteUpdate)
    ON_BN_CLICKED(CPelkProgConnPg::IDC_CASCADE, OnCascade)
    ON_BN_CLICKED(CPelkProgConnPg::IDC_TIMING, OnTiming)
    ON_BN_CLICKED(CPelkProgConnPg::IDC_RADIO_BASE, OnRadioBase)
END_MESSAGE_MAP()

CPelkProgConnPg::CPelkProgConnPg() : CPelkProgConnPg(IDD, kLoggerConnKinds)
{
}

CPelkProgConnPg::CPelkProgConnPg(UINT nIDTemplate, const int* pConnKinds)
    : CPelkLinkPg(nIDTemplate, kLinkControls), m_pConnKinds(pConnKinds)
{
}

void CPelkProgConnPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkLinkPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Check(pDX, IDC_RELAY, m_bRelay);
    DDX_CBIndex(pDX, IDC_RELAY_PORT, m_nRelayPort);
    DDX_Text(pDX, IDC_RELAY_ADDR, m_nRelayAddr);
    DDV_MinMaxInt(pDX, m_nRelayAddr, 1, 254);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDX_Text(pDX, IDC_IP_PORT, m_nIPPort);
    DDV_MinMaxInt(pDX, m_nIPPort, 1, 65535);
}

void CPelkProgConnPg::FillConnectionCombo()
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    FillConnTypeCombo(pCombo, m_pConnKinds, CONN_NAME_LONG);
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == m_nConnType)
            pCombo->SetCurSel(i);
}

BOOL CPelkProgConnPg::OnInitDialog()
{
    CPelkLinkPg::OnInitDialog();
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
    CreateStatusBox();
    FillPortCombo();

    CCommConnection* pFirst = FirstHop();
    m_nConnType = pFirst->GetType();
    m_strNumber = pFirst->GetNumber();
    if (pFirst->IsTcp())
        m_nIPPort = pFirst->GetIPPort();
    pelkrelay::ShowChainRelay(*this, m_commOption);
    FillConnectionCombo();
    UpdateData(FALSE);
    EnableRelayControls();
    OnConnTypeChange();
    OnRelayRouteUpdate();
    if (CWnd* pAddr = GetDlgItem(IDC_LOGGER_ADDR))
        pAddr->SetFocus();
    return FALSE;
}

void CPelkProgConnPg::EnableRelayControls()
{
    for (int nID : kRelayControls)
        EnableControl(nID, m_bRelay);
}

void CPelkProgConnPg::OnConnTypeChange()
{
    if (!TakeConnKind())
        return;
    const BOOL bTcp = ShowKindControls();
    if (ChainEditor().ChangeFirstHopKind(m_nConnType, m_strNumber))
        KeepHopKind(bTcp);
    UpdateData(FALSE);
}

void CPelkProgConnPg::OnRelayCheck()
{
    UpdateData(TRUE);
    pelkrelay::FollowRelayCheck(*this, ChainEditor(), RelayConnType);
    EnableRelayControls();
    UpdateData(FALSE);
}

void CPelkProgConnPg::OnRelayRouteUpdate()
{
    if (UpdateData(TRUE) && pelkrelay::FollowRoute(*this, ChainEditor()))
        UpdateData(FALSE);
}

void CPelkProgConnPg::OnModemSettings()
{
    UpdateData(TRUE);
    if (EditModemSettings(this, m_commOption, m_strNumber))
        ChainEditor().SetFirstHop(m_nConnType, m_strNumber);
    UpdateData(FALSE);
}

void CPelkProgConnPg::Connect()
{
    if (!CheckNumber())
        return;
    ChainEditor().SetFirstHopNumber(m_strNumber, FirstHop()->IsTcp() ? &m_nIPPort : nullptr);
    m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
    m_pParmSrc->CopyPortInfo(m_portInfo);
    OnConnTypeChange();
    OnRelayRouteUpdate();
    if (!InitLink())
        return;
    CWnd* pSheet = LockForOpen();
    if (m_pStatus != nullptr)
        m_pStatus->ResetCancel();
    if (m_pParmSrc->openCommChannel()) {
        MarkConnected();
        SetModified(FALSE);
        RefreshSiblings();
    } else {
        ShowOpenFailed();
    }
    UnlockAfterOpen(pSheet);
}

void CPelkProgConnPg::RefreshSiblings()
{
    if (CPelkProgSheet* pProgSheet = CPelkProgSheet::FromPage(this))
        pProgSheet->QuerySiblings(1, 1);
}

void CPelkProgConnPg::OnCascade()
{
    UpdateData(TRUE);
    CMultiPelkDlg::EditCascade(this, m_bCascade, m_nCascadeAddr, m_nCascadePort);
}

void CPelkProgConnPg::OnTiming()
{
    CCommTimingDlg dlg(this);
    dlg.DoModal();
}

void CPelkProgConnPg::SaveDefaults()
{
    SaveDefCommOpt(m_portInfo, &m_commOption);
}

void CPelkProgConnPg::OnOK()
{
    SaveDefaults();
    CPelkLinkPg::OnOK();
}

void CPelkProgConnPg::OnCancel()
{
    SaveDefaults();
    CPelkLinkPg::OnCancel();
}

// ---- power-up dialogues

BOOL CPelkProgConnPg::RunPowerUp(PelkPowerUp routine)
{
    if (m_pParmSrc == nullptr)
        return FALSE;
    // The port as the page shows it now, not as the last connection left it.
    m_pParmSrc->CopyPortInfo(m_portInfo);
    if (!m_pParmSrc->initializeIODevice() || m_pParmSrc->GetOrraComm() == nullptr)
        return FALSE;
    return RunPelkPowerUp(routine, *m_pParmSrc, this, m_strPortDesc);
}

BOOL CPelkProgConnPg::SetDirectProtocol()
{
    RunPowerUp(PelkPowerUp::SetDirectProtocol);
    return TRUE;
}

BOOL CPelkProgConnPg::ResetProtocol()
{
    return RunPowerUp(PelkPowerUp::ResetProtocol);
}

BOOL CPelkProgConnPg::SetRadioBase()
{
    return RunPowerUp(PelkPowerUp::RadioBase);
}

void CPelkProgConnPg::OnRadioBase()
{
    // The raw port is the link's own: not while a connection holds it.
    if (m_bConnected || !UpdateData(TRUE))
        return;
    SetRadioBase();
}
