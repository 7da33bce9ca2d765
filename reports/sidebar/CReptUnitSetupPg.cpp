#include "reports/sidebar/CReptUnitSetupPg.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/DDX.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptParm.h"

IMPLEMENT_DYNCREATE(CReptUnitSetupPg, CBaseReptSetupPg)

BEGIN_MESSAGE_MAP(CReptUnitSetupPg, CBaseReptSetupPg)
    ON_NOTIFY(NM_CLICK, IDC_SITE_TREE, OnClickTree)
    ON_MESSAGE(WM_SITETREE_SELCHANGED, OnSiteTreeSelChanged)
END_MESSAGE_MAP()

CReptUnitSetupPg::CReptUnitSetupPg() : CBaseReptSetupPg(IDD) {}

void CReptUnitSetupPg::DoDataExchange(CDataExchange* pDX)
{
    CBaseReptSetupPg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_UNIT, m_UnitList);
}

BOOL CReptUnitSetupPg::OnInitDialog()
{
    CBaseReptSetupPg::OnInitDialog();
    if (m_pDoc != nullptr)
        m_nRememberedItem = m_pDoc->GetLastOptionItem();
    if (m_SiteTree.GetSafeHwnd() == nullptr) {
        if (!m_SiteTree.SubclassDlgItem(IDC_SITE_TREE, this))
            return TRUE;
        m_SiteTree.InitImageList();
    }
    m_SiteTree.DeleteAllItems();
    if (m_pDoc != nullptr) {
        m_SiteTree.BuildTree(m_pDoc, &m_pDoc->m_SiteArray, 0);
        if (HTREEITEM hRoot = m_SiteTree.GetRootItem())
            m_SiteTree.Expand(hRoot, TVE_EXPAND);
        PruneUnreportedItems(m_SiteTree.GetRootItem());
        PruneEmptyFolders(m_SiteTree.GetRootItem());
    }
    m_SiteTree.SelectTreeItem(m_nRememberedItem);
    return TRUE;
}

BOOL CReptUnitSetupPg::IsReportedParm(const CKiv_ParmAddr* pAddr) const
{
    if (pAddr == nullptr)
        return FALSE;
    if (pAddr->m_nDataSrcIdx < 0 || pAddr->m_nDataSrcIdx >= m_pDoc->GetDataSrcCount())
        return FALSE;
    const CBaseDataSrc* pSource = m_pDoc->GetDataSrc(pAddr->m_nDataSrcIdx);
    if (pSource == nullptr || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= pSource->GetParmObjCount())
        return FALSE;
    const CParmObj* pTarget = pSource->GetParmObj(pAddr->m_nParmIdx);
    for (int i = 0; i < m_pDoc->GetItemCount(); ++i) {
        const CReptParm* pItem = m_pDoc->GetItem(i);
        if (pItem != nullptr && pItem->GetParm() == pTarget)
            return TRUE;
    }
    return FALSE;
}

// Sibling by sibling; the children of an item are visited only when the
// item itself stays.
void CReptUnitSetupPg::PruneUnreportedItems(HTREEITEM hFirst)
{
    HTREEITEM hItem = hFirst;
    while (hItem != nullptr) {
        HTREEITEM hNext = m_SiteTree.GetNextSiblingItem(hItem);
        const int nData = static_cast<int>(m_SiteTree.GetItemData(hItem));
        const CKiv2_SiteTreeAddr* pAddr = m_SiteTree.GetAddrOfItem(hItem);
        if (pAddr != nullptr && pAddr->IsParmItemAddr() && !IsReportedParm(m_SiteTree.GetItemParm(m_pDoc, nData)))
            m_SiteTree.DeleteItem(hItem);
        else
            PruneUnreportedItems(m_SiteTree.GetChildItem(hItem));
        hItem = hNext;
    }
}

