#pragma once
// A side-bar page that edits the report's parameters one selection at a
// time: its tree shows the attached report's sites, devices and sensors
// with only the parameters the report holds. Selecting an item loads the
// values of its parameter (or of the first parameter below it) into the
// page; a change applies to the selected parameter, or to every parameter
// below the selected site or device, and the report takes the page once
// and regenerates once.

#include "reports/sidebar/CReportToolEx.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

#include <functional>

class CParmObj;

class CReportItemTreePage : public CReportToolEx {
    DECLARE_DYNAMIC(CReportItemTreePage)
public:
    explicit CReportItemTreePage(UINT nTreeID);
    ~CReportItemTreePage() override;

    // Rebuilds the tree from the attached report and selects the report's
    // last option-page item. The page's values are loaded when it is shown
    // or the user selects an item. FALSE when the tree control is missing.
    BOOL LoadTree();
    // Loads the selected item's parameter into the page and remembers the
    // selection in the report. Ignored while the tree loads.
    void LoadSelection();

    void DetachReport(CMirelReportDoc& doc) override;

    CKiv2_SiteTreeCtrl& GetTree() { return m_tree; }
    // The selected item's data (its address index); -1 for none.
    int GetSelectedItem() const { return m_nSelItem; }
    BOOL IsTreeLoaded() const { return m_bLoaded; }
    // The parameter of a tree item: its own, or for a site or device item
    // that of its first descendant addressing one; null for none.
    CParmObj* ResolveParm(HTREEITEM hItem) const;

protected:
    // Copies a parameter's values into the page's fields.
    virtual void LoadParmValues(CParmObj& /*parm*/) {}
    // The report takes the page's values (once per applied change).
    virtual void HandToReport() {}
    // The graph page also selects the first child of the first root.
    virtual BOOL SelectsFirstChildOnLoad() const { return FALSE; }

    // Gives every parameter of the selection the change, then lets the
    // report take the page and regenerate. FALSE (nothing applied) without
    // a report or a selection.
    BOOL ApplyToSelection(const std::function<void(CParmObj&)>& apply);

    BOOL AttachTree();
    afx_msg LRESULT OnTreeSelChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

    CKiv2_SiteTreeCtrl m_tree;

private:
    void PruneToReportItems();
    BOOL IsReportParm(const CParmObj* pParm) const;
    CParmObj* ParmOfItemData(int nAddrIndex) const;
    void VisitParms(HTREEITEM hItem, const std::function<void(CParmObj&)>& apply);

    UINT m_nTreeID;
    int m_nSelItem = -1;
    BOOL m_bLoading = FALSE;
    BOOL m_bLoaded = FALSE;
};
