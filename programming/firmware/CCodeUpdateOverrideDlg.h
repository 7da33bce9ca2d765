#pragma once
// "Code Update Firmware Version": asks for the service code that stands in
// for a logger's firmware version when its boot loader cannot tell it.
// Only the two buttons close it (Enter and Escape do nothing); the code is
// never shown once typed nor written anywhere.

#include "platform/ui/CDialog.h"

class CCodeUpdateOverrideDlg : public CDialog {
public:
    static constexpr UINT IDD = 728;
    static constexpr int IDC_EXIT = 2325;
    static constexpr int IDC_OVERRIDE = 2326;
    static constexpr int IDC_CODE = 2327;
    // The result of the Exit button.
    static constexpr int kExitResult = 1856;

    explicit CCodeUpdateOverrideDlg(CWnd* pParentWnd = nullptr);

    CString m_strCode;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnExit();
    afx_msg void OnOverride();

    DECLARE_MESSAGE_MAP()
};
