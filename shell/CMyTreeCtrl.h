#pragma once
// A tree control whose items the user can drag, with the left or the right
// button, onto other items: the dragged branch moves under the item it is
// dropped on, in sorted order. A drop onto the dragged item itself, onto one
// of its descendants or onto its current parent is refused with a beep and
// changes nothing. A label edit that produced a text becomes the item's text.
//
// A moved item keeps its whole text, its images and its item data, and so
// does every item of its branch.

#include "platform/ui/CTreeCtrl.h"

#include <memory>

class CImageList;
class QObject;

class CMyTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CMyTreeCtrl)
public:
    CMyTreeCtrl();
    ~CMyTreeCtrl() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Sets (bOn) or clears style bits and lets the tree show the change.
    void SetStyleBits(DWORD dwStyle, BOOL bOn);

    // The tree's normal image list, deleted with the tree's window.
    void SetOwnedImageList(std::unique_ptr<CImageList> pImageList);

    // The end of an in-place label edit; always accepted (1).
    LRESULT OnEndLabelEdit(TVITEM* pItem);

    // The drag, step by step, as the mouse drives it (client coordinates).
    void BeginDrag(CPoint point);
    void DragOver(CPoint point);
    // Ends the drag; TRUE when the branch moved.
    BOOL EndDrag();

    BOOL IsDragging() const { return m_bDragging; }
    HTREEITEM GetDragItem() const { return m_hitemDrag; }
    HTREEITEM GetDropItem() const { return m_hitemDrop; }

    // Label edits end here; the tree's own drag replaces the parent's.
    BOOL OnReflectedEndLabelEdit(NMTVDISPINFO& info, LRESULT* pResult) override;
    // The tree's mouse filter runs the drag.
    BOOL OnReflectedBeginDrag(NMTREEVIEW&, LRESULT*) override { return TRUE; }
    BOOL OnReflectedBeginRDrag(NMTREEVIEW&, LRESULT*) override { return TRUE; }

protected:
    // Tells the user a drop was refused.
    virtual void RefuseDrop();

    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void StartMouseDrag();
    BOOL IsValidDrop(HTREEITEM hDrag, HTREEITEM hDrop) const;
    HTREEITEM MoveBranch(HTREEITEM hItem, HTREEITEM hNewParent);

    BOOL m_bDragging = FALSE;
    HTREEITEM m_hitemDrag = nullptr;
    HTREEITEM m_hitemDrop = nullptr;
    std::unique_ptr<CImageList> m_pImageList;
    std::unique_ptr<QObject> m_mouse;
};
