#pragma once
// The tree of a project's sites: the sites at the root, under each site its
// primary devices, under each device first its own parameters and then its
// sensors, under each sensor its parameters. Every item carries the index of
// an address record naming the site, device, sensor and parameter it stands
// for.
//
// The control changes nothing in the project: selections, label edits,
// check changes and drag-and-drop moves go to the notify window as messages
// (below), and the owner rebuilds the tree afterwards. Hosts set
// m_pNotifyWnd, m_bParmCheckBox and m_bContextMenu before building.
//
// A drag moves a site onto another site, a primary device onto another site
// or a device, a sensor onto another sensor or device; the user confirms the
// move before the owner hears of it. While a drag runs, timer 1 scrolls the
// tree when the pointer rests near its top or bottom edge, and timer 22
// opens the item under a pointer that rested there 750 ms.

#include "model/CKiv2_SiteObj.h"
#include "platform/afx/CPtrArray.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CTreeCtrl.h"

#include <deque>
#include <memory>

class CMenu;
class CQuorixDoc;
class QObject;

// Messages of the control to its notify window.
constexpr UINT WM_SITETREE_ITEMEXPANDED = WM_USER + 150;
constexpr UINT WM_SITETREE_SELCHANGED = WM_USER + 163;
constexpr UINT WM_SITETREE_RENAME = WM_USER + 164;
constexpr UINT WM_SITETREE_MOVESITE = WM_USER + 165;
constexpr UINT WM_SITETREE_MOVEDEVICE = WM_USER + 166;
constexpr UINT WM_SITETREE_MOVESENSOR = WM_USER + 167;
// Received: lParam the CKiv2_SiteObj whose items were enabled or disabled.
constexpr UINT WM_SITETREE_REFRESHSTATE = WM_USER + 168;
// Posted: wParam the item's address index, lParam the item.
constexpr UINT WM_SITETREE_CHECKCHANGED = WM_USER + 169;

// The address records of the items; the array owns them.
// The records are kept by value, in blocks: a tree of thousands of items
// would otherwise hold a small allocation and a pointer for each. A record
// stays where it is until RemoveAll.
class CKiv2_SiteTreeAddrArray {
public:
    CKiv2_SiteTreeAddrArray() = default;
    CKiv2_SiteTreeAddrArray(const CKiv2_SiteTreeAddrArray&) = delete;
    CKiv2_SiteTreeAddrArray& operator=(const CKiv2_SiteTreeAddrArray&) = delete;

    // Keeps a copy of the record; returns its index.
    int Add(const CKiv2_SiteTreeAddr& addr);
    int GetSize() const { return static_cast<int>(m_addrs.size()); }
    // The record at an index, or null when the index is out of range.
    CKiv2_SiteTreeAddr* GetItemAddr(int nIndex) const;
    void RemoveAll() { m_addrs.clear(); }

private:
    mutable std::deque<CKiv2_SiteTreeAddr> m_addrs;
};

// Sent by pointer with messages 1187 to 1191; valid only during the send.
struct CKiv2_SiteTreeNotify {
    CKiv2_SiteTreeAddr m_addr;  // the selected, edited or dragged item
    CKiv2_SiteTreeAddr m_addr2; // the previous selection, or the drop target
    LPCTSTR m_pszText = nullptr;

    void Clear()
    {
        m_addr.Clear();
        m_addr2.Clear();
        m_pszText = nullptr;
    }
};

