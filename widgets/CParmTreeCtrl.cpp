#include "widgets/CParmTreeCtrl.h"

#include "core/COwnedPtrArray.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CGroupDataSrcArray.h"
#include "datasrc/CParmObj.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/QtBridge.h"
#include "project/CQuorixDoc.h"

#include <QHeaderView>
#include <QLayout>
#include <QTreeWidget>

IMPLEMENT_DYNAMIC(CParmTreeCtrl, CTreeCtrl)

namespace {

DWORD ParmData(int nDataSrc, int nParm)
{
    return (static_cast<DWORD>(nDataSrc) << 16) | (static_cast<DWORD>(nParm) & 0xFFFF);
}

DWORD DeviceData(int nDataSrc)
{
    return (static_cast<DWORD>(nDataSrc) << 16) | 0xFFFF;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation

BOOL CParmTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CTreeCtrl::Create(dwStyle, rect, pParentWnd, nID))
        return FALSE;
    return SetUpCreated();
}

BOOL CParmTreeCtrl::Create(UINT nID, CWnd* pParentDlg)
{
    CWnd* pPlaceholder = pParentDlg != nullptr ? pParentDlg->GetDlgItem(static_cast<int>(nID)) : nullptr;
    if (pPlaceholder == nullptr)
        return FALSE;
    CRect rect;
    pPlaceholder->GetWindowRect(&rect);
    pParentDlg->ScreenToClient(&rect);
    QWidget* placeholder = pPlaceholder->m_hWnd;
    pPlaceholder->SetDlgCtrlID(0);
    if (!CTreeCtrl::Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
                               TVS_SHOWSELALWAYS,
                           rect, pParentDlg, nID))
        return FALSE;
    // The tree takes the placeholder's place in the dialog's layout.
    QWidget* form = placeholder->parentWidget();
    if (form != nullptr && m_hWnd->parentWidget() != form)
        m_hWnd->setParent(form);
    if (form != nullptr && form->layout() != nullptr)
        delete form->layout()->replaceWidget(placeholder, m_hWnd);
    m_hWnd->setGeometry(placeholder->geometry());
    placeholder->hide();
    return SetUpCreated();
}

// The tree list's look: one column headed "Parameter", 160 pixels wide.
BOOL CParmTreeCtrl::SetUpCreated()
{
    auto* tree = qobject_cast<QTreeWidget*>(m_hWnd);
    if (tree == nullptr)
        return FALSE;
    CString heading;
    if (!heading.LoadString(IDS_PARAMETER_HEADING))
        heading = "Parameter";
    tree->setHeaderHidden(false);
    tree->setHeaderLabels({AfxToQt(heading)});
    tree->setColumnWidth(0, kColumnWidth);
    tree->header()->setStretchLastSection(true);
    ShowWindow(SW_SHOW);
    CreateImageLists();
    return TRUE;
}

BOOL CParmTreeCtrl::CreateImageLists()
{
    // Without its pictures the tree still works, showing plain text.
    if (!m_ImageList.Create(16, 16, ILC_COLOR | ILC_MASK, 5, 8))
        return FALSE;
    const int nFirst = m_ImageList.AddNamedBitmap(kFoldersBitmap, kImageMask);
    if (nFirst < 0) {
        GetDebugObj().DiagLine("Parameter tree folder images not loaded.");
        return FALSE;
    }
    m_nFolderImage = nFirst;
    const int nOverlay = m_ImageList.AddNamedBitmap(kCheckOverlayIcon, RGB(215, 215, 215));
    if (nOverlay >= 0)
        m_ImageList.SetOverlayImage(nOverlay, m_nCheckOverlay);
    if (m_bCheckBox) {
        if (!m_StateImageList.Create(16, 16, ILC_COLOR | ILC_MASK, 3, 0))
            return FALSE;
        m_StateImageList.AddNamedBitmap(kCheckBoxesBitmap, kImageMask);
        SetImageList(&m_StateImageList, TVSIL_STATE);
    }
    m_nOpenFolderImage = m_nFolderImage + 1;
    SetImageList(&m_ImageList, TVSIL_NORMAL);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Loading

HTREEITEM CParmTreeCtrl::InsertFolder(LPCTSTR text, DWORD dwData, HTREEITEM hParent)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, text, m_nFolderImage, m_nFolderImage,
                      0, 0, static_cast<LPARAM>(dwData), hParent, TVI_LAST);
}

// Parameter and NID nodes have no picture of their own.
HTREEITEM CParmTreeCtrl::InsertLeaf(LPCTSTR text, DWORD dwData, HTREEITEM hParent)
{
    HTREEITEM hItem = InsertItem(TVIF_TEXT | TVIF_PARAM, text, 0, 0, 0, 0, static_cast<LPARAM>(dwData), hParent,
                                 TVI_LAST);
    SetItemImage(hItem, -1, -1);
    if (m_bCheckBox)
        SetItemState(hItem, INDEXTOSTATEIMAGEMASK(1), TVIS_STATEIMAGEMASK);
    return hItem;
}

void CParmTreeCtrl::InsertDevice(const CBaseDataSrc& dataSrc, int nIndex, DWORD dwDeviceData, HTREEITEM hParent)
{
    HTREEITEM hDevice = InsertFolder(dataSrc.GetNameWithID(), 0, hParent);
    for (int n = 0; n < dataSrc.GetParmObjCount(); ++n) {
        const CParmObj* pParm = dataSrc.GetParmObj(n);
        InsertLeaf(pParm != nullptr ? pParm->GetNameUnit() : CString(), ParmData(nIndex, n), hDevice);
    }
    SetItemData(hDevice, dwDeviceData);
}

