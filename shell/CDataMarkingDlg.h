#pragma once
// The data-marking dialog: the user picks a parameter in the project's
// site tree and a month, sees that month's records of the parameter in a
// grid, marks or clears their Delete, Bad and Suspect flags and saves them
// back into the month's data file (the old file stays beside it as a
// numbered backup). Unsaved marks are never dropped without asking: both a
// change of parameter and a change of month ask first, and so does Close.
// Enter and Esc do nothing; only Close ends the dialog.

#include "reports/model/CReptDataBuf.h"
#include "model/CKiv2_SiteObj.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/CTreeCtrl.h"
#include "shell/CDataMarkingGrid.h"

#include <memory>
#include <vector>

class CParmObj;
class CQuorixDoc;

class CDataMarkingDlg : public CDialog {
    DECLARE_DYNAMIC(CDataMarkingDlg)
public:
    enum { IDD = 838 };
    enum : UINT {
        IDC_PARM_TREE = 1130,
        IDC_MONTH = 2408,
        IDC_GRID = 2726,
        IDC_MARK = 2730,
        IDC_UNMARK = 2731,
        IDC_TOGGLE = 2732,
        IDC_SAVE = 2135,
        IDC_CLOSE = 977,
    };
    static constexpr UINT IDS_INVALID_TIME = 62592;
    static constexpr const char* kUnsavedQuestion =
        "Data marking has changed but has not been saved.  You will lost your changes if proceed.\n\n"
        "Do you want to continue and loose your changes?";

    CDataMarkingDlg(CQuorixDoc* pDoc, CWnd* pParentWnd = nullptr);
    ~CDataMarkingDlg() override;

    CDataMarkingGrid& GetGrid() { return m_grid; }
    CTreeCtrl& GetTree() { return m_tree; }
    CDateTimeCtrl& GetMonthPicker() { return m_month; }
    const std::vector<CString>& GetDataFiles() const { return m_dataFiles; }
    const CReptDataBuf& GetDataset() const { return m_dataset; }
    // The tree item of a data source's parameter; null when none shows it.
    HTREEITEM FindParmItem(int nDataSrc, int nParm);

    BOOL ParmTreeFirstBuild();
    void LoadData();
    void LoadGrid(int nDecimals);
    BOOL UpdateDataset();

protected:
    BOOL OnInitDialog() override;
    // Enter and Esc leave the dialog open; the close box is Close.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnTreeSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMonthChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnMark();
    afx_msg void OnUnmark();
    afx_msg void OnToggle();
    afx_msg void OnSaveMarks();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    // TRUE when nothing unsaved is lost or the user lets it go.
    BOOL MayDropChanges();
    void AttachGrid();
    void SelectParm(const CKiv2_SiteTreeAddr& addr);
    const CKiv_ParmAddr* ParmAddrOf(const CKiv2_SiteTreeAddr& addr) const;
    void InsertParmItems(const CKiv_DevNode& node, HTREEITEM hParent, CKiv2_SiteTreeAddr addr);
    HTREEITEM InsertAddrItem(LPCTSTR text, HTREEITEM hParent, const CKiv2_SiteTreeAddr& addr);
    CParmObj* SelectedParm() const;
    void ReloadSelection();

    CQuorixDoc* m_pDoc;
    CTreeCtrl m_tree;
    CDateTimeCtrl m_month;
    CDataMarkingGrid m_grid;
    // One address per tree item; an item's data is its index here.
    std::vector<CKiv2_SiteTreeAddr> m_treeAddrs;
    std::vector<HTREEITEM> m_treeItems;
    // The month shown: any time inside it.
    CTime m_tMonth;
    std::vector<CString> m_dataFiles;
    CReptDataBuf m_dataset;
    BOOL m_bDataLoaded = FALSE;
    int m_nDataSrcIdx = -1;
    int m_nParmIdx = -1;
    // Set while the dialog itself puts the picker back.
    BOOL m_bRestoringMonth = FALSE;
};
