#pragma once
// "Sigma Theta ": the wind-direction parameter whose hourly direction spread
// a report computes. The caller fills the names and their values (in
// pairs) and may preset the selected value; after IDOK the selected value
// is the chosen entry's. Only "&OK" (977) and "&Cancel" (1000) close it;
// the close box is Cancel.

#include "core/CMyArrays.h"
#include "platform/ui/CDialog.h"

class CSigmaThetaDlg : public CDialog {
public:
    enum { IDD = 840 };
    explicit CSigmaThetaDlg(CWnd* pParentWnd = nullptr);

    CMyStringArray m_names;
    CMyDWordArray m_values;
    int m_nSelected = -1;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnGuardedOK();
    afx_msg void OnGuardedCancel();
    DECLARE_MESSAGE_MAP()
};
