#include "setup/CKiv2_SetupLoggerPg.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/ComPortProbe.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/PelkConnectionTest.h"
#include "model/ui/CKiv2_TestPelkConnectionDlg.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/CMultiPelkDlg.h"
#include "settings/CAppProfile.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "settings/ui/PortSettingsEditor.h"
#include "setup/CKiv2_SetupLoggerSht.h"
#include "setup/LoggerConnectionOps.h"

#include <QString>
#include <QWidget>

#include <initializer_list>
#include <memory>

IMPLEMENT_DYNAMIC(CKiv2_SetupLoggerPg, CKiv2_SetupBasePg)

BEGIN_MESSAGE_MAP(CKiv2_SetupLoggerPg, CKiv2_SetupBasePg)
    ON_CBN_SELCHANGE(CKiv2_SetupLoggerPg::IDC_CONNECTION, OnConnectionSelChange)
    ON_CBN_SELCHANGE(CKiv2_SetupLoggerPg::IDC_CONNECT_THROUGH, OnConnectThroughSelChange)
    ON_CBN_SELCHANGE(CKiv2_SetupLoggerPg::IDC_CASCADE_PORT, OnCascadePortSelChange)
    ON_CBN_SELCHANGE(CKiv2_SetupLoggerPg::IDC_PC_PORT, OnPcPortSelChange)
    ON_BN_CLICKED(CKiv2_SetupLoggerPg::IDC_CASCADE, OnCascadeClicked)
    ON_BN_CLICKED(CKiv2_SetupLoggerPg::IDC_CASCADE_DLG, OnCascadeDlg)
    ON_BN_CLICKED(CKiv2_SetupLoggerPg::IDC_CUSTOMIZE, OnCustomize)
    ON_BN_CLICKED(CKiv2_SetupLoggerPg::IDC_PORT_SETTINGS, OnPortSettings)
    ON_BN_CLICKED(CKiv2_SetupLoggerPg::IDC_TEST, OnTestConnection)
    ON_EN_CHANGE(CKiv2_SetupLoggerPg::IDC_NUMBER, OnNumberChange)
END_MESSAGE_MAP()

namespace {

constexpr int kRouteConnType = CONN_PELK_ROUTE;

constexpr int kConnections[] = {0, 12, 20, 26, 16, 24, 28, 30, 32, 34, 36, 38, 40};
constexpr int kAdvancedConnections[] = {0, 10, 12, 20, 22, 26, 14, 16, 24, 28, 30, 32, 34, 36, 38, 40};

// The logger models, by the low word of their NID: own connection type,
// address label, and the connect-through index of a first hop of type t.
struct LoggerModel {
    int nConnType;
    const char* addressLabel;
    bool bBridgeChoices; // 7345-Pelk (24) and 7335-Pelk (26) are offered
};

const LoggerModel* FindModel(DWORD dwDevNID)
{
    static const LoggerModel kModels[] = {
        {0, "Pelk &Address", false},           // 0x01
        {-1, "&Address", false},               // 0x02 has no connection of its own
        {12, "7320-Pelk &Address", false},     // 0x03
        {20, "7330-Pelk &Address", false},     // 0x04
        {16, "7340-Pelk &Address", true},      // 0x05
        {24, "7345-Pelk &Address", false},     // 0x06
        {26, "7335-Pelk &Address", false},     // 0x07
        {28, "7350-Pelk &Address", true},      // 0x08
        {30, "7355-Pelk &Address", true},      // 0x09
        {32, "7360-Pelk &Address", false},     // 0x0A
        {34, "Kesta80 &Address", false},       // 0x0B
        {36, "Kesta80C &Address", false},      // 0x0C
        {38, "Kesta80R &Address", true},       // 0x0D
        {40, "Kesta80I &Address", false},      // 0x0E
    };
    if ((dwDevNID >> 16) != 0x0010)
        return nullptr;
    const DWORD dwModel = dwDevNID & 0xFFFF;
    if (dwModel < 1 || dwModel > std::size(kModels))
        return nullptr;
    return &kModels[dwModel - 1];
}

CComboBox* Combo(const CWnd* pPage, int nID)
{
    return static_cast<CComboBox*>(pPage->GetDlgItem(nID));
}

int SelectedData(const CComboBox* pCombo)
{
    const int nItem = pCombo != nullptr ? pCombo->GetCurSel() : -1;
    return nItem >= 0 ? static_cast<int>(pCombo->GetItemData(nItem)) : -1;
}

int FindItemByData(const CComboBox* pCombo, int nData)
{
    for (int i = 0; pCombo != nullptr && i < pCombo->GetCount(); ++i) {
        if (static_cast<int>(pCombo->GetItemData(i)) == nData)
            return i;
    }
    return -1;
}

void ShowItem(CWnd* pPage, int nID, bool bShow)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void EnableItem(CWnd* pPage, int nID, bool bEnable)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID))
        pItem->EnableWindow(bEnable ? TRUE : FALSE);
}