class CKiv2_SiteTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CKiv2_SiteTreeCtrl)
public:
    // Resources: the six item images (mask RGB(215, 215, 215)), the overlay
    // icon appended as image 6, and the menu whose second popup is the
    // context menu.
    static constexpr UINT IDB_SITETREE_IMAGES = 450;
    static constexpr const char* kOverlayIconName = "ICON138";
    static constexpr COLORREF kImageMask = RGB(215, 215, 215);
    static constexpr UINT IDR_SITETREE_MENU = 179;
    static constexpr int kContextPopup = 1;
    // Commands of the context menu.
    static constexpr UINT ID_TREE_PROPERTY = 36350;
    static constexpr UINT ID_TREE_ENABLE_DISABLE = 36352;
    static constexpr UINT ID_TREE_REMOVE = 36348;
    static constexpr UINT ID_TREE_CALIBRATE = 36364;
    // The drag timers.
    static constexpr UINT_PTR kScrollTimerID = 1;
    static constexpr UINT kScrollTimerMs = 75;
    static constexpr UINT_PTR kHoverTimerID = 22;
    static constexpr UINT kHoverTimerMs = 750;
    // The auto-scroll zones reach this far inside the top and bottom edges.
    static constexpr int kScrollZone = 10;

    CKiv2_SiteTreeCtrl();
    ~CKiv2_SiteTreeCtrl() override;

    // The texts of a primary device's item and of a sensor's item; the
    // other windows that show the site tree name devices the same way.
    static CString DeviceText(const CQuorixDoc& doc, const CKiv_DevNode& node);
    static CString SensorText(const CQuorixDoc& doc, const CKiv_DevNode& device, const CKiv_DevNode& sensor);

    // Both also set up the mouse handling; Create builds the image list as
    // the creation handler does, a host that subclasses calls InitImageList.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // 0 without a document or sites (the tree stays as it was); otherwise
    // rebuilds every item: mode 1 sites only, 2 sites and devices with their
    // own parameters, 3 adds sensors without parameters, 0 and 4 on the
    // whole tree.
    BOOL BuildTree(CQuorixDoc* pDoc, CKiv2_SiteArray* pSites, int nMode);
    BOOL RebuildTree(CQuorixDoc* pDoc);
    BOOL InitImageList();
    // Loads the six item images and, as overlay 1, the overlay icon; FALSE
    // when the item images are missing. The device tree shows them too.
    static BOOL LoadItemImages(CImageList& images);

    BOOL SelectTreeItem(int nAddrIndex);
    HTREEITEM SearchTreeItem(int nAddrIndex) const;
    BOOL ExpandToItem(int nAddrIndex);
    void ExpandLevels(int nDepth);
    CKiv2_SiteTreeAddr* GetSelItemAddr() const;
    CKiv2_SiteTreeAddr* GetItemAddr(int nAddrIndex) const { return m_addrArray.GetItemAddr(nAddrIndex); }
    // The record behind an item's data word, or null.
    CKiv2_SiteTreeAddr* GetAddrOfItem(HTREEITEM hItem) const;
    CKiv_ParmAddr* GetItemParm(CQuorixDoc* pDoc, int nAddrIndex) const;
    HTREEITEM GetFirstParmItem(HTREEITEM hItem) const;
    void GetCheckedParmItems(CDWordArray& indexes) const;
    int FindParmItem(CQuorixDoc* pDoc, int nParmIdx, int nDataSrcIdx) const;
    void SetItemOverlay(HTREEITEM hItem, int nOverlay);
    int GetItemOverlay(HTREEITEM hItem) const;
    HTREEITEM MoveItem(HTREEITEM hItem, HTREEITEM hNewParent, HTREEITEM hInsertAfter);

    // The drop rules of the three kinds of drag.
    static BOOL CanDropSite(const CKiv2_SiteTreeAddr& drag, const CKiv2_SiteTreeAddr& target);
    static BOOL CanDropDevice(const CKiv2_SiteTreeAddr& drag, const CKiv2_SiteTreeAddr& target);
    static BOOL CanDropSensor(const CKiv2_SiteTreeAddr& drag, const CKiv2_SiteTreeAddr& target);
    // Check the rule again and send the move; 1 when sent.
    BOOL SendMoveSite(const CKiv2_SiteTreeAddr& target);
    BOOL SendMoveDevice(const CKiv2_SiteTreeAddr& target);
    BOOL SendMoveSensor(const CKiv2_SiteTreeAddr& target);

    // The context menu for an item's record, as the control would show it;
    // FALSE when it offers none.
    BOOL BuildContextMenu(CMenu& menu, const CKiv2_SiteTreeAddr& addr);

    BOOL IsDragging() const { return m_bDragging; }
    // Ends a running drag without a drop.
    void CancelDrag();
    HTREEITEM GetDragItem() const { return m_hDragItem; }
    HTREEITEM GetDropItem() const { return m_hDropItem; }
    // TRUE while the no-drop cursor is shown.
    BOOL IsNoDropCursor() const { return m_hCursor == m_hCursorNoDrop; }
    UINT GetScrollTicks() const { return m_nScrollTicks; }
    UINT_PTR GetHoverTimer() const { return m_nHoverTimer; }

    BOOL OnReflectedItemExpanding(NMTREEVIEW&, LRESULT*) override { return TRUE; }
    BOOL OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT* pResult) override;
    BOOL OnReflectedSelChanged(NMTREEVIEW& notify, LRESULT* pResult) override;
    BOOL OnReflectedEndLabelEdit(NMTVDISPINFO& info, LRESULT* pResult) override;
    BOOL OnReflectedBeginDrag(NMTREEVIEW& notify, LRESULT* pResult) override;
    BOOL OnReflectedClick(LRESULT* pResult) override;
    BOOL OnReflectedRClick(LRESULT*) override { return TRUE; }

    int m_nImageClosed = 5;
    int m_nImageOpen = 4;
    CImageList m_imageList;
    CKiv2_SiteTreeAddrArray m_addrArray;
    CWnd* m_pNotifyWnd = nullptr;
    int m_nMode = 0;
    BOOL m_bParmCheckBox = FALSE;
    BOOL m_bContextMenu = TRUE;

    // Mouse input, in client coordinates (screen for the context menu).
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    void OnContextMenu(CWnd* pWnd, CPoint point);

