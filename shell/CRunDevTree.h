#pragma once
// The device tree of the device list view: the project's interrogation
// groups at the root, under each group its devices. A group item's data word
// is 0x80000000 plus the group's index; a device item's is the member id the
// group holds for it (its data-source index). The tree changes nothing
// itself: label edits, selections and expansions go to the notify window
// (the parent when none is set) as messages.

#include "platform/afx/CPtrArray.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CTreeCtrl.h"

class CGroupDataSrcArray;

class CRunDevTree : public CTreeCtrl {
    DECLARE_DYNAMIC(CRunDevTree)
public:
    // Messages to the notify window.
    static constexpr UINT WM_RUNTREE_RENAME_DEVICE = WM_USER + 132; // wParam index, lParam text
    static constexpr UINT WM_RUNTREE_SELECT_DEVICE = WM_USER + 133; // wParam index
    static constexpr UINT WM_RUNTREE_RENAME_GROUP = WM_USER + 148;  // wParam group, lParam text
    static constexpr UINT WM_RUNTREE_SELECT_GROUP = WM_USER + 149;  // wParam group
    static constexpr UINT WM_RUNTREE_EXPANDED = WM_USER + 150;      // wParam action, lParam item

    static constexpr DWORD kGroupItemFlag = 0x80000000;
    static constexpr UINT IDB_DEVICE_BITMAPS = 541;
    static constexpr int kBitmapWidth = 23;
    static constexpr COLORREF kTextColor = RGB(2, 15, 125);
    static constexpr int kImageClosed = 5;
    static constexpr int kImageOpen = 4;
    static constexpr int kDeviceImage = 1;

    CRunDevTree();
    ~CRunDevTree() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // Takes over a template's tree and gives it the tree's images and
    // colours, as creation does.
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);

    // Fills the tree with the groups and their devices; 0 without groups or
    // at a member that is not a data source (what was inserted stays).
    int FillTree(const CGroupDataSrcArray* pGroups);
    // One root item per data source, the array index as data word; 0 at the
    // first element that is not a data source.
    int FillTree(const CPtrArray* pDataSrcs);
    // Selects the item with the data word, opening its ancestors; 1 when
    // found.
    int SelectItemByData(DWORD dwData);

    static BOOL IsGroupData(DWORD dwData) { return (dwData >> 16) == 0x8000 ? TRUE : FALSE; }

    CWnd* m_pNotifyWnd = nullptr;

protected:
    BOOL OnReflectedItemExpanding(NMTREEVIEW&, LRESULT*) override { return TRUE; }
    BOOL OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT* pResult) override;
    BOOL OnReflectedSelChanged(NMTREEVIEW& notify, LRESULT* pResult) override;
    BOOL OnReflectedEndLabelEdit(NMTVDISPINFO& info, LRESULT* pResult) override;

private:
    CWnd* NotifyWnd() const;
    void InitImagesAndColors();

    CImageList m_bitmapImages;
    CImageList m_treeImages;
};
