#pragma once
// The tree in which dialogs show and pick parameters: the project's
// interrogation groups with their devices and each device's parameters, a
// list of devices with their parameters, or a titled list of parameter
// NIDs. One column headed "Parameter"; folders mark group and device nodes;
// with m_bCheckBox set before creation, parameter nodes carry check boxes
// that a click on the box toggles.
//
// Every node carries a 32-bit value that hosts decode:
//   group, title, and device of LoadDataSrcs     0xFFFFFFFF
//   device of a group tree or LoadActiveDataSrcs  data-source index << 16 | 0xFFFF
//   parameter                                     data-source index << 16 | parameter index
//   entry of a NID list                           its position in the list

#include "platform/afx/CPtrArray.h"
#include "platform/ui/CImageList.h"
#include "platform/ui/CTreeCtrl.h"

class CBaseDataSrc;
class CGroupDataSrcArray;
class CQuorixDoc;
template <class T>
class COwnedPtrArray;

class CParmTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CParmTreeCtrl)
public:
    static constexpr const char* kFoldersBitmap = "FOLDERS";
    static constexpr const char* kCheckBoxesBitmap = "CHKBOXS";
    static constexpr const char* kCheckOverlayIcon = "ICON138";
    static constexpr COLORREF kImageMask = RGB(255, 0, 0);
    static constexpr UINT IDS_PARAMETER_HEADING = 62586;
    static constexpr int kColumnWidth = 160;
    static constexpr DWORD kNoData = 0xFFFFFFFF;

    CParmTreeCtrl() = default;

    // Creates the control in place of the dialog's control nID, which it
    // hides, with the same id.
    BOOL Create(UINT nID, CWnd* pParentDlg);
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // All groups when nDataSrc is not a data-source index of the document,
    // else the first group holding that data source with only that device.
    BOOL LoadGroups(CQuorixDoc* pDoc, int nDataSrc);
    // FALSE as soon as a member has no data source; the nodes added so far
    // stay.
    BOOL LoadAllGroups(const CGroupDataSrcArray& groups);
    // FALSE, with the tree empty, when a member visited on the way has no
    // data source; TRUE with the tree empty when no group holds it.
    BOOL LoadGroupOfDevice(const CGroupDataSrcArray& groups, int nDataSrc);
    // Both add to what the tree shows.
    BOOL LoadDataSrcs(const COwnedPtrArray<CBaseDataSrc>& dataSrcs);
    // Null entries and deleted data sources are passed over.
    BOOL LoadActiveDataSrcs(const COwnedPtrArray<CBaseDataSrc>& dataSrcs);
    void LoadNIDList(LPCTSTR lpszTitle, const CDWordArray& nids);

    // TRUE for any node but an unchecked box: nodes without a box count.
    BOOL IsItemChecked(HTREEITEM hItem) const;
    // The box only; the check overlay stays as it is.
    void SetItemCheck(HTREEITEM hItem, BOOL bCheck);
    // Selects the first node, depth-first, with that value and opens the
    // nodes above it.
    BOOL SelectItemByData(DWORD dwData);

    BOOL OnReflectedItemExpanding(NMTREEVIEW&, LRESULT*) override { return TRUE; }
    BOOL OnReflectedItemExpanded(NMTREEVIEW& notify, LRESULT* pResult) override;
    // Label edits are kept.
    BOOL OnReflectedEndLabelEdit(NMTVDISPINFO&, LRESULT* pResult) override
    {
        *pResult = 1;
        return TRUE;
    }
    BOOL OnReflectedClick(LRESULT* pResult) override;
    BOOL OnReflectedRClick(LRESULT*) override { return TRUE; }

    CImageList m_ImageList;
    CImageList m_StateImageList;
    int m_nFolderImage = 0;
    int m_nOpenFolderImage = 1;
    int m_nCheckOverlay = 1;
    BOOL m_bCheckBox = FALSE;

private:
    BOOL SetUpCreated();
    BOOL CreateImageLists();
    HTREEITEM InsertFolder(LPCTSTR text, DWORD dwData, HTREEITEM hParent);
    HTREEITEM InsertLeaf(LPCTSTR text, DWORD dwData, HTREEITEM hParent);
    // A device node with its parameter nodes; the device's data is set
    // after its parameters.
    void InsertDevice(const CBaseDataSrc& dataSrc, int nIndex, DWORD dwDeviceData, HTREEITEM hParent);
    void OnClick();
};
