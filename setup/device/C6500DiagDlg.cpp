#include "setup/device/C6500DiagDlg.h"

#include "drivers/base/sampledb/CParmData.h"
#include "model/CParmDB.h"
#include "model/CParmNID.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/ui/CCommSetupDlg.h"

#include <cstdlib>

IMPLEMENT_DYNAMIC(C6500DiagDlg, CDialog)

BEGIN_MESSAGE_MAP(C6500DiagDlg, CDialog)
    ON_EN_CHANGE(C6500DiagDlg::IDC_BASE_ADDRESS, OnAddressChange)
    ON_EN_CHANGE(C6500DiagDlg::IDC_SONDE_ADDRESS, OnAddressChange)
    ON_BN_CLICKED(C6500DiagDlg::IDC_SET_PARM, OnSetParm)
    ON_BN_CLICKED(C6500DiagDlg::IDC_SINGLE, OnSingle)
    ON_BN_CLICKED(C6500DiagDlg::IDC_AUTO, OnAuto)
    ON_BN_CLICKED(C6500DiagDlg::IDC_PORT_SETTING, OnPortSetting)
    ON_BN_CLICKED(C6500DiagDlg::IDC_CLOSE, OnClose)
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// Every NID of the parameter library, groups in order, then units.
void Collect6500LibraryNIDs(CDWordArray& nids)
{
    const CParmDB& db = GetParmDB();
    CWordArray groups;
    db.GetGroupIDList(groups);
    for (int i = 0; i < groups.GetSize(); ++i) {
        const int nGroup = groups.GetAt(i);
        const int nUnits = db.GetGroupItemCount(nGroup);
        for (int nUnit = 0; nUnit < nUnits; ++nUnit)
            nids.Add(MakeParmNID(nGroup, nUnit));
    }
}

// The byte an address edit holds, or FALSE while it holds none.
BOOL Read6500AddressText(const CString& text, BYTE& value)
{
    char* pEnd = nullptr;
    const long nValue = std::strtol(text.GetString(), &pEnd, 10);
    if (text.IsEmpty() || *pEnd != '\0' || nValue < 0 || nValue > 255)
        return FALSE;
    value = static_cast<BYTE>(nValue);
    return TRUE;
}

} // namespace

C6500DiagDlg::C6500DiagDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
    m_bBusy = 0;
}

C6500DiagDlg::~C6500DiagDlg() = default;

void C6500DiagDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kRows; ++i) {
        DDX_Control(pDX, kComboIDs[i], m_Combos[static_cast<size_t>(i)]);
        DDX_Text(pDX, kValueIDs[i], m_strValues[static_cast<size_t>(i)]);
    }
    DDX_Text(pDX, IDC_PORT, m_strPort);
    DDX_Text(pDX, IDC_BASE_ADDRESS, m_nBaseAddress);
    DDX_Text(pDX, IDC_SONDE_ADDRESS, m_nSondeAddress);
}

BOOL C6500DiagDlg::OnInitDialog()
{
    m_bBusy = 1;
    CDialog::OnInitDialog();
    m_NIDs.RemoveAll();
    Collect6500LibraryNIDs(m_NIDs);
    m_NIDs.InsertAt(0, static_cast<DWORD>(0));
    FillCombos();
    CCommPortInfo portInfo;
    portInfo.SetDefaultsDiag(0);
    m_ParmSrc.CopyPortInfo(portInfo);
    m_strPort = portInfo.GetDescription();
    UpdateData(FALSE);
    ApplyAddresses();
    SetTimer(kTimerID, kTimerMs);
    m_bBusy = 0;
    return TRUE;
}

BOOL C6500DiagDlg::DestroyWindow()
{
    KillTimer(kTimerID);
    return CDialog::DestroyWindow();
}

void C6500DiagDlg::FillCombos()
{
    const CParmDB& db = GetParmDB();
    for (CComboBox& combo : m_Combos) {
        combo.ResetContent();
        for (int i = 0; i < m_NIDs.GetSize(); ++i) {
            const DWORD dwNID = m_NIDs.GetAt(i);
            const int nItem = combo.AddString(dwNID == 0 ? CString() : db.GetNIDLabel(dwNID));
            if (nItem >= 0)
                combo.SetItemData(nItem, dwNID);
        }
        for (int nItem = 0; nItem < combo.GetCount(); ++nItem)
            if (combo.GetItemData(nItem) == 0)
                combo.SetCurSel(nItem);
    }
}

