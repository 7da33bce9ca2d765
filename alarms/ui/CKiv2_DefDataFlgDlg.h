#pragma once
// "Define Data Flag": one data-flag rule of a parameter. The caller copies
// the rule into m_Flg before the modal run and takes it back after IDOK;
// nothing is refused.

#include "datasrc/CParmFlg.h"
#include "platform/ui/CDialog.h"

class CKiv2_DefDataFlgDlg : public CDialog {
    DECLARE_DYNAMIC(CKiv2_DefDataFlgDlg)
public:
    enum { IDD = 23222 };
    enum {
        IDC_CONDITION = 2576,
        IDC_VALUE_A = 1691,
        IDC_VALUE_B = 1692,
        IDC_VALUE_B_LABEL = 2577,
        IDC_FLAG = 2578,
        IDC_REPLACE = 2582,
        IDC_REPLACE_TEXT = 2579,
        IDC_IN_GRAPH = 2580,
        IDC_IN_FLOXWEB = 2581,
    };

    explicit CKiv2_DefDataFlgDlg(CWnd* pParent = nullptr);

    CParmFlg m_Flg;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnSelChangeCondition();
    DECLARE_MESSAGE_MAP()

private:
    void ApplyLayout();

    // The three option bits as check states, in bit order.
    int m_bOptions[3] = {};
};
