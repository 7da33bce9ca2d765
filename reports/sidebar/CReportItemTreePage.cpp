#include "reports/sidebar/CReportItemTreePage.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "reports/document/CMirelReportDoc.h"

#include <vector>

IMPLEMENT_DYNAMIC(CReportItemTreePage, CReportToolEx)

BEGIN_MESSAGE_MAP(CReportItemTreePage, CReportToolEx)
    ON_MESSAGE(WM_SITETREE_SELCHANGED, OnTreeSelChanged)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

CReportItemTreePage::CReportItemTreePage(UINT nTreeID) : m_nTreeID(nTreeID)
{
}

CReportItemTreePage::~CReportItemTreePage() = default;

BOOL CReportItemTreePage::AttachTree()
{
    if (m_tree.m_hWnd != nullptr)
        return TRUE;
    if (m_hWnd == nullptr || !m_tree.SubclassDlgItem(m_nTreeID, this))
        return FALSE;
    m_tree.m_pNotifyWnd = this;
    m_tree.m_bParmCheckBox = FALSE;
    // The project's commands on an item do not belong to a report.
    m_tree.m_bContextMenu = FALSE;
    return TRUE;
}

BOOL CReportItemTreePage::LoadTree()
{
    m_bLoading = TRUE;
    if (m_pDoc != nullptr)
        m_nSelItem = m_pDoc->GetLastOptionItem();
    if (!AttachTree()) {
        m_bLoading = FALSE;
        return FALSE;
    }
    m_tree.DeleteAllItems();
    if (m_pDoc != nullptr) {
        m_tree.BuildTree(m_pDoc, &m_pDoc->m_SiteArray, 0);
        if (HTREEITEM hRoot = m_tree.GetRootItem()) {
            m_tree.Expand(hRoot, TVE_EXPAND);
            if (SelectsFirstChildOnLoad()) {
                if (HTREEITEM hChild = m_tree.GetChildItem(hRoot))
                    m_tree.SelectItem(hChild);
            }
        }
        PruneToReportItems();
    }
    m_tree.SelectTreeItem(m_nSelItem);
    m_bLoaded = m_pDoc != nullptr;
    m_bLoading = FALSE;
    return TRUE;
}

void CReportItemTreePage::DetachReport(CMirelReportDoc& doc)
{
    if (m_pDoc != &doc)
        return;
    CReportToolEx::DetachReport(doc);
    // The items address the closed report's sites.
    if (m_tree.m_hWnd != nullptr)
        m_tree.DeleteAllItems();
    m_bLoaded = FALSE;
    m_nSelItem = -1;
}

CParmObj* CReportItemTreePage::ParmOfItemData(int nAddrIndex) const
{
    if (m_pDoc == nullptr)
        return nullptr;
    const CKiv_ParmAddr* pAddr = m_tree.GetItemParm(m_pDoc, nAddrIndex);
    if (pAddr == nullptr)
        return nullptr;
    CBaseDataSrc* pDataSrc = m_pDoc->GetDataSrc(pAddr->m_nDataSrcIdx);
    if (pDataSrc == nullptr || pAddr->m_nParmIdx < 0 || pAddr->m_nParmIdx >= pDataSrc->GetParmObjCount())
        return nullptr;
    return pDataSrc->GetParmObj(pAddr->m_nParmIdx);
}

CParmObj* CReportItemTreePage::ResolveParm(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return nullptr;
    HTREEITEM hParm = m_tree.GetFirstParmItem(hItem);
    return hParm != nullptr ? ParmOfItemData(static_cast<int>(m_tree.GetItemData(hParm))) : nullptr;
}

BOOL CReportItemTreePage::IsReportParm(const CParmObj* pParm) const
{
    if (pParm == nullptr || m_pDoc == nullptr)
        return FALSE;
    for (int i = 0; i < m_pDoc->GetItemCount(); ++i) {
        if (m_pDoc->GetItem(i)->GetParm() == pParm)
            return TRUE;
    }
    return FALSE;
}

