#pragma once
// "Select MAWS Parameters": a fixed list of parameters under one titled
// item, each with a check box and its unit. Selecting a parameter shows its
// group's units; the unit chosen is stored into the parameter when the
// selection moves on and at OK, which also takes every check box back into
// the flags.

#include "core/CMyArrays.h"
#include "core/ui/CBaseDlg.h"
#include "widgets/CParmTreeCtrl.h"

class CSelMAWSParmDlg : public CBaseDlg {
    DECLARE_DYNAMIC(CSelMAWSParmDlg)
public:
    enum { IDD = 23069 };
    static constexpr int IDC_TREE = 1130;
    static constexpr int IDC_DEVICE = 999;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;

    explicit CSelMAWSParmDlg(CWnd* pParent = nullptr);

    CString m_strTitle = "MAWS[0]";
    CMyDWordArray m_NIDs;
    // One per NID: non-zero when the parameter is checked.
    CWordArray m_Flags;
    CString m_strDevice;
    int m_nUnit = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    void OnTreeSelChanged(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    // Stores the unit into the parameter that was shown and shows the
    // selected one's units.
    void OnTreeClick();
    // The NID index of a parameter item; -1 for the title item.
    int ParmIndexOf(HTREEITEM hItem) const;

    CParmTreeCtrl m_tree;
    HTREEITEM m_hShownItem = nullptr;
};
