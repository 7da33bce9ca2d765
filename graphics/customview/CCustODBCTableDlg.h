#pragma once
// Sets the prefix of the project's ODBC table names and gives single data
// sources their own table name and single parameters their own field
// name. The names go straight into the data-source and parameter objects
// as the tree's selection moves; the prefix goes into the application
// settings on "Close", the only way out (Enter, Escape and the close box
// do nothing).

#include "platform/ui/CDialog.h"
#include "widgets/CParmTreeCtrl.h"

class CBaseDataSrc;
class CParmObj;
class CQuorixDoc;

class CCustODBCTableDlg : public CDialog {
    DECLARE_DYNAMIC(CCustODBCTableDlg)
public:
    enum { IDD = 831 };
    enum {
        IDC_PREFIX_ENABLE = 2695,
        IDC_PREFIX = 2696,
        IDC_NAME_ENABLE = 2697,
        IDC_NAME = 2698,
        IDC_TABLE_LABEL = 2699,
        IDC_FIELD_LABEL = 2700,
        IDC_PARM_TREE = 2303,
        IDC_CLOSE = 1259,
    };
    // Tree data at or above this marks no data source.
    static constexpr DWORD kFirstNoDataSrc = 0xFFFF0000;

    explicit CCustODBCTableDlg(CWnd* pParent = nullptr);

    int m_bPrefixEnabled = 0;
    CString m_strPrefix;
    int m_bNameEnabled = 0;
    CString m_strName;
    CParmTreeCtrl m_ParmTree;
    CQuorixDoc* m_pDoc = nullptr;
    CParmObj* m_pSelParm = nullptr;
    CBaseDataSrc* m_pSelDataSrc = nullptr;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    void OnClose();
    void OnPrefixEnable();
    void OnNameEnable();
    void OnClickParmTree(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void TakeTreeClick();
    void StoreSelection();
    void ApplyPrefixRule();
    void ApplyNameRule();
    void ShowNameLabel(BOOL bTable);
};
