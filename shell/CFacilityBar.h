#pragma once
// The facility bar: a docking bar of a frame with one tab, "Facility1",
// holding the facility tree of the Users folder's sim.qpr. The bar owns
// its trees and deletes them when it goes.

#include "core/COwnedPtrArray.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/COXSizeControlBar.h"
#include "shell/CFacilityTreeCtrl.h"

class CFrameWnd;
class CQuorixDoc;

class CFacilityBar : public COXSizeControlBar {
    DECLARE_DYNAMIC(CFacilityBar)
public:
    static constexpr UINT IDC_TABS = 59648;
    static constexpr UINT IDC_FACILITY_TREE = 101;
    static constexpr const char* kProjectFileName = "sim.qpr";
    static constexpr const char* kFirstTabName = "Facility1";

    CFacilityBar();
    ~CFacilityBar() override;

    // Docks the bar in the frame; FALSE when the bar or its tab window
    // cannot be made (a missing project file only leaves the tab empty).
    BOOL CreateBar(CFrameWnd* pParentWnd, LPCTSTR lpszTitle, UINT nID);

    // Rebuilds every tree of the document's file (file names compared
    // without regard to case) from the document.
    void Refresh(const CQuorixDoc& doc);

    int GetTreeCount() const { return m_trees.GetSize(); }
    CFacilityTreeCtrl* GetTree(int nIndex) const { return m_trees.GetAt(nIndex); }
    CTabCtrl& GetTabs() { return m_tabs; }

    void OnUpdateCmdUI(CFrameWnd*, BOOL) override {}

protected:
    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    DECLARE_MESSAGE_MAP()

private:
    void AddFacilityTree(LPCTSTR lpszProjectPath, LPCTSTR lpszTabName);
    void PlaceTrees();

    CTabCtrl m_tabs;
    COwnedPtrArray<CFacilityTreeCtrl> m_trees;
};
