#include "programming/adapter/CAX485ProgConnPg.h"

#include "comm/CCommConnection.h"
#include "comm/ComPortProbe.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/adapter/CAX485ProgSht.h"
#include "programming/logger/PelkPowerUpDialogue.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <algorithm>

namespace {

// Straight on the PC port, or through a logger reached in one of its ways.
constexpr int kConnAdapterConnKinds[] = {0, 9, 13, 21, 17, 29, 31, 35, 37, 39, -1};
// The Kesta loggers' kinds, whose address group is titled for them.
constexpr int kConnKestaConnKinds[] = {35, 37, 39};

// The controls a connection locks, in this order.
constexpr int kConnLinkControls[] = {CAX485ProgConnPg::IDC_PC_PORT, CAX485ProgConnPg::IDC_PORT_SETTINGS,
                                 CAX485ProgConnPg::IDC_CONNECTION, CAX485ProgConnPg::IDC_NUMBER,
                                 CAX485ProgConnPg::IDC_CUSTOMIZE};

constexpr const char* kConnOpened =
    "Successfully openned connection to device.  Click 'Configuration' tab to read Z-Node FR/Ax-RS485 adapter setting.";

// The adapter itself talks at 19200 baud; a logger's PC port at 9600.
constexpr int kConnDirectBaud = 19200;
constexpr int kConnLoggerBaud = 9600;

BOOL IsKestaConnKind(int nType)
{
    return std::find(std::begin(kConnKestaConnKinds), std::end(kConnKestaConnKinds), nType) != std::end(kConnKestaConnKinds);
}

} // namespace

IMPLEMENT_DYNAMIC(CAX485ProgConnPg, CPelkLinkPg)

BEGIN_MESSAGE_MAP(CAX485ProgConnPg, CPelkLinkPg)
    ON_CBN_SELCHANGE(CAX485ProgConnPg::IDC_CONNECTION, OnConnTypeChange)
END_MESSAGE_MAP()

CAX485ProgConnPg::CAX485ProgConnPg()
    : CPelkLinkPg(IDD, kConnLinkControls), m_nModbusAddr(GetAppProfile().m_nLastAx485MosbusAddr)
{
    m_nLoggerAddr = GetAppProfile().m_nLastAx485PelkAddr;
}

void CAX485ProgConnPg::DoDataExchange(CDataExchange* pDX)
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

BOOL CAX485ProgConnPg::IsDirect()
{
    return FirstHop()->GetType() == 0;
}

void CAX485ProgConnPg::SelectConnType(int nType)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION));
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == nType)
            pCombo->SetCurSel(i);
}

BOOL CAX485ProgConnPg::OnInitDialog()
{
    CPelkLinkPg::OnInitDialog();
    // Each opening starts from a one-hop chain of the direct kind and the
    // remembered port; the remembered kind is chosen below.
    m_commOption.SetSingleConnection(new CCommConnection(0));
    m_portInfo.SetDefaultsLogger(GetAppProfile().m_nLastAx485COMPort);

    CreateStatusBox();
    FillPortCombo();

    CCommConnection* pFirst = FirstHop();
    m_nConnType = pFirst->GetType();
    m_strNumber = pFirst->GetNumber();
    FillConnTypeCombo(static_cast<CComboBox*>(GetDlgItem(IDC_CONNECTION)), kConnAdapterConnKinds, CONN_NAME_THROUGH);
    SelectConnType(m_nConnType);
    UpdateData(FALSE);
    OnConnTypeChange();
    SelectConnType(GetAppProfile().m_nLastAx485Conn);
    OnConnTypeChange();
    if (CWnd* pAddr = GetDlgItem(IDC_LOGGER_ADDR))
        pAddr->SetFocus();
    return FALSE;
}

void CAX485ProgConnPg::OnConnTypeChange()
{
    if (!TakeConnKind())
        return;
    m_portInfo.SetBaudRate(m_nConnType == 0 ? kConnDirectBaud : kConnLoggerBaud);
    const BOOL bTcp = ShowKindControls();
    if (!KeepHopKind(bTcp)) {
        CCommConnection* pFirst = FirstHop();
        // Only the address of a TCP kind outlives a change of kind.
        CAppProfile& profile = GetAppProfile();
        if (IsTcpConnType(pFirst->GetType())) {
            profile.m_strLastAx485IPAddr = m_strNumber;
            profile.m_nLastAx485IPPort = m_nIPPort;
        }
        pFirst->SetType(m_nConnType);
        if (bTcp) {
            m_strNumber = profile.m_strLastAx485IPAddr;
            m_nIPPort = profile.m_nLastAx485IPPort;
        }
    }
    ShowLoggerAddress();
    UpdateData(FALSE);
}

