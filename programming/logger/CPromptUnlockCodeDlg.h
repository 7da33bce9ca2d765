#pragma once
// "Unlock Code": asks for the service code that a logger's reset to
// manufacturer defaults needs. The typed text is not shown (a password
// edit) and the caller compares it with IsPelkUnlockCode.

#include "platform/ui/CDialog.h"

class CPromptUnlockCodeDlg : public CDialog {
public:
    static constexpr UINT IDD = 718;
    static constexpr int IDC_CODE = 2293;

    explicit CPromptUnlockCodeDlg(CWnd* pParentWnd = nullptr);

    CString m_strCode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
