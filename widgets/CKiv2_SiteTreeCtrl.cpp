#include "widgets/CKiv2_SiteTreeCtrl.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CParmObj.h"
#include "platform/ui/CMenu.h"
#include "platform/ui/CPropertySheet.h"
#include "project/CQuorixDoc.h"

#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CKiv2_SiteTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CKiv2_SiteTreeCtrl, CTreeCtrl)
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONDOWN()
    ON_MESSAGE(WM_SITETREE_REFRESHSTATE, OnRefreshState)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------
// Address records

int CKiv2_SiteTreeAddrArray::Add(const CKiv2_SiteTreeAddr& addr)
{
    m_addrs.push_back(addr);
    return GetSize() - 1;
}

CKiv2_SiteTreeAddr* CKiv2_SiteTreeAddrArray::GetItemAddr(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return nullptr;
    return &m_addrs[static_cast<std::size_t>(nIndex)];
}

// ---------------------------------------------------------------------------
// Creation

CKiv2_SiteTreeCtrl::~CKiv2_SiteTreeCtrl() = default;

BOOL CKiv2_SiteTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    StartMouseInput();
    HideHorizontalScrollBar();
    InitImageList();
    return TRUE;
}

BOOL CKiv2_SiteTreeCtrl::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CTreeCtrl::SubclassDlgItem(nID, pParent))
        return FALSE;
    StartMouseInput();
    HideHorizontalScrollBar();
    return TRUE;
}

// Labels wider than the panel are cut rather than scrolled to, as the
// expansion and size handlers of the control always did.
void CKiv2_SiteTreeCtrl::HideHorizontalScrollBar()
{
    if (auto* tree = qobject_cast<QTreeWidget*>(m_hWnd))
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

BOOL CKiv2_SiteTreeCtrl::LoadItemImages(CImageList& images)
{
    if (!images.Create(IDB_SITETREE_IMAGES, 16, 1, kImageMask))
        return FALSE;
    const int nOverlayImage = images.AddNamedBitmap(kOverlayIconName, kImageMask);
    if (nOverlayImage >= 0)
        images.SetOverlayImage(nOverlayImage, 1);
    return TRUE;
}

BOOL CKiv2_SiteTreeCtrl::InitImageList()
{
    m_imageList.DeleteImageList();
    if (!LoadItemImages(m_imageList)) {
        GetDebugObj().DiagLine("Site tree images not loaded.");
        return FALSE;
    }
    SetImageList(&m_imageList, TVSIL_NORMAL);
    SetImageList(&m_imageList, TVSIL_STATE);
    return TRUE;
}

CWnd* CKiv2_SiteTreeCtrl::NotifyWnd() const
{
    return m_pNotifyWnd != nullptr ? m_pNotifyWnd : GetParent();
}

// ---------------------------------------------------------------------------
// Building

BOOL CKiv2_SiteTreeCtrl::RebuildTree(CQuorixDoc* pDoc)
{
    DeleteAllItems();
    return BuildTree(pDoc, pDoc != nullptr ? &pDoc->m_SiteArray : nullptr, 0);
}

BOOL CKiv2_SiteTreeCtrl::BuildTree(CQuorixDoc* pDoc, CKiv2_SiteArray* pSites, int nMode)
{
    if (pDoc == nullptr || pSites == nullptr)
        return FALSE;
    // A drag over the old items ends with them: its items are gone.
    if (IsDragging())
        CancelDrag();
    DeleteAllItems();
    m_addrArray.RemoveAll();
    m_nMode = nMode;
    for (int i = 0; i < pSites->GetSize(); ++i) {
        const CKiv2_SiteObj* pSite = pSites->GetSiteAt(i);
        if (pSite == nullptr)
            continue;
        CKiv2_SiteTreeAddr addr;
        addr.m_nSiteIdx = i;
        addr.m_bEnabled = pSite->IsEnabled();
        HTREEITEM hSite = InsertAddrItem(pSite->GetName(), m_nImageClosed, TVI_ROOT, addr, FALSE);
        if (nMode == 1)
            continue;
        for (int j = 0; j < pSite->GetDevCount(); ++j) {
            const CKiv_DevNode* pDev = pSite->GetDev(j);
            if (pDev == nullptr)
                continue;
            CKiv2_SiteTreeAddr devAddr = addr;
            devAddr.m_nDevIdx = j;
            devAddr.m_bEnabled = pDev->IsEnabled();
            HTREEITEM hDev = InsertAddrItem(DeviceText(*pDoc, *pDev), m_nImageClosed, hSite, devAddr, FALSE);
            InsertParmItems(*pDoc, *pDev, hDev, devAddr);
            if (nMode == 1 || nMode == 2)
                continue;
            for (int k = 0; k < pDev->GetChildCount(); ++k) {
                const CKiv_DevNode* pSensor = pDev->GetChild(k);
                if (pSensor == nullptr)
                    continue;
                CKiv2_SiteTreeAddr sensorAddr = devAddr;
                sensorAddr.m_nSensorIdx = k;
                sensorAddr.m_bEnabled = pSensor->IsEnabled();
                HTREEITEM hSensor =
                    InsertAddrItem(SensorText(*pDoc, *pDev, *pSensor), m_nImageClosed, hDev, sensorAddr, FALSE);
                if (nMode != 3)
                    InsertParmItems(*pDoc, *pSensor, hSensor, sensorAddr);
            }
        }
    }
    return TRUE;
}

HTREEITEM CKiv2_SiteTreeCtrl::InsertAddrItem(LPCTSTR text, int nImage, HTREEITEM hParent,
                                             const CKiv2_SiteTreeAddr& addr, BOOL bParm)
{
    const int nIndex = m_addrArray.Add(addr);
    if (bParm) {
        // Parameters have no image of their own: the list's first picture.
        const UINT nState = m_bParmCheckBox ? INDEXTOSTATEIMAGEMASK(1) : 0;
        const UINT nMask = TVIF_TEXT | TVIF_PARAM | (m_bParmCheckBox ? TVIF_STATE : 0);
        return InsertItem(nMask, text, 0, 0, nState, m_bParmCheckBox ? TVIS_STATEIMAGEMASK : 0, nIndex, hParent,
                          TVI_LAST);
    }
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, nImage, nImage, 0, 0, nIndex,
                      hParent, TVI_LAST);
}

