#include "alarms/ui/CParmRuleSetupDlg.h"

#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CParmRuleSetupDlg, CDialog)

BEGIN_MESSAGE_MAP(CParmRuleSetupDlg, CDialog)
    ON_NOTIFY(TVN_SELCHANGING, CParmRuleSetupDlg::IDC_PARM_TREE, OnTreeSelChanging)
    ON_NOTIFY(TVN_SELCHANGED, CParmRuleSetupDlg::IDC_PARM_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CParmRuleSetupDlg::CParmRuleSetupDlg(UINT nIDTemplate, int nListID, CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc,
                                     CWnd* pParent)
    : CDialog(nIDTemplate, pParent), m_pDataSrc(pDataSrc), m_pDoc(pDoc), m_nListID(nListID)
{
}

int CParmRuleSetupDlg::GetParmCount() const
{
    return m_pDataSrc != nullptr ? m_pDataSrc->GetParmObjCount() : 0;
}

BOOL CParmRuleSetupDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_tree.SubclassDlgItem(IDC_PARM_TREE, this);
    m_list.SubclassDlgItem(m_nListID, this);
    for (int i = 0; i < GetParmCount(); ++i) {
        const CParmObj* pParm = m_pDataSrc->GetParmObj(i);
        HTREEITEM hItem = m_tree.InsertItem(pParm != nullptr ? pParm->GetNameUnit() : CString());
        m_tree.SetItemData(hItem, static_cast<DWORD_PTR>(i));
    }
    if (HTREEITEM hFirst = m_tree.GetRootItem())
        m_tree.SelectItem(hFirst);
    RefillList();
    return TRUE;
}

BOOL CParmRuleSetupDlg::IsValidParm(int nParm) const
{
    return nParm >= 0 && nParm < GetParmCount();
}

int CParmRuleSetupDlg::GetSelParm() const
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    if (hItem == nullptr)
        return -1;
    const int nParm = static_cast<int>(m_tree.GetItemData(hItem));
    return IsValidParm(nParm) ? nParm : -1;
}

void CParmRuleSetupDlg::OnTreeSelChanging(NMHDR*, LRESULT* pResult)
{
    HTREEITEM hItem = m_tree.GetSelectedItem();
    *pResult = hItem == nullptr || IsValidParm(static_cast<int>(m_tree.GetItemData(hItem))) ? 0 : 1;
}

void CParmRuleSetupDlg::OnTreeSelChanged(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    RefillList();
}

void CParmRuleSetupDlg::RefillList()
{
    m_list.ResetContent();
    const int nParm = GetSelParm();
    if (nParm >= 0)
        FillList(nParm);
    UpdateButtons();
}

void CParmRuleSetupDlg::EnableButtons(std::initializer_list<int> parmButtons, std::initializer_list<int> lineButtons)
{
    const BOOL bParm = GetSelParm() >= 0;
    const BOOL bLine = bParm && m_list.GetCurSel() != LB_ERR;
    for (int nID : parmButtons)
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bParm);
    for (int nID : lineButtons)
        if (CWnd* pButton = GetDlgItem(nID))
            pButton->EnableWindow(bLine);
}
