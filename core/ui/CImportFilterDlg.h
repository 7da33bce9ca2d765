#pragma once
// "Import Filter": the value filters of a generic import's columns. The
// list shows one line per column; the right side shows the filter of the
// chosen column (conditions and their limits), and switching columns keeps
// what was set for each. Callers hand the dialog a copy of their columns
// and take it back only after IDOK, so Cancel discards every change.

#include "core/ImportDefinition.h"
#include "platform/ui/CDialog.h"

#include <functional>

class CImportFilterDlg : public CDialog {
public:
    enum { IDD = 806 };
    explicit CImportFilterDlg(CWnd* pParentWnd = nullptr);

    CImportColumnArray m_columns;
    // The list's text of a column's parameter (the parameter library's
    // label of its NID). Without one the NID is shown in hexadecimal.
    std::function<CString(DWORD dwNID)> m_parmLabel;

    // The filter shown on the right, by filter bit and by limit.
    int m_bFilter[CImportColumn::FilterBitCount] = {};
    double m_dLimit[CImportColumn::LimitCount] = {};
    int m_nShownColumn = -1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnColumnChange();
    DECLARE_MESSAGE_MAP()

private:
    void StoreShownColumn();
    void ShowColumn(int nColumn);
};