// One item per parameter address of the node. An address naming no data
// source or parameter (a damaged project) shows "[NULL]" as a device
// without its data source does.
void CKiv2_SiteTreeCtrl::InsertParmItems(CQuorixDoc& doc, const CKiv_DevNode& node, HTREEITEM hParent,
                                         CKiv2_SiteTreeAddr addr)
{
    for (int n = 0; n < node.GetParmAddrCount(); ++n) {
        const CKiv_ParmAddr* pParmAddr = node.GetParmAddr(n);
        const CBaseDataSrc* pDataSrc = pParmAddr != nullptr ? doc.GetDataSrc(pParmAddr->m_nDataSrcIdx) : nullptr;
        const CParmObj* pParm = pDataSrc != nullptr ? pDataSrc->GetParmObj(pParmAddr->m_nParmIdx) : nullptr;
        addr.m_nParmIdx = n;
        if (pParm != nullptr)
            addr.m_bEnabled = pParm->IsEnabled();
        else
            addr.m_bEnabled = pParmAddr != nullptr ? pParmAddr->IsEnabled() : 1;
        InsertAddrItem(pParm != nullptr ? pParm->GetNameUnit() : CString("[NULL]"), 0, hParent, addr, TRUE);
    }
}

CString CKiv2_SiteTreeCtrl::DeviceText(const CQuorixDoc& doc, const CKiv_DevNode& node)
{
    CString text = node.GetDisplayName();
    if (node.GetDataSrcIdx() == -1)
        return text;
    const CBaseDataSrc* pDataSrc = doc.GetDataSrc(node.GetDataSrcIdx());
    if (pDataSrc == nullptr)
        text += "[NULL]";
    else
        text.AppendFormat("[%d]", static_cast<int>(pDataSrc->GetDeviceID() & 0xFFFF));
    return text;
}

