#pragma once
// The "Navigation Panel" docking bar as far as the site tree goes: the
// active project's site tree, its owner. The panel's other sections (the
// basemap and report lists and the interrogation tool bar) are not built
// yet; the bar holds the site tree alone.
//
// The tree's selection, rename and move messages go on to the document
// handler (the project document's own tree handlers unless another is set)
// with the active project and the handler's answer goes back to the tree;
// without a project or a handler the answer is 0 and nothing changes.
// The refresh message of an enable or disable is passed on to the tree.

#include "platform/ui/COXSizeControlBar.h"
#include "shell/CKiv2_SiteTreeCtrl.h"

class CQuorixDoc;

// The project document's side of the tree's messages.
class CSiteTreeDocHandler {
public:
    virtual ~CSiteTreeDocHandler() = default;
    virtual LRESULT OnTreeSelect(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeRename(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeMoveSite(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeMoveDevice(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
    virtual LRESULT OnTreeMoveSensor(CQuorixDoc& doc, const CKiv2_SiteTreeNotify& notify) = 0;
};

class CSiteTreePanelBar : public COXSizeControlBar {
    DECLARE_DYNAMIC(CSiteTreePanelBar)
public:
    static constexpr UINT IDC_SITE_TREE = 1130;

    CSiteTreePanelBar();

    CKiv2_SiteTreeCtrl& GetSiteTree() { return m_siteTree; }

    // The project the panel shows; null detaches it and empties the tree.
    void SetDocument(CQuorixDoc* pDoc);
    CQuorixDoc* GetDocument() const { return m_pDoc; }
    // Rebuilds the tree from the project and selects the item selected
    // before, else the first site's first device; FALSE without a project.
    BOOL UpdateSiteTree();
    void ClearSiteTree();

    // The handler keeps ownership; null stops the forwarding.
    void SetDocHandler(CSiteTreeDocHandler* pHandler) { m_pHandler = pHandler; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;
    DECLARE_MESSAGE_MAP()

private:
    LRESULT ForwardToDocument(UINT message, const CKiv2_SiteTreeNotify& notify);

    CKiv2_SiteTreeCtrl m_siteTree;
    CQuorixDoc* m_pDoc = nullptr;
    CSiteTreeDocHandler* m_pHandler;
    int m_nSelAddrIndex = -1; // the selected item's address index
};
