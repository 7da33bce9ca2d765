#include "setup/device/CDevAlarmPage.h"

#include "alarms/ui/CAlarmActDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CKiv2_DevSetupSht.h"

IMPLEMENT_DYNAMIC(CDevAlarmPage, CPropertyPage)
IMPLEMENT_DYNAMIC(CKiv2_DevSetupQuorixAlarmPg, CDevAlarmPage)

BEGIN_MESSAGE_MAP(CDevAlarmPage, CPropertyPage)
    ON_NOTIFY(TVN_SELCHANGING, CDevAlarmPage::IDC_TREE, OnSelchangingTree)
    ON_NOTIFY(TVN_SELCHANGED, CDevAlarmPage::IDC_TREE, OnSelchangedTree)
    ON_BN_CLICKED(CDevAlarmPage::IDC_HIGH_ENABLE, OnEnableHigh)
    ON_BN_CLICKED(CDevAlarmPage::IDC_LOW_ENABLE, OnEnableLow)
    ON_BN_CLICKED(CDevAlarmPage::IDC_HIGH_ACTION1, OnHighAction1)
    ON_BN_CLICKED(CDevAlarmPage::IDC_HIGH_ACTION2, OnHighAction2)
    ON_BN_CLICKED(CDevAlarmPage::IDC_LOW_ACTION1, OnLowAction1)
    ON_BN_CLICKED(CDevAlarmPage::IDC_LOW_ACTION2, OnLowAction2)
END_MESSAGE_MAP()

namespace {

constexpr DWORD_PTR kAlarmPgRootData = static_cast<DWORD_PTR>(-1);

CString AlarmPgActionLabel(const CAlarmObj& alarm, int nAction)
{
    const CAlarmAct* pAct = alarm.GetAction(nAction);
    return pAct != nullptr ? pAct->Describe() : CString();
}

BOOL AlarmPgHasAction(const CString& label)
{
    return !label.IsEmpty() && label != "None";
}

} // namespace

CDevAlarmPage::CDevAlarmPage(CBaseDataSrc* pDataSrc) : CDevAlarmPage(IDD, pDataSrc, FALSE) {}

CDevAlarmPage::CDevAlarmPage(UINT nIDTemplate, CBaseDataSrc* pDataSrc, BOOL bFlatTree)
    : CPropertyPage(nIDTemplate), m_pDataSrc(pDataSrc), m_bFlatTree(bFlatTree)
{
}

CDevAlarmPage::~CDevAlarmPage() = default;

void CDevAlarmPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_Tree);
    DDX_Text(pDX, IDC_HIGH_SET, m_dHighSet);
    DDX_Text(pDX, IDC_HIGH_RESET, m_dHighReset);
    DDX_Text(pDX, IDC_LOW_SET, m_dLowSet);
    DDX_Text(pDX, IDC_LOW_RESET, m_dLowReset);
    DDX_Text(pDX, IDC_HIGH_ACTION1_LABEL, m_strHighAction1);
    DDX_Text(pDX, IDC_LOW_ACTION1_LABEL, m_strLowAction1);
    DDX_Check(pDX, IDC_HIGH_ENABLE, m_bHighEnable);
    DDX_Check(pDX, IDC_LOW_ENABLE, m_bLowEnable);
    DDX_Text(pDX, IDC_HIGH_ACTION2_LABEL, m_strHighAction2);
    DDX_Text(pDX, IDC_LOW_ACTION2_LABEL, m_strLowAction2);
}

BOOL CDevAlarmPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    BuildWorkingSet();
    FillTree();
    UpdateData(FALSE);
    EnableHighControls();
    EnableLowControls();
    if (m_bFlatTree) {
        // No item is chosen yet: the fields wait for one.
        EnableAlarmControls(TRUE);
        return TRUE;
    }
    HTREEITEM hRoot = m_Tree.GetRootItem();
    if (hRoot != nullptr) {
        m_Tree.Expand(hRoot, TVE_EXPAND);
        if (HTREEITEM hFirst = m_Tree.GetChildItem(hRoot))
            m_Tree.SelectItem(hFirst);
        else
            EnableAlarmControls(FALSE);
    }
    return TRUE;
}

void CDevAlarmPage::BuildWorkingSet()
{
    if (m_pDataSrc != nullptr)
        m_pSet = CDevAlarmSet::FromDataSrc(*m_pDataSrc);
}

void CDevAlarmPage::FillTree()
{
    if (!m_pSet)
        return;
    HTREEITEM hParent = TVI_ROOT;
    if (!m_bFlatTree) {
        hParent = m_Tree.InsertItem(m_pSet->m_strName);
        if (hParent == nullptr || !m_Tree.SetItemData(hParent, kAlarmPgRootData))
            return;
    }
    for (int i = 0; i < m_pSet->GetCount(); ++i) {
        HTREEITEM hItem = m_Tree.InsertItem(m_pSet->m_Labels.GetAt(i), hParent);
        if (hItem == nullptr || !m_Tree.SetItemData(hItem, static_cast<DWORD_PTR>(i)))
            return;
    }
}