CString CKiv2_SiteTreeCtrl::SensorText(const CQuorixDoc& doc, const CKiv_DevNode& device,
                                       const CKiv_DevNode& sensor)
{
    // A sensor read through its logger's data source has no id of its own.
    if (device.GetDataSrcIdx() != -1 && sensor.GetDataSrcIdx() == device.GetDataSrcIdx())
        return sensor.GetDisplayName();
    return DeviceText(doc, sensor);
}

// ---------------------------------------------------------------------------
// Reflected notifications

BOOL CKiv2_SiteTreeCtrl::OnReflectedBeginDrag(NMTREEVIEW& notify, LRESULT*)
{
    OnBeginDrag(notify);
    return TRUE;
}

BOOL CKiv2_SiteTreeCtrl::OnReflectedClick(LRESULT* pResult)
{
    return OnClickStateImage(pResult);
}

BOOL CKiv2_SiteTreeCtrl::OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT*)
{
    HTREEITEM hItem = notify.itemNew.hItem;
    ShowFolderImage(hItem, notify.action, m_nImageClosed, m_nImageOpen);
    if (CWnd* pNotify = NotifyWnd())
        pNotify->SendMessage(WM_SITETREE_ITEMEXPANDED, notify.action, reinterpret_cast<LPARAM>(hItem));
    return TRUE;
}

BOOL CKiv2_SiteTreeCtrl::OnReflectedSelChanged(NMTREEVIEW& notify, LRESULT* pResult)
{
    // The selection change is the tree's own: the answer tells the parent
    // it was handled.
    *pResult = 1;
    const CKiv2_SiteTreeAddr* pNew = GetAddrOfItem(notify.itemNew.hItem);
    if (pNew == nullptr)
        return TRUE;
    CKiv2_SiteTreeNotify record;
    record.Clear();
    record.m_addr.CopyIndexes(*pNew);
    if (const CKiv2_SiteTreeAddr* pOld = GetAddrOfItem(notify.itemOld.hItem))
        record.m_addr2.CopyIndexes(*pOld);
    if (CWnd* pNotify = NotifyWnd())
        pNotify->SendMessage(WM_SITETREE_SELCHANGED, GetItemData(notify.itemNew.hItem),
                             reinterpret_cast<LPARAM>(&record));
    return TRUE;
}

// An accepted edit keeps its text on the item until the owner rebuilds the
// tree; an edit the user cancelled carries no text and tells nobody.
BOOL CKiv2_SiteTreeCtrl::OnReflectedEndLabelEdit(NMTVDISPINFO& info, LRESULT* pResult)
{
    if (info.item.pszText == nullptr)
        return TRUE;
    const CKiv2_SiteTreeAddr* pAddr = GetAddrOfItem(info.item.hItem);
    if (pAddr == nullptr)
        return TRUE;
    CKiv2_SiteTreeNotify record;
    record.Clear();
    record.m_addr.CopyIndexes(*pAddr);
    record.m_pszText = info.item.pszText;
    if (CWnd* pNotify = NotifyWnd())
        pNotify->SendMessage(WM_SITETREE_RENAME, GetItemData(info.item.hItem), reinterpret_cast<LPARAM>(&record));
    *pResult = 1;
    return TRUE;
}

