#pragma once
// CTreeCtrl: a tree of labelled items with item data, images, check boxes
// and in-place label editing. An HTREEITEM names an item while it exists.
//
// The parent hears TVN_SELCHANGING (a non-zero result keeps the old
// selection) and TVN_SELCHANGED (action TVC_BYMOUSE for the user,
// TVC_UNKNOWN for the program), TVN_ITEMEXPANDING and TVN_ITEMEXPANDED,
// TVN_ENDLABELEDIT (a zero result throws the edit away), TVN_BEGINDRAG when
// the user starts dragging an item, TVN_KEYDOWN, TVN_DELETEITEM for every
// item that goes, and NM_CLICK, NM_DBLCLK and NM_RCLICK. A non-zero answer
// to NM_CLICK keeps the tree from toggling a check box under the click.
//
// State image 1 is an unchecked and 2 a checked box. Only a tree with the
// TVS_CHECKBOXES style toggles boxes itself; on other trees the program
// sets the state images and the click notification decides. Overlay images
// (state bits 8 to 11) are drawn over the item's image.

#include "platform/ui/CWnd.h"

class CImageList;

constexpr UINT TVHT_NOWHERE = 0x1;
constexpr UINT TVHT_ONITEMICON = 0x2;
constexpr UINT TVHT_ONITEMLABEL = 0x4;
constexpr UINT TVHT_ONITEM = 0x46;
constexpr UINT TVHT_ONITEMSTATEICON = 0x40;

using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

struct TVSORTCB {
    HTREEITEM hParent = nullptr;
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};

class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(const TVINSERTSTRUCT* lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    HTREEITEM GetFirstVisibleItem() const;
    // How many whole items the client area shows.
    UINT GetVisibleCount() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    UINT GetCount() const;
    // The item after hItem in depth-first order: its first child, else the
    // next sibling of it or of its nearest ancestor that has one.
    HTREEITEM GetNextDepthFirstItem(HTREEITEM hItem) const;
    // The first item, depth-first from the root, whose data word is dwData.
    HTREEITEM FindItemByData(DWORD_PTR dwData) const;

    BOOL SelectItem(HTREEITEM hItem);
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    // Opens every item above hItem.
    void ExpandAncestors(HTREEITEM hItem);

    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    // After an item was expanded or collapsed: an expanded item showing the
    // closed folder shows the open one; anything else shows the closed one.
    void ShowFolderImage(HTREEITEM hItem, UINT nAction, int nClosedImage, int nOpenImage);
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    BOOL GetItem(TVITEM* pItem) const;
    BOOL SetItem(const TVITEM* pItem);
    BOOL GetCheck(HTREEITEM hItem) const;
    BOOL SetCheck(HTREEITEM hItem, BOOL fCheck = TRUE);

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

    // Starts editing the label; the parent hears TVN_ENDLABELEDIT.
    BOOL EditLabel(HTREEITEM hItem);
    BOOL SortChildren(HTREEITEM hItem);
    BOOL SortChildrenCB(const TVSORTCB* pSort);
    // The item at a point of the client area; pFlags tells which part of
    // it: TVHT_ONITEMSTATEICON, TVHT_ONITEMICON or TVHT_ONITEMLABEL.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // A picture of the item's image and label for a drag; the caller owns
    // it. Null for a bad item.
    CImageList* CreateDragImage(HTREEITEM hItem);
    // Where, in client coordinates, a mouse button last went down or up:
    // the point of the click being notified.
    CPoint GetLastButtonPoint() const;
    // Scrolls the items by whole lines (negative: up).
    void ScrollLines(int nLines);
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;
    UINT GetIndent() const;
    void SetIndent(UINT nIndent);
    BOOL SetTextColor(COLORREF cr);
    BOOL SetBkColor(COLORREF cr);

protected:
    // The tree hears its own notifications before its parent does:
    // OnChildNotify hands each to the handler of its code. A handler returns
    // TRUE when the tree answers the notification itself, with the answer in
    // *pResult (0 unless the handler sets another), and the parent then
    // does not hear it; FALSE passes it on to the parent. The handlers here
    // pass every notification on, and other codes always go on.
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    virtual BOOL OnReflectedItemExpanding(NMTREEVIEW&, LRESULT*) { return FALSE; }
    virtual BOOL OnReflectedItemExpanded(NMTREEVIEW&, LRESULT*) { return FALSE; }
    virtual BOOL OnReflectedSelChanged(NMTREEVIEW&, LRESULT*) { return FALSE; }
    virtual BOOL OnReflectedEndLabelEdit(NMTVDISPINFO&, LRESULT*) { return FALSE; }
    virtual BOOL OnReflectedBeginDrag(NMTREEVIEW&, LRESULT*) { return FALSE; }
    virtual BOOL OnReflectedBeginRDrag(NMTREEVIEW&, LRESULT*) { return FALSE; }
    virtual BOOL OnReflectedClick(LRESULT*) { return FALSE; }
    virtual BOOL OnReflectedRClick(LRESULT*) { return FALSE; }
};
