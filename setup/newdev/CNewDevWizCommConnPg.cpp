#include "setup/newdev/CNewDevWizCommConnPg.h"

#include "comm/CCommConnection.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/CMultiPelkDlg.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"
#include "setup/newdev/CNewDevWizCommPortPg.h"
#include "setup/newdev/CNewDevWizSheet.h"
#include "setup/ConnectionKindCombo.h"
#include "setup/LoggerCascade.h"
#include "setup/LoggerConnectionOps.h"

IMPLEMENT_DYNAMIC(CNewDevWizCommConnPg, CNewDevWizBasePg)

BEGIN_MESSAGE_MAP(CNewDevWizCommConnPg, CNewDevWizBasePg)
    ON_CBN_SELCHANGE(CNewDevWizCommConnPg::IDC_KIND, OnKindSelChange)
    ON_CBN_SELCHANGE(CNewDevWizCommConnPg::IDC_LOGGER_PORT, OnLoggerPortSelChange)
    ON_EN_CHANGE(CNewDevWizCommConnPg::IDC_NUMBER, OnNumberChange)
    ON_BN_CLICKED(CNewDevWizCommConnPg::IDC_ADVANCED, OnAdvanced)
    ON_BN_CLICKED(CNewDevWizCommConnPg::IDC_CASCADE, OnCascade)
END_MESSAGE_MAP()