// A click on a check box toggles the item and its branch; any other click
// goes on to the parent.
BOOL CKiv2_SiteTreeCtrl::OnClickStateImage(LRESULT* pResult)
{
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(GetLastButtonPoint(), &nFlags);
    if (hItem == nullptr || !(nFlags & TVHT_ONITEMSTATEICON)) {
        *pResult = 0;
        return FALSE;
    }
    SelectItem(hItem);
    SetCheckTree(hItem, !GetCheck(hItem));
    if (CWnd* pNotify = NotifyWnd())
        pNotify->PostMessage(WM_SITETREE_CHECKCHANGED, GetItemData(hItem), reinterpret_cast<LPARAM>(hItem));
    *pResult = 1;
    return TRUE;
}

// ---------------------------------------------------------------------------
// Check boxes

void CKiv2_SiteTreeCtrl::SetCheckTree(HTREEITEM hItem, BOOL bCheck)
{
    SetCheck(hItem, bCheck);
    SetChildrenCheck(hItem, bCheck);
    UpdateParentCheck(hItem, bCheck);
}

void CKiv2_SiteTreeCtrl::SetChildrenCheck(HTREEITEM hItem, BOOL bCheck)
{
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        SetCheck(hChild, bCheck);
        SetChildrenCheck(hChild, bCheck);
    }
}

// A parent is checked exactly when all its children are; the rule climbs
// until it reaches the root or an ancestor that already agrees.
void CKiv2_SiteTreeCtrl::UpdateParentCheck(HTREEITEM hItem, BOOL bCheck)
{
    HTREEITEM hParent = GetParentItem(hItem);
    if (hParent == nullptr || GetCheck(hParent) == bCheck)
        return;
    BOOL bAllChecked = TRUE;
    for (HTREEITEM hChild = GetChildItem(hParent); hChild != nullptr; hChild = GetNextSiblingItem(hChild)) {
        if (!GetCheck(hChild)) {
            bAllChecked = FALSE;
            break;
        }
    }
    SetCheck(hParent, bAllChecked);
    UpdateParentCheck(hParent, bAllChecked);
}

// ---------------------------------------------------------------------------
// Context menu

void CKiv2_SiteTreeCtrl::OnRButtonDown(UINT, CPoint point)
{
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(point, &nFlags);
    if (hItem != nullptr && (nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        SelectItem(hItem);
}

void CKiv2_SiteTreeCtrl::OnContextMenu(CWnd*, CPoint point)
{
    if (!m_bContextMenu)
        return;
    CPoint client = point;
    ScreenToClient(&client);
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(client, &nFlags);
    if (hItem == nullptr || !(nFlags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)))
        return;
    const CKiv2_SiteTreeAddr* pAddr = GetAddrOfItem(hItem);
    if (pAddr == nullptr)
        return;
    CMenu menu;
    if (!BuildContextMenu(menu, *pAddr))
        return;
    CMenu* pPopup = menu.GetSubMenu(kContextPopup);
    CWnd* pOwner = GetTopLevelParent();
    if (pPopup == nullptr || pOwner == nullptr)
        return;
    pPopup->TrackPopupMenu(TPM_RIGHTBUTTON, point.x + 5, point.y + 5, pOwner);
}

BOOL CKiv2_SiteTreeCtrl::BuildContextMenu(CMenu& menu, const CKiv2_SiteTreeAddr& addr)
{
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CPropertyPage)))
        return FALSE;
    if (!menu.LoadMenu(IDR_SITETREE_MENU))
        return FALSE;
    CMenu* pPopup = menu.GetSubMenu(kContextPopup);
    if (pPopup == nullptr)
        return FALSE;
    pPopup->DeleteMenu(ID_TREE_REMOVE, MF_BYCOMMAND);
    if (!addr.IsParmItemAddr())
        pPopup->DeleteMenu(ID_TREE_CALIBRATE, MF_BYCOMMAND);
    // "Enable/Disable" shows the one that applies to the item.
    CString text;
    pPopup->GetMenuString(ID_TREE_ENABLE_DISABLE, text, MF_BYCOMMAND);
    const int nSlash = text.Find('/', 1);
    if (nSlash > 0) {
        const CString choice = addr.IsEnabled() ? text.Mid(nSlash + 1) : text.Left(nSlash);
        pPopup->ModifyMenu(ID_TREE_ENABLE_DISABLE, MF_BYCOMMAND | MF_STRING, ID_TREE_ENABLE_DISABLE, choice);
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// Enabled flags of one site's items, after an enable or disable

LRESULT CKiv2_SiteTreeCtrl::OnRefreshState(WPARAM, LPARAM lParam)
{
    const auto* pSite = reinterpret_cast<const CKiv2_SiteObj*>(lParam);
    HTREEITEM hItem = GetSelectedItem();
    if (pSite == nullptr || hItem == nullptr)
        return 0;
    for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent))
        hItem = hParent;
    if (CKiv2_SiteTreeAddr* pAddr = GetAddrOfItem(hItem))
        pAddr->m_bEnabled = pSite->IsEnabled();
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        RefreshItemFlags(hChild, *pSite);
    return 0;
}