void SetToolTip(CWnd* pPage, int nID, const char* text)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID); pItem != nullptr && pItem->m_hWnd != nullptr)
        pItem->m_hWnd->setToolTip(QString::fromUtf8(text));
}

bool IsBridgeType(int nType)
{
    return nType >= 24 && nType <= 27;
}

} // namespace

CKiv2_SetupLoggerPg::CKiv2_SetupLoggerPg()
    : CKiv2_SetupBasePg(IDD, 0, IDS_TITLE, IDS_SUBTITLE), m_nIPPort(GetAppProfile().m_nDefaultIPPort)
{
}

int CKiv2_SetupLoggerPg::ModelConnType(DWORD dwDevNID)
{
    const LoggerModel* pModel = FindModel(dwDevNID);
    return pModel != nullptr ? pModel->nConnType : -1;
}

CKiv2_SetupLoggerSht* CKiv2_SetupLoggerPg::GetSetupSheet() const
{
    CPropertySheet* pSheet = GetSheet();
    if (pSheet == nullptr || !pSheet->IsKindOf(RUNTIME_CLASS(CKiv2_SetupLoggerSht)))
        return nullptr;
    auto* pSetup = static_cast<CKiv2_SetupLoggerSht*>(pSheet);
    return pSetup->GetPortInfo() != nullptr && pSetup->GetCommOption() != nullptr ? pSetup : nullptr;
}

CCommOption* CKiv2_SetupLoggerPg::Chain() const
{
    CKiv2_SetupLoggerSht* pSheet = GetSetupSheet();
    return pSheet != nullptr ? pSheet->GetCommOption() : nullptr;
}

CCommPortInfo* CKiv2_SetupLoggerPg::PortInfo() const
{
    CKiv2_SetupLoggerSht* pSheet = GetSetupSheet();
    return pSheet != nullptr ? pSheet->GetPortInfo() : nullptr;
}

CCommConnection* CKiv2_SetupLoggerPg::FirstHop() const
{
    CCommOption* pChain = Chain();
    return pChain != nullptr ? pChain->GetConnection(0) : nullptr;
}

void CKiv2_SetupLoggerPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupBasePg::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CONNECT_THROUGH, m_nConnectThrough);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_Text(pDX, IDC_IP_PORT, m_nIPPort);
    // The TCP port only counts (and is only shown) for a TCP hop.
    if (m_bTcpHop)
        DDV_MinMaxInt(pDX, m_nIPPort, 1, 65535);
    DDX_Text(pDX, IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDV_MinMaxInt(pDX, m_nLoggerAddr, 0, MaxLoggerAddr);
    DDX_Check(pDX, IDC_CASCADE, m_bCascade);
    DDX_CBIndex(pDX, IDC_CASCADE_PORT, m_nCascadePort);
    DDX_Text(pDX, IDC_CASCADE_ADDR, m_nCascadeAddr);
}

