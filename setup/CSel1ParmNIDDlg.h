#pragma once
// "Select Parameter" over a device-library entry: the entry's default
// parameters and then its second list, by name; OK answers the chosen
// parameter's NID and does nothing while none is chosen. Enter and Escape
// leave it open.

#include "platform/ui/CDialog.h"

class CKiv_DevLibNode;
class CKiv_DevParmArray;
class CListBox;

class CSel1ParmNIDDlg : public CDialog {
    DECLARE_DYNAMIC(CSel1ParmNIDDlg)
public:
    enum { IDD = 23195 };
    static constexpr int IDC_PARMS = 979;
    static constexpr int IDC_DEVICE = 999;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;

    CSel1ParmNIDDlg(const CKiv_DevLibNode& libNode, CWnd* pParent = nullptr);

    CString m_strDevice;
    DWORD m_dwNID = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    CListBox& ParmList() const;
    // FALSE at the first parameter the list refuses.
    BOOL AddParms(const CKiv_DevParmArray& parms);

    const CKiv_DevLibNode& m_libNode;
};
