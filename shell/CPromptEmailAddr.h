#pragma once
// Asks for an e-mail address, taken as typed.

#include "platform/ui/CDialog.h"

class CPromptEmailAddr : public CDialog {
    DECLARE_DYNAMIC(CPromptEmailAddr)
public:
    enum { IDD = 23237 };
    enum { IDC_ADDRESS = 2390 };

    explicit CPromptEmailAddr(CWnd* pParent = nullptr);

    CString m_strAddress;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};