namespace {

constexpr LPCTSTR kInvalidAddress = "Invalid IP address/domain.";

void ShowItem(CWnd* pPage, int nID, bool bShow)
{
    if (CWnd* pItem = pPage->GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

bool IsThroughLogger(int nKind)
{
    return IsRelayConnType(nKind) != FALSE;
}

bool IsKnownKind(int nKind)
{
    return nKind >= 0 && nKind < NumConnTypes;
}

// The kinds whose device is told apart by the logger address.
bool HasLoggerAddressKind(int nKind)
{
    constexpr int kKinds[] = {9, 11, 13, 15, 17, 19, 25, 27, 37, 39, 41};
    for (int k : kKinds) {
        if (k == nKind)
            return true;
    }
    return false;
}

} // namespace

CNewDevWizCommConnPg::CNewDevWizCommConnPg()
    : CNewDevWizBasePg(IDD)
{
}

CComboBox* CNewDevWizCommConnPg::KindCombo() const
{
    return static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
}

int CNewDevWizCommConnPg::SelectedKind() const
{
    const CComboBox* pCombo = KindCombo();
    const int nItem = pCombo != nullptr ? pCombo->GetCurSel() : -1;
    return nItem >= 0 ? static_cast<int>(pCombo->GetItemData(nItem)) : -1;
}

void CNewDevWizCommConnPg::DoDataExchange(CDataExchange* pDX)
{
    CNewDevWizBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NUMBER, m_strNumber);
    DDX_Text(pDX, IDC_NUMBER_LABEL, m_strNumberLabel);
    DDX_CBIndex(pDX, IDC_LOGGER_PORT, m_nLoggerPort);
    // The hidden edit carries the address range; the value checked is the
    // one typed into the visible field, which is read last.
    DDX_Text(pDX, IDC_LOGGER_ADDR_RANGE, m_nLoggerAddr);
    DDX_Text(pDX, IDC_LOGGER_ADDR, m_nLoggerAddr);
    DDV_MinMaxInt(pDX, m_nLoggerAddr, 0, MaxLoggerAddr);
    DDX_Text(pDX, IDC_IP_PORT, m_nIPPort);
    if (const CCommConnection* pHop = GetFirstHop(); pHop != nullptr && pHop->IsTcp())
        DDV_MinMaxInt(pDX, m_nIPPort, 1, 65535);
}

BOOL CNewDevWizCommConnPg::OnInitDialog()
{
    CNewDevWizBasePg::OnInitDialog();
    if (GetWizSheet() != nullptr)
        FillKindsForDevice();
    return TRUE;
}

BOOL CNewDevWizCommConnPg::OnSetActive()
{
    if (GetWizSheet() == nullptr)
        return CNewDevWizBasePg::OnSetActive();
    const BOOL bActive = CNewDevWizBasePg::OnSetActive();
    FillKindsForDevice();
    SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return bActive;
}

void CNewDevWizCommConnPg::FillKindsForDevice()
{
    const DWORD dwDevType = GetWizSheet()->GetDevType();
    if (dwDevType == m_dwFilledDevType)
        return;
    FillConnectionKindCombo(KindCombo(), dwDevType, FALSE);
    LoadConnection();
    UpdateData(FALSE);
    ApplyKind();
    m_dwFilledDevType = dwDevType;
}

void CNewDevWizCommConnPg::LoadConnection()
{
    if (m_CommOption.GetConnectionCount() == 0)
        m_CommOption.AddConnection(new CCommConnection);
    CPersistProfile& persist = GetPersistProfile();
    int nKind = persist.m_nConnType;
    CComboBox* pCombo = KindCombo();
    if (!SelectComboItemByData(pCombo, static_cast<DWORD_PTR>(nKind))) {
        nKind = 0;
        if (pCombo->GetCount() > 0) {
            pCombo->SetCurSel(0);
            nKind = static_cast<int>(pCombo->GetItemData(0));
            persist.m_nConnType = nKind;
        }
    }
    CCommConnection* pFirst = m_CommOption.GetConnection(0);
    if (IsKnownKind(nKind))
        pFirst->Copy(RememberedHop(persist.m_CommConnections, nKind));
    pFirst->SetType(nKind);
    if (IsThroughLogger(nKind)) {
        if (m_CommOption.GetConnectionCount() == 1)
            m_CommOption.AddConnection(new CCommConnection(CONN_PELK_ROUTE));
        else if (m_CommOption.GetConnectionCount() > 2)
            return;
        CCommConnection* pRoute = m_CommOption.GetConnection(1);
        pRoute->Copy(RememberedHop(persist.m_CommConnections, CONN_PELK_ROUTE));
        pRoute->SetType(CONN_PELK_ROUTE);
    } else {
        // A logger hop left from a kind through a logger would send the
        // device's traffic on to a logger that is not on the link.
        while (m_CommOption.GetConnectionCount() > 1)
            m_CommOption.RemoveConnection(m_CommOption.GetConnectionCount() - 1);
    }
    LoadLoggerValues();
    m_strNumber = pFirst->GetNumber();
    m_nIPPort = pFirst->GetIPPort();
}

void CNewDevWizCommConnPg::LoadLoggerValues()
{
    CCommConnection* pFirst = m_CommOption.GetConnection(0);
    const CCommConnection* pRoute = m_CommOption.GetConnection(1);
    CLoggerCascade route;
    if (!IsThroughLogger(pFirst->GetType()) || pRoute == nullptr) {
        route.nFirstAddr = pFirst->GetPortNo();
        route.nFirstPort = pFirst->GetLoggerPort();
    } else if (!route.Parse(pRoute->GetNumber())) {
        route = CLoggerCascade();
    }
    m_nLoggerAddr = route.nFirstAddr;
    m_nLoggerPort = route.nFirstPort;
    m_bCascade = route.bSecond;
    m_nCascadeAddr = route.nSecondAddr;
    m_nCascadePort = route.nSecondPort;
    pFirst->SetPortNo(m_nLoggerAddr);
    pFirst->SetPortParam(m_nLoggerPort);
}

void CNewDevWizCommConnPg::StoreConnection()
{
    CCommConnection* pFirst = m_CommOption.GetConnection(0);
    pFirst->SetNumber(m_strNumber);
    pFirst->SetPortNo(m_nLoggerAddr);
    pFirst->SetPortParam(m_nLoggerPort);
    pFirst->SetIPPort(m_nIPPort);
    if (CCommConnection* pRoute = m_CommOption.GetConnection(1); pRoute != nullptr && IsThroughLogger(pFirst->GetType())) {
        CLoggerCascade route;
        route.nFirstAddr = m_nLoggerAddr;
        route.nFirstPort = m_nLoggerPort;
        route.bSecond = m_bCascade;
        route.nSecondAddr = m_nCascadeAddr;
        route.nSecondPort = m_nCascadePort;
        pRoute->SetNumber(route.Format());
    }
    CPersistProfile& persist = GetPersistProfile();
    for (int i = 0; i < m_CommOption.GetConnectionCount(); ++i) {
        const CCommConnection* pHop = m_CommOption.GetConnection(i);
        if (IsKnownKind(pHop->GetType()))
            RememberedHop(persist.m_CommConnections, pHop->GetType()).Copy(*pHop);
    }
}

BOOL CNewDevWizCommConnPg::ApplyKind()
{
    const CCommConnection* pFirst = GetFirstHop();
    if (pFirst == nullptr)
        return FALSE;
    if (!UpdateData(TRUE)) {
        // The kind stays what the chain holds until the fields read.
        SelectComboItemByData(KindCombo(), static_cast<DWORD_PTR>(pFirst->GetType()));
        return FALSE;
    }
    const int nKind = SelectedKind();
    if (nKind < 0)
        return FALSE;
    StoreConnection();
    GetPersistProfile().m_nConnType = nKind;
    LoadConnection();
    ShowKindControls(*GetFirstHop());
    UpdateData(FALSE);
    return TRUE;
}

void CNewDevWizCommConnPg::ShowKindControls(const CCommConnection& hop)
{
    const int nKind = hop.GetType();
    bool bNumber = hop.NeedsNumber() != FALSE;
    bool bAdvanced = hop.IsModem() != FALSE;
    // A device behind a logger port is addressed by the logger's address
    // alone unless the link to the logger itself dials or connects.
    if (HasLoggerAddressKind(nKind) && !hop.IsTcp() && !hop.IsModem()) {
        bNumber = false;
        bAdvanced = false;
    }
    m_strNumberLabel = hop.GetAddressLabel();
    ShowItem(this, IDC_NUMBER, bNumber);
    ShowItem(this, IDC_NUMBER_LABEL, bNumber);
    ShowItem(this, IDC_ADVANCED, bAdvanced);
    const bool bLogger = IsThroughLogger(nKind);
    ShowItem(this, IDC_LOGGER_PORT, bLogger);
    ShowItem(this, IDC_LOGGER_PORT_LABEL, bLogger);
    ShowItem(this, IDC_LOGGER_ADDR, bLogger);
    ShowItem(this, IDC_LOGGER_ADDR_LABEL, bLogger);
    ShowItem(this, IDC_CASCADE, bLogger && IsAdvanceInterfaceOn());
    const bool bTcp = hop.IsTcp() != FALSE;
    ShowItem(this, IDC_IP_PORT, bTcp);
    ShowItem(this, IDC_IP_PORT_LABEL, bTcp);
}

void CNewDevWizCommConnPg::OnKindSelChange()
{
    if (GetWizSheet() != nullptr)
        ApplyKind();
}

void CNewDevWizCommConnPg::OnAdvanced()
{
    CCommConnection* pFirst = m_CommOption.GetConnection(0);
    if (GetWizSheet() == nullptr || pFirst == nullptr)
        return;
    // The dialog starts from the number as typed, which OK would otherwise
    // overwrite with the one the hop held before.
    GetDlgItemText(IDC_NUMBER, m_strNumber);
    pFirst->SetNumber(m_strNumber);
    if (!EditLoggerModemSettings(this, &m_CommOption))
        return;
    m_strNumber = pFirst->GetNumber();
    SetDlgItemText(IDC_NUMBER, m_strNumber);
}

void CNewDevWizCommConnPg::OnCascade()
{
    if (GetWizSheet() == nullptr)
        return;
    CMultiPelkDlg dlg(this);
    dlg.m_bCascade = m_bCascade;
    dlg.m_nCascadeAddr = m_nCascadeAddr;
    dlg.m_nCascadePort = m_nCascadePort;
    if (dlg.DoModal() != IDOK)
        return;
    m_bCascade = dlg.m_bCascade;
    m_nCascadeAddr = dlg.m_nCascadeAddr;
    m_nCascadePort = dlg.m_nCascadePort;
}

BOOL CNewDevWizCommConnPg::IsChainComplete() const
{
    const CCommConnection* pFirst = GetFirstHop();
    if (pFirst == nullptr)
        return FALSE;
    if (IsThroughLogger(pFirst->GetType()) && m_CommOption.GetConnectionCount() != 2)
        return FALSE;
    const auto inRoute = [](int nAddr) { return nAddr >= 0 && nAddr <= MaxRouteAddr; };
    return inRoute(m_nLoggerAddr) && inRoute(m_nCascadeAddr) ? TRUE : FALSE;
}

BOOL CNewDevWizCommConnPg::OnKillActive()
{
    if (GetWizSheet() == nullptr)
        return CNewDevWizBasePg::OnKillActive();
    return ApplyKind() && IsChainComplete() ? TRUE : FALSE;
}

LRESULT CNewDevWizCommConnPg::OnWizardNext()
{
    CNewDevWizSheet* pSheet = GetWizSheet();
    if (pSheet == nullptr || GetFirstHop() == nullptr || !UpdateData(TRUE))
        return -1;
    if (!GetFirstHop()->IsTcp())
        return CNewDevWizBasePg::OnWizardNext();
    CString address = m_strNumber;
    if (address.Trim().IsEmpty()) {
        AfxMessageBox(kInvalidAddress);
        return -1;
    }
    // A TCP link has no serial port to set.
    return pSheet->GetNextPage(CNewDevWizCommPortPg::IDD);
}

CString CNewDevWizCommConnPg::GetConnectionText() const
{
    const CCommConnection* pFirst = GetFirstHop();
    return pFirst != nullptr ? pFirst->GetTypeName() : CString();
}
