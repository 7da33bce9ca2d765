#pragma once
// "Add KS230 TempString": the string's profile file (.ks1) and the logger
// port it hangs on. OK loads the profile; a profile that does not load
// (its loader tells the user why) keeps the dialog open. Enter, Escape and
// the close box do nothing.

#include "model/CKS230Profile.h"
#include "platform/ui/CDialog.h"
#include "platform/ui/SECBrowseFileEdit.h"

class CAddKS230Dlg : public CDialog {
public:
    static constexpr UINT IDD = 23175;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_PROFILE = 1963;
    static constexpr int IDC_PORT = 1273;
    static constexpr UINT IDS_SELECT_PROFILE = 62896;

    explicit CAddKS230Dlg(CWnd* pParentWnd = nullptr);

    CString m_strProfile;
    int m_nPort = -1;
    CKS230Profile m_Profile;
    SECBrowseFileEdit m_ProfileEdit;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};