void CKiv2_SiteTreeCtrl::RefreshItemFlags(HTREEITEM hItem, const CKiv2_SiteObj& site)
{
    if (CKiv2_SiteTreeAddr* pAddr = GetAddrOfItem(hItem)) {
        const CKiv_DevNode* pDev = site.GetDev(pAddr->m_nDevIdx);
        const CKiv_DevNode* pSensor = pDev != nullptr && pAddr->m_nSensorIdx >= 0 ? pDev->GetChild(pAddr->m_nSensorIdx)
                                                                                  : nullptr;
        if (pAddr->IsDeviceItemAddr() && pDev != nullptr) {
            pAddr->m_bEnabled = pDev->IsEnabled();
        } else if (pAddr->IsSensorItemAddr() && pSensor != nullptr) {
            pAddr->m_bEnabled = pSensor->IsEnabled();
        } else if (pAddr->IsParmItemAddr()) {
            const CKiv_DevNode* pHolder = pAddr->m_nSensorIdx >= 0 ? pSensor : pDev;
            const CKiv_ParmAddr* pParm = pHolder != nullptr ? pHolder->GetParmAddr(pAddr->m_nParmIdx) : nullptr;
            if (pParm != nullptr)
                pAddr->m_bEnabled = pParm->IsEnabled();
        }
    }
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != nullptr; hChild = GetNextSiblingItem(hChild))
        RefreshItemFlags(hChild, site);
}

// ---------------------------------------------------------------------------
// Searches

CKiv2_SiteTreeAddr* CKiv2_SiteTreeCtrl::GetAddrOfItem(HTREEITEM hItem) const
{
    if (hItem == nullptr)
        return nullptr;
    return m_addrArray.GetItemAddr(static_cast<int>(GetItemData(hItem)));
}

CKiv2_SiteTreeAddr* CKiv2_SiteTreeCtrl::GetSelItemAddr() const
{
    return GetAddrOfItem(GetSelectedItem());
}

HTREEITEM CKiv2_SiteTreeCtrl::SearchTreeItem(int nAddrIndex) const
{
    return FindItemByData(static_cast<DWORD_PTR>(nAddrIndex));
}

BOOL CKiv2_SiteTreeCtrl::SelectTreeItem(int nAddrIndex)
{
    HTREEITEM hItem = SearchTreeItem(nAddrIndex);
    if (hItem == nullptr)
        return FALSE;
    SelectItem(hItem);
    ExpandAncestors(hItem);
    return TRUE;
}

BOOL CKiv2_SiteTreeCtrl::ExpandToItem(int nAddrIndex)
{
    HTREEITEM hItem = SearchTreeItem(nAddrIndex);
    if (hItem == nullptr)
        return FALSE;
    for (; hItem != nullptr; hItem = GetParentItem(hItem))
        Expand(hItem, TVE_EXPAND);
    return TRUE;
}