void CReportItemTreePage::PruneToReportItems()
{
    std::vector<HTREEITEM> foreign;
    for (HTREEITEM hItem = m_tree.GetRootItem(); hItem != nullptr; hItem = m_tree.GetNextDepthFirstItem(hItem)) {
        const CKiv2_SiteTreeAddr* pAddr = m_tree.GetAddrOfItem(hItem);
        if (pAddr != nullptr && pAddr->IsParmItemAddr() &&
            !IsReportParm(ParmOfItemData(static_cast<int>(m_tree.GetItemData(hItem)))))
            foreign.push_back(hItem);
    }
    for (HTREEITEM hItem : foreign)
        m_tree.DeleteItem(hItem);
    // Bottom-up: a device emptied of parameters may empty its site.
    for (BOOL bDeleted = TRUE; bDeleted;) {
        bDeleted = FALSE;
        std::vector<HTREEITEM> empty;
        for (HTREEITEM hItem = m_tree.GetRootItem(); hItem != nullptr; hItem = m_tree.GetNextDepthFirstItem(hItem)) {
            const CKiv2_SiteTreeAddr* pAddr = m_tree.GetAddrOfItem(hItem);
            if ((pAddr == nullptr || !pAddr->IsParmItemAddr()) && m_tree.GetChildItem(hItem) == nullptr)
                empty.push_back(hItem);
        }
        for (HTREEITEM hItem : empty)
            bDeleted |= m_tree.DeleteItem(hItem);
    }
}

void CReportItemTreePage::LoadSelection()
{
    if (m_bLoading || m_tree.m_hWnd == nullptr)
        return;
    UpdateData(TRUE);
    HTREEITEM hSel = m_tree.GetSelectedItem();
    if (hSel == nullptr)
        return;
    m_nSelItem = static_cast<int>(m_tree.GetItemData(hSel));
    if (CParmObj* pParm = ResolveParm(hSel)) {
        LoadParmValues(*pParm);
        UpdateData(FALSE);
    }
    if (m_pDoc != nullptr) {
        m_pDoc->SetLastOptionItem(m_nSelItem);
        m_pDoc->SetLastTreeItem(m_nSelItem);
    }
}

void CReportItemTreePage::VisitParms(HTREEITEM hItem, const std::function<void(CParmObj&)>& apply)
{
    const CKiv2_SiteTreeAddr* pAddr = m_tree.GetAddrOfItem(hItem);
    if (pAddr != nullptr && pAddr->IsParmItemAddr()) {
        if (CParmObj* pParm = ParmOfItemData(static_cast<int>(m_tree.GetItemData(hItem))))
            apply(*pParm);
        return;
    }
    for (HTREEITEM hChild = m_tree.GetChildItem(hItem); hChild != nullptr; hChild = m_tree.GetNextSiblingItem(hChild))
        VisitParms(hChild, apply);
}

BOOL CReportItemTreePage::ApplyToSelection(const std::function<void(CParmObj&)>& apply)
{
    if (m_pDoc == nullptr || m_nSelItem < 0)
        return FALSE;
    HTREEITEM hItem = m_tree.SearchTreeItem(m_nSelItem);
    if (hItem == nullptr)
        return FALSE;
    VisitParms(hItem, apply);
    HandToReport();
    m_pDoc->GenerateHtmlReport();
    return TRUE;
}

LRESULT CReportItemTreePage::OnTreeSelChanged(WPARAM, LPARAM)
{
    LoadSelection();
    return 0;
}

void CReportItemTreePage::OnShowWindow(BOOL bShow, UINT)
{
    if (!bShow || !m_bLoaded || m_pDoc == nullptr)
        return;
    const int nLastTree = m_pDoc->GetLastTreeItem();
    const BOOL bTreeItemIsParm = ResolveParm(m_tree.SearchTreeItem(nLastTree)) != nullptr;
    m_tree.SelectTreeItem(bTreeItemIsParm ? nLastTree : m_pDoc->GetLastOptionItem());
    LoadSelection();
}
