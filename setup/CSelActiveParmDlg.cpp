#include "setup/CSelActiveParmDlg.h"

#include "datasrc/CParmObj.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CTreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(CSelActiveParmDlg, CBaseDlg)

BEGIN_MESSAGE_MAP(CSelActiveParmDlg, CBaseDlg)
    ON_BN_CLICKED(CSelActiveParmDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CSelActiveParmDlg::IDC_CANCEL, OnCancelButton)
    ON_NOTIFY(NM_DBLCLK, CSelActiveParmDlg::IDC_TREE, OnTreeDblClk)
END_MESSAGE_MAP()

CSelActiveParmDlg::CSelActiveParmDlg(std::span<CParmObj* const> parms, CWnd* pParent)
    : CBaseDlg(IDD, pParent), m_parms(parms)
{
}

CTreeCtrl& CSelActiveParmDlg::Tree() const
{
    return *static_cast<CTreeCtrl*>(GetDlgItem(IDC_TREE));
}

BOOL CSelActiveParmDlg::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    FillTree();
    return TRUE;
}

void CSelActiveParmDlg::FillTree()
{
    CTreeCtrl& tree = Tree();
    struct Root {
        const CBaseDataSrc* pDataSrc;
        HTREEITEM hItem;
    };
    std::vector<Root> roots;
    for (size_t i = 0; i < m_parms.size(); ++i) {
        const CParmObj* pParm = m_parms[i];
        auto it = std::find_if(roots.begin(), roots.end(),
                               [pParm](const Root& root) { return root.pDataSrc == pParm->GetOwner(); });
        if (it == roots.end()) {
            const HTREEITEM hRoot = tree.InsertItem(pParm->GetDataSrcNameWithID());
            tree.SetItemData(hRoot, kDeviceItem);
            roots.push_back({pParm->GetOwner(), hRoot});
            it = roots.end() - 1;
        }
        const HTREEITEM hParm = tree.InsertItem(pParm->GetNameUnit(), it->hItem);
        tree.SetItemData(hParm, i);
    }
    if (!roots.empty())
        tree.Expand(roots.front().hItem, TVE_EXPAND);
}

void CSelActiveParmDlg::OnOKButton()
{
    CTreeCtrl& tree = Tree();
    const HTREEITEM hItem = tree.GetSelectedItem();
    if (hItem == nullptr) {
        AfxMessageBox(IDS_INVALID_LIST_SELECTION, MB_OK);
        tree.SetFocus();
        return;
    }
    const DWORD_PTR dwData = tree.GetItemData(hItem);
    if (dwData == kDeviceItem || dwData >= m_parms.size()) {
        AfxMessageBox(kDeviceSelectedMessage, MB_OK);
        return;
    }
    m_pParmObj = m_parms[dwData];
    EndOK();
}

void CSelActiveParmDlg::OnCancelButton()
{
    EndCancel();
}

void CSelActiveParmDlg::OnTreeDblClk(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = 0;
    const HTREEITEM hItem = Tree().GetSelectedItem();
    if (hItem != nullptr && Tree().GetItemData(hItem) != kDeviceItem)
        OnOKButton();
}