// Children first: sites, devices and sensors left without parameters go.
void CReptUnitSetupPg::PruneEmptyFolders(HTREEITEM hFirst)
{
    HTREEITEM hItem = hFirst;
    while (hItem != nullptr) {
        HTREEITEM hNext = m_SiteTree.GetNextSiblingItem(hItem);
        PruneEmptyFolders(m_SiteTree.GetChildItem(hItem));
        const CKiv2_SiteTreeAddr* pAddr = m_SiteTree.GetAddrOfItem(hItem);
        if ((pAddr == nullptr || !pAddr->IsParmItemAddr()) && m_SiteTree.GetChildItem(hItem) == nullptr)
            m_SiteTree.DeleteItem(hItem);
        hItem = hNext;
    }
}

CParmObj* CReptUnitSetupPg::ResolveParm(int nItemData) const
{
    if (m_pDoc == nullptr || nItemData < 0)
        return nullptr;
    const CKiv_ParmAddr* pAddr = m_SiteTree.GetItemParm(m_pDoc, nItemData);
    if (pAddr == nullptr || pAddr->m_nDataSrcIdx < 0 || pAddr->m_nDataSrcIdx >= m_pDoc->GetDataSrcCount() ||
        pAddr->m_nDataSrcIdx == 0xFFFF || pAddr->m_nParmIdx == 0xFFFF)
        return nullptr;
    CBaseDataSrc* pSource = m_pDoc->GetDataSrc(pAddr->m_nDataSrcIdx);
    if (pSource == nullptr || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= pSource->GetParmObjCount())
        return nullptr;
    return pSource->GetParmObj(pAddr->m_nParmIdx);
}

LRESULT CReptUnitSetupPg::FollowSelection()
{
    UpdateData(TRUE);
    if (m_SiteTree.GetSafeHwnd() == nullptr)
        return 0;
    HTREEITEM hSelected = m_SiteTree.GetSelectedItem();
    if (hSelected == nullptr)
        return 0;
    CParmDB& parmDB = GetParmDB();
    const int nChoice = m_UnitList.GetCurSel();
    if (CParmObj* pShown = ResolveParm(m_nRememberedItem); pShown != nullptr && nChoice >= 0) {
        const DWORD dwNID = pShown->GetParmNID();
        if (static_cast<int>(dwNID & 0xFFFF) != nChoice) {
            const DWORD dwNewNID = (dwNID & 0xFFFF0000) | static_cast<DWORD>(nChoice);
            pShown->SetParmNID(dwNewNID);
            if (pShown->IsCustomText()) {
                pShown->SetLongUnit(parmDB.GetNIDItemName(dwNewNID));
                pShown->SetShortUnit(parmDB.GetShortUnitName(dwNewNID));
            }
        }
    }
    m_nRememberedItem = static_cast<int>(m_SiteTree.GetItemData(hSelected));
    if (const CParmObj* pParm = ResolveParm(m_nRememberedItem)) {
        const DWORD dwNID = pParm->GetParmNID();
        const int nGroup = static_cast<int>(dwNID >> 16);
        m_UnitList.ResetContent();
        for (int i = 0; i < parmDB.GetGroupItemCount(nGroup); ++i)
            m_UnitList.AddString(parmDB.GetNIDItemName(static_cast<DWORD>(nGroup) << 16 | static_cast<DWORD>(i)));
        m_UnitList.SetCurSel(static_cast<int>(dwNID & 0xFFFF));
    }
    UpdateData(FALSE);
    return 0;
}

void CReptUnitSetupPg::OnClickTree(NMHDR* /*pNMHDR*/, LRESULT* pResult)
{
    *pResult = FollowSelection();
}

LRESULT CReptUnitSetupPg::OnSiteTreeSelChanged(WPARAM /*wParam*/, LPARAM /*lParam*/)
{
    return FollowSelection();
}

BOOL CReptUnitSetupPg::OnKillActive()
{
    FollowSelection();
    return CBaseReptSetupPg::OnKillActive();
}

BOOL CReptUnitSetupPg::OnApply()
{
    UpdateData(TRUE);
    const BOOL bApplied = CBaseReptSetupPg::OnApply();
    FollowSelection();
    return bApplied;
}
