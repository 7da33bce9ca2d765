#include "shell/CRunDevTree.h"

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGroupDataSrcArray.h"
#include "datasrc/CGroupDataSrcObj.h"

#include "core/CDebugObj.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

IMPLEMENT_DYNAMIC(CRunDevTree, CTreeCtrl)

CRunDevTree::CRunDevTree() = default;

CRunDevTree::~CRunDevTree()
{
    m_bitmapImages.DeleteImageList();
}

BOOL CRunDevTree::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    InitImagesAndColors();
    return TRUE;
}

BOOL CRunDevTree::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    if (!CTreeCtrl::SubclassDlgItem(nID, pParent))
        return FALSE;
    InitImagesAndColors();
    return TRUE;
}

// The device bitmaps are the list first set; the folder and device images
// of the site tree replace them as the normal and the state list.
void CRunDevTree::InitImagesAndColors()
{
    if (m_bitmapImages.Create(IDB_DEVICE_BITMAPS, kBitmapWidth, 1, RGB(255, 255, 255)))
        SetImageList(&m_bitmapImages, TVSIL_NORMAL);
    SetBkColor(RGB(255, 255, 255));
    SetTextColor(kTextColor);
    if (!CKiv2_SiteTreeCtrl::LoadItemImages(m_treeImages)) {
        GetDebugObj().DiagLine("Device tree images not loaded.");
        return;
    }
    SetImageList(&m_treeImages, TVSIL_STATE);
    SetImageList(&m_treeImages, TVSIL_NORMAL);
}

CWnd* CRunDevTree::NotifyWnd() const
{
    return m_pNotifyWnd != nullptr ? m_pNotifyWnd : GetParent();
}

// ---- Filling

int CRunDevTree::FillTree(const CGroupDataSrcArray* pGroups)
{
    if (pGroups == nullptr)
        return 0;
    DeleteAllItems();
    for (int i = 0; i < pGroups->GetSize(); ++i) {
        const CGroupDataSrcObj* pGroup = pGroups->GetAt(i);
        if (pGroup == nullptr)
            continue;
        HTREEITEM hGroup = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pGroup->GetName(),
                                      kImageClosed, kImageClosed, 0, 0, kGroupItemFlag | static_cast<DWORD>(i),
                                      TVI_ROOT, TVI_LAST);
        for (int j = 0; j < pGroup->GetNumMembers(); ++j) {
            const CBaseDataSrc* pDataSrc = pGroup->GetMemberDataSrc(j);
            if (pDataSrc == nullptr) {
                GetDebugObj().DiagLine("Device tree: a group member is not a device.");
                return 0;
            }
            // A device shows image 1 of the tree images. Our tree control
            // draws state images as check boxes, so the image is the item's
            // own rather than its state image.
            InsertItem(TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE, pDataSrc->GetName(), kDeviceImage,
                       kDeviceImage, 0, 0, static_cast<LPARAM>(pGroup->GetMemberID(j)), hGroup, TVI_LAST);
        }
    }
    return 1;
}

int CRunDevTree::FillTree(const CPtrArray* pDataSrcs)
{
    if (pDataSrcs == nullptr)
        return 0;
    DeleteAllItems();
    for (int i = 0; i < pDataSrcs->GetSize(); ++i) {
        auto* pObject = static_cast<CObject*>(pDataSrcs->GetAt(i));
        const auto* pDataSrc = dynamic_cast<const CBaseDataSrc*>(pObject);
        if (pDataSrc == nullptr)
            return 0;
        InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, pDataSrc->GetName(), 0, 1, 0, 0,
                   static_cast<LPARAM>(i), TVI_ROOT, TVI_LAST);
    }
    return 1;
}

int CRunDevTree::SelectItemByData(DWORD dwData)
{
    HTREEITEM hFound = FindItemByData(dwData);
    if (hFound == nullptr)
        return 0;
    ExpandAncestors(hFound);
    SelectItem(hFound);
    return 1;
}

// ---- Notifications

BOOL CRunDevTree::OnReflectedEndLabelEdit(NMTVDISPINFO& info, LRESULT* pResult)
{
    if (info.item.pszText == nullptr)
        return TRUE;
    const DWORD dwData = static_cast<DWORD>(GetItemData(info.item.hItem));
    const UINT message = IsGroupData(dwData) ? WM_RUNTREE_RENAME_GROUP : WM_RUNTREE_RENAME_DEVICE;
    if (CWnd* pNotify = NotifyWnd())
        pNotify->SendMessage(message, LOWORD(dwData), reinterpret_cast<LPARAM>(info.item.pszText));
    *pResult = 1;
    return TRUE;
}

BOOL CRunDevTree::OnReflectedSelChanged(NMTREEVIEW& notify, LRESULT* pResult)
{
    // The selection change is the tree's own: the answer tells the parent
    // it was handled.
    *pResult = 1;
    if (notify.itemNew.hItem == nullptr)
        return TRUE;
    const DWORD dwData = static_cast<DWORD>(GetItemData(notify.itemNew.hItem));
    const UINT message = IsGroupData(dwData) ? WM_RUNTREE_SELECT_GROUP : WM_RUNTREE_SELECT_DEVICE;
    if (CWnd* pNotify = NotifyWnd())
        pNotify->SendMessage(message, LOWORD(dwData), 0);
    return TRUE;
}

BOOL CRunDevTree::OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT*)
{
    HTREEITEM hItem = notify.itemNew.hItem;
    ShowFolderImage(hItem, notify.action, kImageClosed, kImageOpen);
    if (CWnd* pNotify = NotifyWnd())
        pNotify->SendMessage(WM_RUNTREE_EXPANDED, notify.action, reinterpret_cast<LPARAM>(hItem));
    return TRUE;
}
