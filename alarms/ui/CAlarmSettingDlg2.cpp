#include "alarms/ui/CAlarmSettingDlg2.h"

#include "alarms/ui/CAlarmActDlg.h"
#include "platform/ui/DDX.h"

namespace {

// Each group's enable box and the controls it enables.
struct PanelGroup {
    int nEnableID;
    int nControlIDs[3];
};

constexpr PanelGroup kPanelGroups[] = {
    {CAlarmSettingDlg2::IDC_HIGH_ENABLE,
     {CAlarmSettingDlg2::IDC_HIGH_SET, CAlarmSettingDlg2::IDC_HIGH_RESET, CAlarmSettingDlg2::IDC_HIGH_EDIT_ACTION}},
    {CAlarmSettingDlg2::IDC_LOW_ENABLE,
     {CAlarmSettingDlg2::IDC_LOW_SET, CAlarmSettingDlg2::IDC_LOW_RESET, CAlarmSettingDlg2::IDC_LOW_EDIT_ACTION}},
};

} // namespace

IMPLEMENT_DYNAMIC(CAlarmSettingDlg2, CBaseDlg)

BEGIN_MESSAGE_MAP(CAlarmSettingDlg2, CBaseDlg)
    ON_NOTIFY(TVN_SELCHANGED, CAlarmSettingDlg2::IDC_TREE, OnTreeSelChanged)
    ON_BN_CLICKED(CAlarmSettingDlg2::IDC_HIGH_ENABLE, OnEnableClicked)
    ON_BN_CLICKED(CAlarmSettingDlg2::IDC_LOW_ENABLE, OnEnableClicked)
    ON_BN_CLICKED(CAlarmSettingDlg2::IDC_HIGH_EDIT_ACTION, OnEditHighAction)
    ON_BN_CLICKED(CAlarmSettingDlg2::IDC_LOW_EDIT_ACTION, OnEditLowAction)
    ON_BN_CLICKED(IDC_GUARDED_OK, OnGuardedOK)
    ON_BN_CLICKED(IDC_GUARDED_CANCEL, OnGuardedCancel)
END_MESSAGE_MAP()

CAlarmSettingDlg2::CAlarmSettingDlg2(CWnd* pParent) : CBaseDlg(IDD, pParent) {}

void CAlarmSettingDlg2::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_HIGH_ENABLE, m_bHighEnable);
    DDX_Check(pDX, IDC_LOW_ENABLE, m_bLowEnable);
    DDX_Text(pDX, IDC_HIGH_SET, m_dHighSet);
    DDX_Text(pDX, IDC_HIGH_RESET, m_dHighReset);
    DDX_Text(pDX, IDC_LOW_SET, m_dLowSet);
    DDX_Text(pDX, IDC_LOW_RESET, m_dLowReset);
    DDX_Text(pDX, IDC_HIGH_ACTION, m_strHighAction);
    DDX_Text(pDX, IDC_LOW_ACTION, m_strLowAction);
}

BOOL CAlarmSettingDlg2::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_TREE, this);
    HTREEITEM hFirstDevice = nullptr;
    for (int s = 0; s < m_Groups.GetSize(); ++s) {
        const CParmAlarmSet* pSet = m_Groups[s];
        HTREEITEM hDevice = m_tree.InsertItem(pSet->m_strName);
        m_tree.SetItemData(hDevice, static_cast<DWORD_PTR>(-1));
        for (int p = 0; p < pSet->m_ParmNames.GetSize(); ++p) {
            HTREEITEM hParm = m_tree.InsertItem(pSet->m_ParmNames.GetAt(p), hDevice);
            m_tree.SetItemData(hParm, static_cast<DWORD_PTR>((s << 16) | (p & 0xFFFF)));
        }
        if (hFirstDevice == nullptr)
            hFirstDevice = hDevice;
    }
    ApplyPanelEnabling();
    if (hFirstDevice != nullptr) {
        m_tree.Expand(hFirstDevice, TVE_EXPAND);
        if (HTREEITEM hFirstParm = m_tree.GetChildItem(hFirstDevice)) {
            m_tree.SelectItem(hFirstParm);
            return TRUE;
        }
    }
    // Without a parameter item nothing is selected: the focus starts on
    // the panel, so that the tree does not make its first item current.
    GetDlgItem(IDC_HIGH_ENABLE)->SetFocus();
    return FALSE;
}

int CAlarmSettingDlg2::GetSelParmItem() const
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    return hItem != nullptr ? static_cast<int>(m_tree.GetItemData(hItem)) : -1;
}

void CAlarmSettingDlg2::ApplyPanelEnabling()
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    // A device item turns the whole panel off, its enable boxes included.
    const BOOL bDeviceItem = hItem != nullptr && GetSelParmItem() == -1;
    for (const PanelGroup& group : kPanelGroups) {
        GetDlgItem(group.nEnableID)->EnableWindow(!bDeviceItem);
        const BOOL bOn = !bDeviceItem && IsDlgButtonChecked(group.nEnableID) == BST_CHECKED;
        for (int nID : group.nControlIDs)
            GetDlgItem(nID)->EnableWindow(bOn);
    }
}

void CAlarmSettingDlg2::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    ApplyPanelEnabling();
}

void CAlarmSettingDlg2::OnEnableClicked()
{
    ApplyPanelEnabling();
}

void CAlarmSettingDlg2::EditAction(const COwnedPtrArray<CAlarmObj> CParmAlarmSet::*pList, int nTextID)
{
    const int nItem = GetSelParmItem();
    if (nItem == -1)
        return;
    const CParmAlarmSet* pSet = m_Groups[nItem >> 16];
    const int nParm = nItem & 0xFFFF;
    const COwnedPtrArray<CAlarmObj>& alarms = pSet->*pList;
    CAlarmObj* pAlarm = nParm < alarms.GetSize() ? alarms[nParm] : nullptr;
    CAlarmAct* pAction = pAlarm != nullptr ? pAlarm->GetAction(0) : nullptr;
    if (pAction == nullptr)
        return;
    CAlarmActDlg dlg(nullptr, this);
    dlg.m_Act.Copy(*pAction);
    if (dlg.DoModal() == IDOK)
        SetDlgItemText(nTextID, dlg.m_Act.Describe());
}

void CAlarmSettingDlg2::OnEditHighAction()
{
    EditAction(&CParmAlarmSet::m_HighAlarms, IDC_HIGH_ACTION);
}

void CAlarmSettingDlg2::OnEditLowAction()
{
    EditAction(&CParmAlarmSet::m_LowAlarms, IDC_LOW_ACTION);
}

void CAlarmSettingDlg2::OnGuardedOK()
{
    EndOK();
}

void CAlarmSettingDlg2::OnGuardedCancel()
{
    EndCancel();
}
