#pragma once
// "Z-Node FR Test Input": the first node's Modbus address and the number of
// nodes of a test run of the verification, whose nodes get serial numbers
// 1 to n and consecutive addresses.

#include "platform/ui/CDialog.h"

class CZNodeFRTestInputDlg : public CDialog {
    DECLARE_DYNAMIC(CZNodeFRTestInputDlg)
public:
    static constexpr UINT IDD = 868;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_FIRST_ADDR = 2380;
    static constexpr int IDC_NODE_COUNT = 2906;

    explicit CZNodeFRTestInputDlg(CWnd* pParent = nullptr);

    BYTE m_nFirstAddr = 1;
    UINT m_nNodes = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    // Enter and Esc do nothing; the two buttons end the dialog.
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnOkButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};