BOOL CKiv2_SetupLoggerPg::TakeData()
{
    if (!UpdateData(TRUE))
        return FALSE;
    const bool bLoggerOk = m_nLoggerAddr >= 0 && m_nLoggerAddr <= MaxLoggerAddr;
    const bool bFirstOk = !m_bCascade || (m_nCascadeAddr >= 0 && m_nCascadeAddr <= MaxLoggerAddr);
    const bool bSecondOk = !m_bCascade || (m_cascade.nSecondAddr >= 0 && m_cascade.nSecondAddr <= MaxLoggerAddr);
    if (!bLoggerOk || !bFirstOk || !bSecondOk) {
        AfxMessageBox("Invalid Pelk address.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(bLoggerOk && !bFirstOk ? IDC_CASCADE_ADDR : IDC_LOGGER_ADDR));
        return FALSE;
    }
    return TRUE;
}

void CKiv2_SetupLoggerPg::InitPortSettings()
{
    CCommPortInfo* pPort = PortInfo();
    if (pPort == nullptr)
        return;
    if (!m_bExistingDevice) {
        const CCommPortInfo& remembered = GetPersistProfile().m_PortInfo;
        pPort->SetDefaultsConfig(remembered.GetPortIndex());
        pPort->SetIPAddr(remembered.GetIPAddr());
        pPort->SetIPPort(remembered.GetIPPort());
    }
    pPort->SetMsgDlg(nullptr);
    CComboBox* pCombo = Combo(this, IDC_PC_PORT);
    const int nItem = FindItemByData(pCombo, pPort->GetPortIndex());
    if (nItem >= 0) {
        pCombo->SetCurSel(nItem);
    } else if (m_bExistingDevice) {
        SelectComPortCombo(pCombo, pPort->GetPortIndex(), pPort->GetPortIndex());
    } else if (pCombo->GetCount() > 0) {
        pCombo->SetCurSel(0);
        pPort->SetPortIndex(static_cast<int>(pCombo->GetItemData(0)));
    }
}

void CKiv2_SetupLoggerPg::InitConnection()
{
    CCommOption* pChain = Chain();
    if (pChain == nullptr)
        return;
    CPersistProfile& persist = GetPersistProfile();
    int nType = persist.m_nConnType;
    if (m_bExistingDevice && pChain->GetConnection(0) != nullptr)
        nType = pChain->GetConnection(0)->GetType();
    CComboBox* pCombo = Combo(this, IDC_CONNECTION);
    int nItem = FindItemByData(pCombo, nType);
    if (nItem < 0) {
        nItem = pCombo->GetCount() > 0 ? 0 : -1;
        nType = nItem >= 0 ? static_cast<int>(pCombo->GetItemData(0)) : 0;
    }
    pCombo->SetCurSel(nItem);
    if (m_bExistingDevice)
        return;
    if (pChain->GetConnectionCount() == 0)
        pChain->AddConnection(new CCommConnection(0));
    CCommConnection* pHop = pChain->GetConnection(0);
    pHop->Copy(RememberedHop(persist.m_CommConnections, nType));
    pHop->SetType(nType);
}

void CKiv2_SetupLoggerPg::LoadFromChain()
{
    InitPortSettings();
    InitConnection();
    CCommConnection* pHop = FirstHop();
    CCommPortInfo* pPort = PortInfo();
    if (pHop == nullptr || pPort == nullptr)
        return;
    if (!m_bExistingDevice)
        pPort->SetHandshake(pHop->IsModem() ? HANDSHAKE_RTSCTS : HANDSHAKE_NONE);
    m_cascade.bSecond = 0;
    m_cascade.nSecondAddr = 0;
    m_cascade.nSecondPort = 0;
    m_nLoggerAddr = pHop->GetPortNo();
    m_nIPPort = pHop->GetIPPort();
    m_strNumber = pHop->GetNumber();
    m_strPortDesc = pPort->GetDescription();
}

BOOL CKiv2_SetupLoggerPg::OnConnectionChange(BOOL bReload)
{
    if (!TakeData())
        return FALSE;
    const int nType = SelectedData(Combo(this, IDC_CONNECTION));
    CCommConnection* pHop = FirstHop();
    CCommPortInfo* pPort = PortInfo();
    if (nType < 0 || pHop == nullptr || pPort == nullptr)
        return FALSE;
    pHop->SetNumber(m_strNumber);
    pHop->SetPortNo(m_nLoggerAddr);
    pHop->SetIPPort(m_nIPPort);
    CPersistProfile& persist = GetPersistProfile();
    if (pHop->GetType() >= 0 && pHop->GetType() < NumConnTypes)
        RememberedHop(persist.m_CommConnections, pHop->GetType()).Copy(*pHop);
    persist.m_nConnType = nType;
    persist.m_PortInfo.Copy(*pPort);
    if (bReload)
        LoadFromChain();
    ShowConnectionControls(*FirstHop());
    UpdateData(FALSE);
    return TRUE;
}

void CKiv2_SetupLoggerPg::ShowConnectionControls(const CCommConnection& hop)
{
    const bool bNumber = hop.NeedsNumber() != FALSE;
    ShowItem(this, IDC_NUMBER, bNumber);
    ShowItem(this, IDC_NUMBER_LABEL, bNumber);
    m_strNumberLabel = hop.GetAddressLabel();
    ShowItem(this, IDC_CUSTOMIZE, hop.IsModem() != FALSE);
    m_bTcpHop = hop.IsTcp() != FALSE;
    ShowItem(this, IDC_IP_PORT, m_bTcpHop);
    ShowItem(this, IDC_IP_PORT_LABEL, m_bTcpHop);
    m_nIPPort = hop.GetIPPort();
    SetLoggerConnectionLabels(this, &hop);
    if (GetAppProfile().m_bEnableTooltip) {
        const char* tip = "";
        if (hop.IsTcp())
            tip = "Enter IP address in the form of xxx.xxx.xxx.xxx or domain name";
        else if (hop.IsModem())
            tip = "Use comma to pause 1 second.  Dashes and spaces are ignored";
        SetToolTip(this, IDC_NUMBER, tip);
    }
}

void CKiv2_SetupLoggerPg::FillConnectThrough()
{
    CComboBox* pCombo = Combo(this, IDC_CONNECT_THROUGH);
    pCombo->ResetContent();
    const char* first = "Default";
    switch (m_dwDevNID) {
    case 0x00100003:
    case 0x00100006:
        first = "PC Landline Modem";
        break;
    case 0x00100004:
    case 0x00100007:
    case 0x0010000A:
    case 0x0010000C:
    case 0x0010000E:
        first = "Internet";
        break;
    case 0x00100005:
    case 0x0010000D:
        first = "7340-Base";
        break;
    case 0x00100008:
    case 0x00100009:
        first = "Port Redirector";
        break;
    default:
        break;
    }
    struct Item {
        const char* text;
        int nData;
    };
    std::vector<Item> items = {{first, -1}, {"Direct to PC", 0}};
    const LoggerModel* pModel = FindModel(m_dwDevNID);
    if (pModel != nullptr && pModel->bBridgeChoices) {
        items.push_back({"7345-Pelk", 24});
        items.push_back({"7335-Pelk", 26});
    }
    for (const Item& item : items) {
        const int nItem = pCombo->AddString(item.text);
        if (nItem < 0 || pCombo->SetItemData(nItem, static_cast<DWORD_PTR>(item.nData)) < 0) {
            pCombo->ResetContent();
            return;
        }
    }
}

BOOL CKiv2_SetupLoggerPg::OnInitDialog()
{
    CKiv2_SetupBasePg::OnInitDialog();
    if (Chain() == nullptr)
        return FALSE;
    FillComPortCombo(Combo(this, IDC_PC_PORT));
    CComboBox* pConnections = Combo(this, IDC_CONNECTION);
    auto addConnection = [pConnections](int nType) {
        const int nItem = pConnections->AddString(GetConnTypeName(nType, CONN_NAME_LONG));
        if (nItem >= 0)
            pConnections->SetItemData(nItem, static_cast<DWORD_PTR>(nType));
    };
    if (GetAppProfile().m_bAdvanceInterface) {
        for (int nType : kAdvancedConnections)
            addConnection(nType);
    } else {
        for (int nType : kConnections)
            addConnection(nType);
    }
    // A new logger starts from its own connection alone: a cascade hop
    // left in the chain by the logger set up before is dropped.
    if (!m_bExistingDevice) {
        CCommOption* pChain = Chain();
        for (int i = pChain->GetConnectionCount() - 1; i >= 1; --i)
            pChain->RemoveConnection(i);
    }
    LoadFromChain();
    FillConnectThrough();
    UpdateData(FALSE);
    OnConnectionChange(TRUE);
    if (m_dwDevNID == 0x00100005 || m_dwDevNID == 0x0010000D)
        OnConnectThroughSelChange();
    SetToolTips();
    return FALSE;
}

void CKiv2_SetupLoggerPg::SetToolTips()
{
    SetToolTip(this, IDC_PORT_DESC, "Current COM port settings.  Click '...' button to change");
    if (!GetAppProfile().m_bEnableTooltip)
        return;
    SetToolTip(this, IDC_LOGGER_ADDR, "Default 1 for all Pelks, 250 for 7345 or 7335-Pelk.  Use 0 if unknown");
    SetToolTip(this, IDC_PC_PORT, "Only free COM ports are listed.  Click the '...' button for more");
    SetToolTip(this, IDC_PORT_SETTINGS, "More COM port, baud, data bit, parity, and handshaing settings");
    SetToolTip(this, IDC_CUSTOMIZE, "Change modem type or customize modem init strings");
    SetToolTip(this, IDC_IP_PORT, "Default IP port is 500");
    SetToolTip(this, IDC_CONNECT_THROUGH,
               "Connect to the 7340-Pelk through either 7340-Base, 7345 or 7335-Pelk radio");
    SetToolTip(this, IDC_TEST, "Connect your data logger then press to test your settings");
}

void CKiv2_SetupLoggerPg::ReadCascade(const CString& text)
{
    CLoggerCascade read;
    if (!read.Parse(text)) {
        read = CLoggerCascade();
        CString line;
        line.Format("Unreadable cascade setting '%s': first relay 1 on port 0 used.", text.GetString());
        GetDebugObj().DiagLine(line);
    }
    m_nCascadeAddr = read.nFirstAddr;
    m_nCascadePort = read.nFirstPort;
    m_cascade = read;
}

void CKiv2_SetupLoggerPg::WriteCascadeToHop()
{
    CCommOption* pChain = Chain();
    CCommConnection* pRoute = pChain != nullptr ? pChain->GetConnection(1) : nullptr;
    if (pRoute == nullptr)
        return;
    m_cascade.nFirstAddr = m_nCascadeAddr;
    m_cascade.nFirstPort = m_nCascadePort;
    pRoute->SetNumber(m_cascade.Format());
}

void CKiv2_SetupLoggerPg::EnableCascadeControls()
{
    EnableItem(this, IDC_CASCADE_PORT, m_bCascade != 0);
    EnableItem(this, IDC_CASCADE_ADDR, m_bCascade != 0);
    EnableItem(this, IDC_CASCADE_DLG, m_bCascade != 0);
}

void CKiv2_SetupLoggerPg::SetActivationLabels()
{
    const CCommConnection* pHop = FirstHop();
    const int t = pHop != nullptr ? pHop->GetType() : -1;
    const LoggerModel* pModel = FindModel(m_dwDevNID);
    if (pModel == nullptr || pModel->nConnType < 0) {
        SetDlgItemText(IDC_ADDRESS_LABEL, "&Address");
        m_nConnectThrough = -1;
    } else {
        SetDlgItemText(IDC_ADDRESS_LABEL, pModel->addressLabel);
        if (t == pModel->nConnType)
            m_nConnectThrough = 0;
        else if (pModel->bBridgeChoices && t == 24)
            m_nConnectThrough = 2;
        else if (pModel->bBridgeChoices && t == 26)
            m_nConnectThrough = 3;
        else
            m_nConnectThrough = 1;
    }
    m_nConnectThroughAtActivation = m_nConnectThrough;

    const DWORD dwModel = m_dwDevNID;
    const bool bRadioChoice = dwModel == 0x00100005 || dwModel == 0x0010000D || dwModel == 0x00100008 ||
                              dwModel == 0x00100009;
    const bool bShowThrough = dwModel != 0x0010000B && dwModel != 0x00100001;
    ShowItem(this, IDC_CONNECT_THROUGH_GROUP, bShowThrough);
    ShowItem(this, IDC_CONNECT_THROUGH, bShowThrough);
    if (!bRadioChoice && IsBridgeType(t))
        m_nLoggerAddr = BridgeLoggerAddr;
}

BOOL CKiv2_SetupLoggerPg::OnSetActive()
{
    CCommOption* pChain = Chain();
    if (pChain == nullptr)
        return FALSE;
    const int nHops = pChain->GetConnectionCount();
    if (m_bExistingDevice ? nHops < 1 : nHops != 1)
        return FALSE;
    m_bCascade = nHops > 1 ? 1 : 0;
    EnableCascadeControls();
    if (m_bCascade)
        ReadCascade(pChain->GetConnection(1)->GetNumber());
    SetActivationLabels();
    if (!CKiv2_SetupBasePg::OnSetActive())
        return FALSE;
    m_bActivated = 1;
    UpdateData(FALSE);
    return TRUE;
}

void CKiv2_SetupLoggerPg::OnConnectionSelChange()
{
    OnConnectionChange(TRUE);
}

void CKiv2_SetupLoggerPg::OnConnectThroughSelChange()
{
    if (Chain() == nullptr || !TakeData())
        return;
    const int nKeptAddr = m_nLoggerAddr;
    int nType = SelectedData(Combo(this, IDC_CONNECT_THROUGH));
    if (nType == -1)
        nType = ModelConnType(m_dwDevNID);
    CComboBox* pConnections = Combo(this, IDC_CONNECTION);
    const int nItem = FindItemByData(pConnections, nType);
    if (nItem < 0) {
        AfxMessageBox("Fail to select new connection.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pConnections->SetCurSel(nItem);
    const int bMode = m_bExistingDevice;
    if (m_bActivated)
        m_bExistingDevice = 0;
    OnConnectionChange(TRUE);
    m_bExistingDevice = bMode;
    if (m_nConnectThroughAtActivation != 0) {
        const char* label = "7340-Pelk &Address";
        if (m_dwDevNID == 0x00100004)
            label = "7330-Pelk &Address";
        else if (m_dwDevNID == 0x00100008)
            label = "7350-Pelk &Address";
        else if (m_dwDevNID == 0x00100009)
            label = "7355-Pelk &Address";
        SetDlgItemText(IDC_ADDRESS_LABEL, label);
    }
    m_nLoggerAddr = nKeptAddr;
    UpdateData(FALSE);
}

void CKiv2_SetupLoggerPg::OnCascadeClicked()
{
    CCommOption* pChain = Chain();
    if (pChain == nullptr)
        return;
    const int bWanted = IsDlgButtonChecked(IDC_CASCADE) == BST_CHECKED ? 1 : 0;
    if (!TakeData()) {
        // Nothing changes while a field is refused: the box goes back.
        CheckDlgButton(IDC_CASCADE, bWanted ? BST_UNCHECKED : BST_CHECKED);
        m_bCascade = bWanted ? 0 : 1;
        return;
    }
    CCommConnection& remembered = RememberedHop(GetAppProfile().m_CommConnections, kRouteConnType);
    const int nHops = pChain->GetConnectionCount();
    if (m_bCascade) {
        if (nHops == 1) {
            auto* pRoute = new CCommConnection(kRouteConnType);
            pRoute->SetPortNo(m_nLoggerAddr);
            pChain->AddConnection(pRoute);
        } else if (nHops == 2) {
            pChain->GetConnection(1)->SetType(kRouteConnType);
            pChain->GetConnection(1)->SetPortNo(m_nLoggerAddr);
        }
        if (CCommConnection* pRoute = pChain->GetConnection(1); pRoute != nullptr && nHops <= 2) {
            pRoute->SetNumber(remembered.GetNumber());
            ReadCascade(pRoute->GetNumber());
        }
    } else if (nHops == 2) {
        m_cascade.nFirstAddr = m_nCascadeAddr;
        m_cascade.nFirstPort = m_nCascadePort;
        remembered.SetNumber(m_cascade.Format());
        pChain->RemoveConnection(1);
    }
    EnableCascadeControls();
    UpdateData(FALSE);
}

void CKiv2_SetupLoggerPg::OnCascadePortSelChange()
{
    CCommOption* pChain = Chain();
    if (pChain == nullptr || !TakeData())
        return;
    if (m_bCascade && pChain->GetConnectionCount() == 2)
        WriteCascadeToHop();
}

void CKiv2_SetupLoggerPg::OnCascadeDlg()
{
    if (Chain() == nullptr)
        return;
    CMultiPelkDlg dlg(this);
    dlg.m_bCascade = m_cascade.bSecond;
    dlg.m_nCascadeAddr = m_cascade.nSecondAddr;
    dlg.m_nCascadePort = m_cascade.nSecondPort;
    if (dlg.DoModal() != IDOK)
        return;
    m_cascade.bSecond = dlg.m_bCascade;
    m_cascade.nSecondAddr = dlg.m_nCascadeAddr;
    m_cascade.nSecondPort = dlg.m_nCascadePort;
}

void CKiv2_SetupLoggerPg::OnCustomize()
{
    CCommConnection* pHop = FirstHop();
    if (pHop == nullptr || !TakeData())
        return;
    pHop->SetNumber(m_strNumber);
    EditLoggerModemSettings(this, Chain());
    m_strNumber = pHop->GetNumber();
    UpdateData(FALSE);
}

void CKiv2_SetupLoggerPg::OnPortSettings()
{
    CCommPortInfo* pPort = PortInfo();
    if (pPort == nullptr || !TakeData())
        return;
    if (EditPortSettingsCopy(*pPort, this))
        SelectComPortCombo(Combo(this, IDC_PC_PORT), pPort->GetPortIndex(), pPort->GetPortIndex());
    m_strPortDesc = pPort->GetDescription();
    UpdateData(FALSE);
}

void CKiv2_SetupLoggerPg::OnPcPortSelChange()
{
    CCommPortInfo* pPort = PortInfo();
    const int nPort = SelectedData(Combo(this, IDC_PC_PORT));
    if (pPort == nullptr || nPort < 0)
        return;
    pPort->SetPortIndex(nPort);
    m_strPortDesc = pPort->GetDescription();
    SetDlgItemText(IDC_PORT_DESC, m_strPortDesc);
}

BOOL CKiv2_SetupLoggerPg::ValidateLogger()
{
    CCommConnection* pHop = FirstHop();
    if (Chain() == nullptr)
        return FALSE;
    if (!TakeData())
        return FALSE;
    if (pHop == nullptr) {
        AfxMessageBox("Invalid connection.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CString number = m_strNumber;
    number.Trim();
    if (pHop->NeedsNumber() && number.IsEmpty()) {
        AfxMessageBox("Invalid connection parameter.", MB_OK | MB_ICONEXCLAMATION);
        GotoDlgCtrl(GetDlgItem(IDC_NUMBER));
        return FALSE;
    }
    if (!OnConnectionChange(FALSE))
        return FALSE;
    // The cascade's route hop addresses the logger too (the connection test
    // sends through it): it takes the address typed last, not the one the
    // field held when the cascade box was checked, and the relay's address
    // and port as they stand in the fields now, not as they were when the
    // port was last chosen.
    if (CCommConnection* pRoute = Chain()->GetConnection(1); pRoute != nullptr && pRoute->GetType() == kRouteConnType)
        pRoute->SetPortNo(m_nLoggerAddr);
    if (m_bCascade)
        WriteCascadeToHop();
    return TRUE;
}

void CKiv2_SetupLoggerPg::OnTestConnection()
{
    if (!ValidateLogger())
        return;
    CKiv2_TestPelkConnectionDlg dlg(CPelkConnectionTest::KIND_LOGGER, Chain(), PortInfo(), nullptr, this);
    dlg.DoModal();
}

BOOL CKiv2_SetupLoggerPg::OnWizardFinish()
{
    if (!ValidateLogger())
        return FALSE;
    CCommConnection* pHop = FirstHop();
    CCommPortInfo* pPort = PortInfo();
    if (!pHop->IsTcp() && !pHop->IsIridium() && Combo(this, IDC_PC_PORT)->GetCount() == 0) {
        CString question;
        question.Format("No free available COM port were detected on this computer.  Are you sure you want to "
                        "select %s?",
                        ComPortDisplayText(pPort->GetPortIndex()).GetString());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
    }
    CCommOption* pChain = Chain();
    if (!m_bCascade) {
        for (int i = pChain->GetConnectionCount() - 1; i >= 1; --i)
            pChain->RemoveConnection(i);
    }
    return CKiv2_SetupBasePg::OnWizardFinish();
}