BOOL CDevAlarmPage::IsParmItem(HTREEITEM hItem) const
{
    return hItem != nullptr && (m_bFlatTree || m_Tree.GetParentItem(hItem) != nullptr);
}

int CDevAlarmPage::ParmIndexOf(HTREEITEM hItem) const
{
    return IsParmItem(hItem) ? static_cast<int>(m_Tree.GetItemData(hItem)) : -1;
}

BOOL CDevAlarmPage::ValidateAlarms()
{
    if (m_bLowEnable) {
        if (!(m_dLowReset > m_dLowSet)) {
            AfxMessageBox(IDS_LOW_SET_POINT);
            return FALSE;
        }
        if (!AlarmPgHasAction(m_strLowAction1)) {
            AfxMessageBox(kMissingLowAction);
            return FALSE;
        }
    }
    if (m_bHighEnable) {
        if (!(m_dHighReset < m_dHighSet)) {
            AfxMessageBox(IDS_HIGH_SET_POINT);
            return FALSE;
        }
        if (!AlarmPgHasAction(m_strHighAction1)) {
            AfxMessageBox(kMissingHighAction);
            return FALSE;
        }
    }
    return TRUE;
}

void CDevAlarmPage::StoreShown(int nParm)
{
    CAlarmObj* pHigh = m_pSet ? m_pSet->GetHigh(nParm) : nullptr;
    CAlarmObj* pLow = m_pSet ? m_pSet->GetLow(nParm) : nullptr;
    if (pHigh == nullptr || pLow == nullptr)
        return;
    // A disabled alarm keeps its stored points.
    pHigh->SetEnabled(m_bHighEnable);
    if (m_bHighEnable) {
        pHigh->GetCond().SetSetValue1(m_dHighSet);
        pHigh->GetCond().SetResetValue(m_dHighReset);
    }
    pLow->SetEnabled(m_bLowEnable);
    if (m_bLowEnable) {
        pLow->GetCond().SetSetValue1(m_dLowSet);
        pLow->GetCond().SetResetValue(m_dLowReset);
    }
}

void CDevAlarmPage::LoadShown(int nParm)
{
    const CAlarmObj* pHigh = m_pSet ? m_pSet->GetHigh(nParm) : nullptr;
    const CAlarmObj* pLow = m_pSet ? m_pSet->GetLow(nParm) : nullptr;
    if (pHigh == nullptr || pLow == nullptr)
        return;
    m_bHighEnable = pHigh->IsEnabled() ? 1 : 0;
    m_dHighSet = pHigh->GetCond().GetSetValue1();
    m_dHighReset = pHigh->GetCond().GetResetValue();
    m_strHighAction1 = AlarmPgActionLabel(*pHigh, 0);
    m_strHighAction2 = AlarmPgActionLabel(*pHigh, 1);
    m_bLowEnable = pLow->IsEnabled() ? 1 : 0;
    m_dLowSet = pLow->GetCond().GetSetValue1();
    m_dLowReset = pLow->GetCond().GetResetValue();
    m_strLowAction1 = AlarmPgActionLabel(*pLow, 0);
    m_strLowAction2 = AlarmPgActionLabel(*pLow, 1);
}

void CDevAlarmPage::OnSelchangingTree(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pTree = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    if (!UpdateData(TRUE)) {
        *pResult = 1;
        return;
    }
    HTREEITEM hOld = pTree->itemOld.hItem;
    if (IsParmItem(hOld) && (!ValidateAlarms() || !m_pSet || ParmIndexOf(hOld) >= m_pSet->GetCount()))
        *pResult = 1;
}

void CDevAlarmPage::OnSelchangedTree(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pTree = reinterpret_cast<const NMTREEVIEW*>(pNMHDR);
    UpdateData(TRUE);
    HTREEITEM hOld = pTree->itemOld.hItem;
    HTREEITEM hNew = pTree->itemNew.hItem;
    if (IsParmItem(hOld) && ValidateAlarms())
        StoreShown(ParmIndexOf(hOld));
    if (IsParmItem(hNew))
        LoadShown(ParmIndexOf(hNew));
    UpdateData(FALSE);
    if (IsParmItem(hNew)) {
        EnableAlarmControls(TRUE);
        EnableHighControls();
        EnableLowControls();
    } else {
        EnableAlarmControls(FALSE);
    }
}

void CDevAlarmPage::EnableList(std::initializer_list<int> ids, BOOL bEnable)
{
    for (int nID : ids)
        if (CWnd* pItem = GetDlgItem(nID))
            pItem->EnableWindow(bEnable);
}

void CDevAlarmPage::EnableHighControls()
{
    UpdateData(TRUE);
    EnableList({IDC_HIGH_SET, IDC_HIGH_RESET, IDC_HIGH_ACTION1, IDC_HIGH_ACTION2}, m_bHighEnable);
}

