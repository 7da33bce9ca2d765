#pragma once
// "Quorix Data Flag": the data-flag rules of one device's parameters,
// edited in place (there is no working copy). Each rule takes three lines
// of the list. "&Close" ends the dialog with OK.

#include "alarms/ui/CParmRuleSetupDlg.h"

class CParmFlg;
class CParmFlgArray;

class CKiv2_SetupQuorixDataFlgDlg : public CParmRuleSetupDlg {
    DECLARE_DYNAMIC(CKiv2_SetupQuorixDataFlgDlg)
public:
    enum { IDD = 23221 };
    enum {
        IDC_FLAG_LIST = 2583,
        IDC_EDIT = 1258,
        IDC_ADD = 1046,
        IDC_REMOVE = 2500,
        IDC_COPY = 1047,
        IDC_CLOSE = 977,
    };

    CKiv2_SetupQuorixDataFlgDlg(CBaseDataSrc* pDataSrc, CQuorixDoc* pDoc, CWnd* pParent = nullptr);

    // The three list lines of a rule numbered nNumber.
    static void DescribeRule(const CParmFlg& flag, int nNumber, CString lines[3]);

protected:
    void OnOK() override {}
    void OnCancel() override {}
    void FillList(int nParm) override;
    void UpdateButtons() override;
    afx_msg void OnSelChangeList();
    afx_msg void OnAdd();
    afx_msg void OnEdit();
    afx_msg void OnRemove();
    afx_msg void OnCopy();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CParmFlgArray* GetSelFlags() const;
    // The rule of the selected list line, or -1.
    int GetSelRule() const;
};