void CKiv2_SiteTreeCtrl::ExpandLevels(int nDepth)
{
    if (nDepth <= 0)
        return;
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextDepthFirstItem(hItem)) {
        int nLevel = 1;
        for (HTREEITEM hParent = GetParentItem(hItem); hParent != nullptr; hParent = GetParentItem(hParent))
            ++nLevel;
        if (nLevel <= nDepth)
            Expand(hItem, TVE_EXPAND);
    }
}

CKiv_ParmAddr* CKiv2_SiteTreeCtrl::GetItemParm(CQuorixDoc* pDoc, int nAddrIndex) const
{
    const CKiv2_SiteTreeAddr* pAddr = m_addrArray.GetItemAddr(nAddrIndex);
    if (pDoc == nullptr || pAddr == nullptr || !pAddr->IsParmItemAddr())
        return nullptr;
    const CKiv2_SiteObj* pSite = pDoc->m_SiteArray.GetSiteAt(pAddr->m_nSiteIdx);
    const CKiv_DevNode* pNode = pSite != nullptr ? pSite->GetDev(pAddr->m_nDevIdx) : nullptr;
    if (pNode != nullptr && pAddr->m_nSensorIdx >= 0)
        pNode = pNode->GetChild(pAddr->m_nSensorIdx);
    return pNode != nullptr ? pNode->GetParmAddr(pAddr->m_nParmIdx) : nullptr;
}

HTREEITEM CKiv2_SiteTreeCtrl::GetFirstParmItem(HTREEITEM hItem) const
{
    for (; hItem != nullptr; hItem = GetChildItem(hItem)) {
        const CKiv2_SiteTreeAddr* pAddr = GetAddrOfItem(hItem);
        if (pAddr == nullptr)
            return nullptr;
        if (pAddr->m_nParmIdx >= 0)
            return hItem;
    }
    return nullptr;
}

void CKiv2_SiteTreeCtrl::GetCheckedParmItems(CDWordArray& indexes) const
{
    indexes.RemoveAll();
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextDepthFirstItem(hItem)) {
        const CKiv2_SiteTreeAddr* pAddr = GetAddrOfItem(hItem);
        if (pAddr != nullptr && pAddr->m_nParmIdx >= 0 && GetCheck(hItem))
            indexes.Add(static_cast<DWORD>(GetItemData(hItem)));
    }
}

int CKiv2_SiteTreeCtrl::FindParmItem(CQuorixDoc* pDoc, int nParmIdx, int nDataSrcIdx) const
{
    for (HTREEITEM hItem = GetRootItem(); hItem != nullptr; hItem = GetNextDepthFirstItem(hItem)) {
        const int nIndex = static_cast<int>(GetItemData(hItem));
        const CKiv_ParmAddr* pParm = GetItemParm(pDoc, nIndex);
        if (pParm != nullptr && pParm->m_nDataSrcIdx == nDataSrcIdx && pParm->m_nParmIdx == nParmIdx)
            return nIndex;
    }
    return -1;
}

void CKiv2_SiteTreeCtrl::SetItemOverlay(HTREEITEM hItem, int nOverlay)
{
    SetItemState(hItem, INDEXTOOVERLAYMASK(static_cast<UINT>(nOverlay) & 0xF), TVIS_OVERLAYMASK);
}

int CKiv2_SiteTreeCtrl::GetItemOverlay(HTREEITEM hItem) const
{
    return static_cast<int>(GetItemState(hItem, TVIS_OVERLAYMASK) >> 8);
}

HTREEITEM CKiv2_SiteTreeCtrl::MoveItem(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hInsertAfter)
{
    TVITEM item;
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    item.stateMask = TVIS_STATEIMAGEMASK;
    if (!GetItem(&item))
        return nullptr;
    const CString text = GetItemText(hItem);
    HTREEITEM hNew = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, text,
                                item.iImage, item.iSelectedImage, item.state & TVIS_STATEIMAGEMASK,
                                TVIS_STATEIMAGEMASK, item.lParam, hNewParent, hInsertAfter);
    if (hNew != nullptr)
        DeleteItem(hItem);
    return hNew;
}
