#include "setup/CSelMAWSParmDlg.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/DDX.h"
#include "setup/ParmUnitButtons.h"

IMPLEMENT_DYNAMIC(CSelMAWSParmDlg, CBaseDlg)

BEGIN_MESSAGE_MAP(CSelMAWSParmDlg, CBaseDlg)
    ON_BN_CLICKED(CSelMAWSParmDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CSelMAWSParmDlg::IDC_CANCEL, OnCancelButton)
    ON_NOTIFY(TVN_SELCHANGED, CSelMAWSParmDlg::IDC_TREE, OnTreeSelChanged)
END_MESSAGE_MAP()

CSelMAWSParmDlg::CSelMAWSParmDlg(CWnd* pParent) : CBaseDlg(IDD, pParent) {}

void CSelMAWSParmDlg::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE, m_strDevice);
    DDX_Radio(pDX, kParmUnitButtonIDs[0], m_nUnit);
}

BOOL CSelMAWSParmDlg::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    m_tree.m_bCheckBox = TRUE;
    m_tree.Create(IDC_TREE, this);
    m_tree.LoadNIDList(m_strTitle, m_NIDs);
    const HTREEITEM hRoot = m_tree.GetRootItem();
    m_tree.Expand(hRoot, TVE_EXPAND);
    int i = 0;
    for (HTREEITEM hChild = m_tree.GetChildItem(hRoot); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild))
        m_tree.SetItemCheck(hChild, i < m_Flags.GetSize() && m_Flags.GetAt(i++) != 0);
    if (const HTREEITEM hFirst = m_tree.GetChildItem(hRoot))
        m_tree.SelectItem(hFirst);
    if (m_NIDs.GetSize() > 0)
        m_nUnit = static_cast<int>(m_NIDs.GetAt(0) & 0xFFFF);
    UpdateData(FALSE);
    OnTreeClick();
    return TRUE;
}

int CSelMAWSParmDlg::ParmIndexOf(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return -1;
    const DWORD dwData = static_cast<DWORD>(m_tree.GetItemData(hItem));
    if (dwData == CParmTreeCtrl::kNoData || static_cast<int>(dwData) >= m_NIDs.GetSize())
        return -1;
    return static_cast<int>(dwData);
}

void CSelMAWSParmDlg::OnTreeClick()
{
    UpdateData(TRUE);
    if (const int nShown = ParmIndexOf(m_hShownItem); nShown >= 0 && m_nUnit >= 0)
        m_NIDs.SetAt(nShown, (m_NIDs.GetAt(nShown) & 0xFFFF0000) | static_cast<DWORD>(m_nUnit));
    const HTREEITEM hSelected = m_tree.GetSelectedItem();
    const int nIndex = ParmIndexOf(hSelected);
    if (hSelected == m_hShownItem || nIndex < 0)
        return;
    m_hShownItem = hSelected;
    const DWORD dwNID = m_NIDs.GetAt(nIndex);
    ShowParmUnitButtons(*this, static_cast<WORD>(dwNID >> 16), GetParmDB().GetNIDUnitCount(dwNID));
    m_nUnit = static_cast<int>(dwNID & 0xFFFF);
    UpdateData(FALSE);
}

void CSelMAWSParmDlg::OnTreeSelChanged(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    OnTreeClick();
}

void CSelMAWSParmDlg::OnOKButton()
{
    OnTreeClick();
    m_Flags.SetSize(m_NIDs.GetSize());
    int i = 0;
    for (HTREEITEM hRoot = m_tree.GetRootItem(); hRoot != nullptr; hRoot = m_tree.GetNextSiblingItem(hRoot))
        for (HTREEITEM hChild = m_tree.GetChildItem(hRoot); hChild != nullptr && i < m_Flags.GetSize();
             hChild = m_tree.GetNextSiblingItem(hChild))
            m_Flags.SetAt(i++, m_tree.IsItemChecked(hChild) ? 1 : 0);
    EndOK();
}

void CSelMAWSParmDlg::OnCancelButton()
{
    EndCancel();
}
