#pragma once
// "Custom View Manager": the project's custom display pages with their
// open state. DoModal answers which button ended it: open (1256) or edit
// (1258) the record GetSelIndex names, make a new page (1855) or exit
// (1856). Removing a page happens here, the dialog staying open. Enter and
// Escape do nothing; the close box is Exit.

#include "platform/ui/CDialog.h"
#include "platform/ui/CImageList.h"

class CListCtrl;
class CQuorixDoc;

class CCustViewMgtDlg : public CDialog {
    DECLARE_DYNAMIC(CCustViewMgtDlg)
public:
    enum { IDD = 272 };
    enum {
        IDC_VIEWS = 1854,
        IDC_OPEN = 1256,
        IDC_EDIT = 1258,
        IDC_REMOVE = 1048,
        IDC_NEW = 1855,
        IDC_EXIT = 1856,
    };
    static constexpr UINT IDS_CUSTOM_VIEW = 62832;
    static constexpr UINT IDS_STATUS = 62833;
    static constexpr int kIconCount = 8;

    CCustViewMgtDlg(CQuorixDoc* pDoc, CWnd* pParent = nullptr);

    int GetSelIndex() const { return m_nSelIndex; }

    CImageList m_ImageList;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnOpen();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnNew();
    afx_msg void OnExit();
    afx_msg void OnDblClkViews(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    CListCtrl& ViewList() const;
    void CreateIcons();
    void FillList();
    // The record of the marked row; FALSE (after saying so) when none is.
    BOOL TakeSelection();

    CQuorixDoc* m_pDoc;
    int m_nSelIndex = -1;
};