void C6500DiagDlg::ApplyAddresses()
{
    CString text;
    if (GetDlgItem(IDC_BASE_ADDRESS) != nullptr) {
        GetDlgItemText(IDC_BASE_ADDRESS, text);
        Read6500AddressText(text, m_nBaseAddress);
        GetDlgItemText(IDC_SONDE_ADDRESS, text);
        Read6500AddressText(text, m_nSondeAddress);
    }
    m_ParmSrc.SetDeviceAddress(static_cast<DWORD>(m_nBaseAddress) + m_nSondeAddress);
    m_ParmSrc.initializeIODevice();
}

void C6500DiagDlg::OnAddressChange()
{
    ApplyAddresses();
}

void C6500DiagDlg::OnSetParm()
{
    if (!UpdateData(TRUE))
        return;
    ApplyAddresses();
    CDWordArray nids;
    for (CComboBox& combo : m_Combos) {
        const int nSel = combo.GetCurSel();
        if (nSel < 0)
            return;
        const DWORD_PTR data = combo.GetItemData(nSel);
        if (static_cast<DWORD>(data) == 0xFFFFFFFF)
            return;
        if (data == 0)
            break;
        nids.Add(static_cast<DWORD>(data));
    }
    if (nids.GetSize() == 0 || !m_ParmSrc.buildDeviceParmList(nids, kRingSize)) {
        AfxMessageBox(kListFailed);
        return;
    }
    m_bListSet = 1;
}

void C6500DiagDlg::Update()
{
    if (!UpdateData(TRUE))
        return;
    ApplyAddresses();
    CTime now = CTime::GetCurrentTime();
    if (!m_ParmSrc.rdDeviceParmLogData(&now, kReadInterval, 0, nullptr))
        AfxMessageBox(kUpdateFailed);
    const int nParms = m_ParmSrc.GetParmDataCount();
    for (int i = 0; i < kRows; ++i) {
        CString& value = m_strValues[static_cast<size_t>(i)];
        value.Empty();
        if (i < nParms)
            value.Format("%g", m_ParmSrc.GetParmData(i)->GetSample(-1).GetValue());
    }
    UpdateData(FALSE);
}

void C6500DiagDlg::OnSingle()
{
    if (!m_bListSet) {
        AfxMessageBox(kNoList);
        return;
    }
    m_bBusy = 1;
    Update();
    m_bBusy = 0;
}

void C6500DiagDlg::EnableControls(BOOL bEnable)
{
    const int others[] = {IDC_BASE_ADDRESS, IDC_SONDE_ADDRESS, IDC_SET_PARM, IDC_SINGLE, IDC_PORT_SETTING};
    for (int nID : others)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
    for (CComboBox& combo : m_Combos)
        combo.EnableWindow(bEnable);
}

void C6500DiagDlg::OnAuto()
{
    if (!m_bListSet) {
        AfxMessageBox(kNoList);
        return;
    }
    m_bAuto = m_bAuto ? 0 : 1;
    SetDlgItemText(IDC_AUTO, m_bAuto ? "Auto OFF" : "Auto ON");
    EnableControls(m_bAuto ? FALSE : TRUE);
    UpdateData(FALSE);
}

void C6500DiagDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (!m_bAuto || m_bClosing)
        return;
    if (nIDEvent == kTimerID && !m_bBusy) {
        m_bBusy = 1;
        Update();
        m_bBusy = 0;
    }
    CDialog::OnTimer(nIDEvent);
}

void C6500DiagDlg::OnPortSetting()
{
    if (!UpdateData(TRUE))
        return;
    CCommSetupDlg dlg(this);
    dlg.m_PortInfo.Copy(m_ParmSrc.GetPortInfo());
    if (dlg.DoModal() == IDOK) {
        m_ParmSrc.CopyPortInfo(dlg.m_PortInfo);
        m_ParmSrc.initializeIODevice();
        m_strPort = m_ParmSrc.GetPortInfo().GetDescription();
    }
    UpdateData(FALSE);
}

void C6500DiagDlg::OnClose()
{
    m_bClosing = 1;
    if (!m_bBusy)
        EndDialog(IDOK);
}