BOOL CParmTreeCtrl::LoadGroups(CQuorixDoc* pDoc, int nDataSrc)
{
    if (pDoc == nullptr)
        return FALSE;
    if (nDataSrc < 0 || nDataSrc >= pDoc->GetDataSrcCount())
        return LoadAllGroups(pDoc->m_GroupArray);
    return LoadGroupOfDevice(pDoc->m_GroupArray, nDataSrc);
}

BOOL CParmTreeCtrl::LoadAllGroups(const CGroupDataSrcArray& groups)
{
    DeleteAllItems();
    for (int g = 0; g < groups.GetSize(); ++g) {
        const CGroupDataSrcObj* pGroup = groups.GetAt(g);
        if (pGroup == nullptr)
            continue;
        HTREEITEM hGroup = InsertFolder(pGroup->GetName(), kNoData, TVI_ROOT);
        for (int m = 0; m < pGroup->GetNumMembers(); ++m) {
            const CBaseDataSrc* pDataSrc = pGroup->GetMemberDataSrc(m);
            if (pDataSrc == nullptr)
                return FALSE;
            const int nIndex = pGroup->GetMemberID(m);
            InsertDevice(*pDataSrc, nIndex, DeviceData(nIndex), hGroup);
        }
    }
    return TRUE;
}

BOOL CParmTreeCtrl::LoadGroupOfDevice(const CGroupDataSrcArray& groups, int nDataSrc)
{
    DeleteAllItems();
    for (int g = 0; g < groups.GetSize(); ++g) {
        const CGroupDataSrcObj* pGroup = groups.GetAt(g);
        if (pGroup == nullptr)
            continue;
        for (int m = 0; m < pGroup->GetNumMembers(); ++m) {
            const CBaseDataSrc* pDataSrc = pGroup->GetMemberDataSrc(m);
            if (pDataSrc == nullptr)
                return FALSE;
            if (pGroup->GetMemberID(m) != nDataSrc)
                continue;
            HTREEITEM hGroup = InsertFolder(pGroup->GetName(), kNoData, TVI_ROOT);
            InsertDevice(*pDataSrc, nDataSrc, DeviceData(nDataSrc), hGroup);
            return TRUE;
        }
    }
    return TRUE;
}

BOOL CParmTreeCtrl::LoadDataSrcs(const COwnedPtrArray<CBaseDataSrc>& dataSrcs)
{
    for (int i = 0; i < dataSrcs.GetSize(); ++i) {
        if (const CBaseDataSrc* pDataSrc = dataSrcs.GetAt(i))
            InsertDevice(*pDataSrc, i, kNoData, TVI_ROOT);
    }
    return TRUE;
}

BOOL CParmTreeCtrl::LoadActiveDataSrcs(const COwnedPtrArray<CBaseDataSrc>& dataSrcs)
{
    for (int i = 0; i < dataSrcs.GetSize(); ++i) {
        const CBaseDataSrc* pDataSrc = dataSrcs.GetAt(i);
        if (pDataSrc != nullptr && !pDataSrc->IsDeleted())
            InsertDevice(*pDataSrc, i, DeviceData(i), TVI_ROOT);
    }
    return TRUE;
}

void CParmTreeCtrl::LoadNIDList(LPCTSTR lpszTitle, const CDWordArray& nids)
{
    HTREEITEM hTitle = InsertFolder(lpszTitle, kNoData, TVI_ROOT);
    for (int i = 0; i < nids.GetSize(); ++i)
        InsertLeaf(GetParmDB().GetNIDGroupName(nids.GetAt(i)), static_cast<DWORD>(i), hTitle);
}

// ---------------------------------------------------------------------------
// Checks and selection

BOOL CParmTreeCtrl::IsItemChecked(HTREEITEM hItem) const
{
    return GetItemState(hItem, TVIS_STATEIMAGEMASK) != INDEXTOSTATEIMAGEMASK(1) ? TRUE : FALSE;
}

void CParmTreeCtrl::SetItemCheck(HTREEITEM hItem, BOOL bCheck)
{
    SetItemState(hItem, INDEXTOSTATEIMAGEMASK(bCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

BOOL CParmTreeCtrl::SelectItemByData(DWORD dwData)
{
    HTREEITEM hItem = FindItemByData(dwData);
    if (hItem == nullptr)
        return FALSE;
    ExpandAncestors(hItem);
    SelectItem(hItem);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Notifications

BOOL CParmTreeCtrl::OnReflectedClick(LRESULT*)
{
    // The parent hears the click as well.
    OnClick();
    return FALSE;
}

BOOL CParmTreeCtrl::OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT*)
{
    ShowFolderImage(notify.itemNew.hItem, notify.action, m_nFolderImage, m_nOpenFolderImage);
    return TRUE;
}

// A click on a box toggles it; a ticked parameter also shows the check
// overlay.
void CParmTreeCtrl::OnClick()
{
    UINT nFlags = 0;
    HTREEITEM hItem = HitTest(GetLastButtonPoint(), &nFlags);
    if (hItem == nullptr || !(nFlags & TVHT_ONITEMSTATEICON))
        return;
    const BOOL bNowChecked = GetItemState(hItem, TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(1);
    SetItemCheck(hItem, bNowChecked);
    SetItemState(hItem, INDEXTOOVERLAYMASK(bNowChecked ? static_cast<UINT>(m_nCheckOverlay) : 0), TVIS_OVERLAYMASK);
}