protected:
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnRefreshState(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CWnd* NotifyWnd() const;
    void StartMouseInput();
    void HideHorizontalScrollBar();

    // Building.
    HTREEITEM InsertAddrItem(LPCTSTR text, int nImage, HTREEITEM hParent, const CKiv2_SiteTreeAddr& addr,
                             BOOL bParm);
    void InsertParmItems(CQuorixDoc& doc, const CKiv_DevNode& node, HTREEITEM hParent, CKiv2_SiteTreeAddr addr);

    // Reflected notifications.
    BOOL OnClickStateImage(LRESULT* pResult);
    void OnBeginDrag(const NMTREEVIEW& notify);

    // Check boxes.
    void SetCheckTree(HTREEITEM hItem, BOOL bCheck);
    void SetChildrenCheck(HTREEITEM hItem, BOOL bCheck);
    void UpdateParentCheck(HTREEITEM hItem, BOOL bCheck);

    // Walks.
    void RefreshItemFlags(HTREEITEM hItem, const CKiv2_SiteObj& site);

    // Dragging.
    BOOL CanDrop(const CKiv2_SiteTreeAddr& target) const;
    void SetDragCursor(HCURSOR hCursor);
    void EndDragState();
    void OnScrollTick();
    void OnHoverExpand();
    void ScrollAndHighlight(BOOL bUp);

    HCURSOR m_hCursorArrow = nullptr;
    HCURSOR m_hCursorNoDrop = nullptr;
    HCURSOR m_hCursor = nullptr;
    std::unique_ptr<CImageList> m_pDragImage;
    BOOL m_bDragging = FALSE;
    HTREEITEM m_hDragItem = nullptr;
    HTREEITEM m_hDropItem = nullptr;
    CKiv2_SiteTreeAddr m_dragAddr;
    UINT_PTR m_nScrollTimer = 0;
    UINT m_nScrollTicks = 0;
    UINT_PTR m_nHoverTimer = 0;
    CPoint m_ptHover;
    std::unique_ptr<QObject> m_mouse;
};