void CAX485ProgConnPg::ShowLoggerAddress()
{
    const BOOL bThroughLogger = m_nConnType != 0;
    ShowControl(IDC_LOGGER_ADDR, bThroughLogger);
    ShowControl(IDC_LOGGER_ADDR_LABEL, bThroughLogger);
    ShowControl(IDC_LOGGER_GROUP, bThroughLogger);
    const BOOL bKesta = IsKestaConnKind(m_nConnType);
    SetDlgItemText(IDC_LOGGER_GROUP, bKesta ? "Kesta Settings" : "Pelk Settings");
    SetDlgItemText(IDC_LOGGER_ADDR_LABEL, bKesta ? "Kesta Address" : "Pelk Address");
}

void CAX485ProgConnPg::SetModbusAddr(int nAddr)
{
    UpdateData(TRUE);
    m_nModbusAddr = nAddr;
    UpdateData(FALSE);
}

void CAX485ProgConnPg::Connect()
{
    if (!CheckNumber())
        return;
    CCommConnection* pFirst = FirstHop();
    if (pFirst->IsTcp())
        pFirst->SetIPPort(m_nIPPort);
    pFirst->SetNumber(m_strNumber);
    m_pParmSrc->SetDeviceAddress(static_cast<DWORD>(m_nLoggerAddr));
    m_pParmSrc->CopyPortInfo(m_portInfo);
    OnConnTypeChange();
    if (!InitLink())
        return;
    CWnd* pSheet = LockForOpen();
    if (m_pStatus != nullptr)
        m_pStatus->ResetCancel();
    BOOL bOpened = FALSE;
    {
        auto* pBox = new CMsgDlg(this);
        std::unique_ptr<CMsgDlgProgressBox> pOpening;
        if (pBox->CreateDlg()) {
            pBox->SetMsg(0, CAX485ProgSht::BoxCaption);
            pBox->SetMsg(2, "Openning connection...");
            pBox->SetMsg(1, "Please wait.");
            pBox->ShowWindow(SW_SHOW);
            pOpening = std::make_unique<CMsgDlgProgressBox>(pBox);
        } else {
            delete pBox;
        }
        bOpened = m_pParmSrc->openCommChannel();
    }
    UnlockAfterOpen(pSheet);
    if (!bOpened) {
        ShowOpenFailed();
        return;
    }
    MarkConnected();
    SetModified(FALSE);
    if (CAX485ProgSht* pAdapterSheet = CAX485ProgSht::FromPage(this))
        pAdapterSheet->QuerySiblings(1, 1);
    AfxMessageBox(kConnOpened, MB_OK | MB_ICONINFORMATION);
}

void CAX485ProgConnPg::SaveSettings()
{
    if (m_commOption.GetConnectionCount() == 0)
        return;
    if (GetSafeHwnd() != nullptr)
        UpdateData(TRUE);
    CAppProfile& profile = GetAppProfile();
    profile.m_nLastAx485Conn = m_commOption.GetConnection(0)->GetType();
    profile.m_strLastAx485IPAddr = m_strNumber;
    profile.m_nLastAx485IPPort = m_nIPPort;
    profile.m_nLastAx485MosbusAddr = m_nModbusAddr;
    profile.m_nLastAx485PelkAddr = m_nLoggerAddr;
    profile.m_nLastAx485COMPort = m_portInfo.GetPortIndex();
}

void CAX485ProgConnPg::OnOK()
{
    SaveSettings();
    CPelkLinkPg::OnOK();
}

void CAX485ProgConnPg::OnCancel()
{
    SaveSettings();
    CPelkLinkPg::OnCancel();
}

BOOL CAX485ProgConnPg::SetDirectProtocol()
{
    if (m_pParmSrc == nullptr)
        return TRUE;
    m_pParmSrc->CopyPortInfo(m_portInfo);
    if (m_pParmSrc->initializeIODevice() && m_pParmSrc->GetOrraComm() != nullptr)
        RunPelkPowerUp(PelkPowerUp::SetDirectProtocol, *m_pParmSrc, this, m_strPortDesc);
    return TRUE;
}