void CDevAlarmPage::EnableLowControls()
{
    UpdateData(TRUE);
    EnableList({IDC_LOW_SET, IDC_LOW_RESET, IDC_LOW_ACTION1, IDC_LOW_ACTION2}, m_bLowEnable);
}

void CDevAlarmPage::EnableAlarmControls(BOOL bEnable)
{
    EnableList({IDC_HIGH_SET, IDC_HIGH_RESET, IDC_HIGH_ACTION1, IDC_HIGH_ACTION2, IDC_LOW_SET, IDC_LOW_RESET,
                IDC_LOW_ACTION1, IDC_LOW_ACTION2, IDC_HIGH_ENABLE, IDC_LOW_ENABLE},
               bEnable);
}

void CDevAlarmPage::OnEnableHigh()
{
    EnableHighControls();
}

void CDevAlarmPage::OnEnableLow()
{
    EnableLowControls();
}

BOOL CDevAlarmPage::FindDocument(CQuorixDoc*& pDoc) const
{
    const auto* pSheet = DYNAMIC_DOWNCAST(CDevPropSheet, GetSheet());
    if (pSheet == nullptr)
        return FALSE;
    pDoc = pSheet->GetDocument();
    return TRUE;
}

void CDevAlarmPage::EditAction(BOOL bHigh, int nAction)
{
    UpdateData(TRUE);
    const int nParm = ParmIndexOf(m_Tree.GetSelectedItem());
    CQuorixDoc* pDoc = nullptr;
    CAlarmObj* pAlarm = nullptr;
    if (m_pSet)
        pAlarm = bHigh ? m_pSet->GetHigh(nParm) : m_pSet->GetLow(nParm);
    if (pAlarm == nullptr || !FindDocument(pDoc))
        return;
    CAlarmAct* pEdited = pAlarm->GetAction(nAction);
    const CAlarmAct* pOther = pAlarm->GetAction(1 - nAction);
    if (pEdited == nullptr)
        return;
    CAlarmActDlg dialog(pDoc, nullptr);
    dialog.m_Act.Copy(*pEdited);
    if (dialog.DoModal() == IDOK) {
        const int nType = dialog.m_Act.GetType();
        if (pOther != nullptr && nType != 0 && pOther->GetType() == nType) {
            AfxMessageBox(kDuplicateAction, MB_OK);
        } else {
            pEdited->Copy(dialog.m_Act);
            CString& label = bHigh ? (nAction == 0 ? m_strHighAction1 : m_strHighAction2)
                                   : (nAction == 0 ? m_strLowAction1 : m_strLowAction2);
            label = pEdited->Describe();
        }
    }
    UpdateData(FALSE);
}

void CDevAlarmPage::EditHighAction(int nAction)
{
    EditAction(TRUE, nAction);
}

void CDevAlarmPage::EditLowAction(int nAction)
{
    EditAction(FALSE, nAction);
}

void CDevAlarmPage::OnHighAction1()
{
    EditHighAction(0);
}

void CDevAlarmPage::OnHighAction2()
{
    EditHighAction(1);
}

void CDevAlarmPage::OnLowAction1()
{
    EditLowAction(0);
}

void CDevAlarmPage::OnLowAction2()
{
    EditLowAction(1);
}

BOOL CDevAlarmPage::StoreSelected()
{
    if (!UpdateData(TRUE))
        return FALSE;
    HTREEITEM hItem = m_Tree.GetSelectedItem();
    if (!IsParmItem(hItem))
        return TRUE;
    if (!ValidateAlarms() || !m_pSet || ParmIndexOf(hItem) >= m_pSet->GetCount())
        return FALSE;
    StoreShown(ParmIndexOf(hItem));
    return TRUE;
}

BOOL CDevAlarmPage::OnKillActive()
{
    if (!CPropertyPage::OnKillActive())
        return FALSE;
    return StoreSelected();
}

BOOL CDevAlarmPage::OnApply()
{
    if (!CPropertyPage::OnApply() || !StoreSelected())
        return FALSE;
    if (m_pSet && m_pDataSrc != nullptr)
        m_pSet->StoreInto(*m_pDataSrc);
    return TRUE;
}

CKiv2_DevSetupQuorixAlarmPg::CKiv2_DevSetupQuorixAlarmPg(CBaseDataSrc* pDataSrc) : CDevAlarmPage(IDD, pDataSrc, TRUE) {}

BOOL CKiv2_DevSetupQuorixAlarmPg::FindDocument(CQuorixDoc*& pDoc) const
{
    const auto* pSheet = DYNAMIC_DOWNCAST(CKiv2_DevSetupSht, GetSheet());
    if (pSheet == nullptr)
        return FALSE;
    pDoc = pSheet->GetDocument();
    return TRUE;
}
