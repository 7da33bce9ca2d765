#pragma once
// "R7 FloxwebLIVE Setup": the account at the FloxwebLIVE web data service
// (user name and password), the project's posting switch, and the project
// UUID, shown read-only. Neither Enter nor Escape closes it; only its OK
// (977) and Cancel (1000) buttons do.

#include "platform/afx/CString.h"
#include "platform/ui/CDialog.h"

class CLB700FloxwebLIVESetupDlg : public CDialog {
public:
    enum { IDD = 23276 };

    explicit CLB700FloxwebLIVESetupDlg(CWnd* pParentWnd = nullptr);

    CString m_strUserName;
    CString m_strPassword;
    CString m_strProjectUUID;
    int m_bEnable = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnButtonOK();
    afx_msg void OnButtonCancel();
    afx_msg void OnEnableClicked();
    DECLARE_MESSAGE_MAP()
};
