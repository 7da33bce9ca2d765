#pragma once
// " Unit ": the display unit of each reported parameter. The tree shows the
// report's parameters under their sites and devices; the list the units of
// the shown parameter's group. A unit chosen in the list is stored on that
// parameter at the next tree selection, page change or Close (Escape before
// then discards it); what is stored stays stored.

#include "reports/sidebar/CBaseReptSetupPg.h"

#include "platform/ui/CComboBox.h"
#include "widgets/CKiv2_SiteTreeCtrl.h"

class CParmObj;

class CReptUnitSetupPg : public CBaseReptSetupPg {
    DECLARE_DYNCREATE(CReptUnitSetupPg)
public:
    enum { IDD = 37150 };
    enum { IDC_SITE_TREE = 37151, IDC_UNIT = 37152 };

    CReptUnitSetupPg();

    CKiv2_SiteTreeCtrl m_SiteTree;
    CComboBox m_UnitList;

    // The parameter of a tree item's data, or null when the item is no
    // parameter of the document's data sources.
    CParmObj* ResolveParm(int nItemData) const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    afx_msg void OnClickTree(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg LRESULT OnSiteTreeSelChanged(WPARAM wParam, LPARAM lParam);

    // Stores the pending unit on the remembered parameter and shows the
    // selected one.
    LRESULT FollowSelection();
    void PruneUnreportedItems(HTREEITEM hFirst);
    void PruneEmptyFolders(HTREEITEM hFirst);
    BOOL IsReportedParm(const CKiv_ParmAddr* pAddr) const;

    DECLARE_MESSAGE_MAP()
};
