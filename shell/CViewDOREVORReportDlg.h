#pragma once
// Lists the summary reports (.rql_sum) a DOREVOR gas chromatograph left in
// the project's data folder and opens the chosen one with the desktop's
// program for it. The caller appends the reports' full paths to
// m_ReportPaths before DoModal. Only "&Close" ends the dialog: Enter,
// Escape and the close box do nothing.

#include "core/CMyArrays.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

class CViewDOREVORReportDlg : public CDialog {
    DECLARE_DYNAMIC(CViewDOREVORReportDlg)
public:
    enum { IDD = 761 };
    enum { IDC_REPORT_LIST = 2402, IDC_VIEW = 2403, IDC_CLOSE = 1259 };

    explicit CViewDOREVORReportDlg(CWnd* pParent = nullptr);

    CListBox m_ReportList;
    CMyStringArray m_ReportPaths;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnView();
    afx_msg void OnCloseButton();

    DECLARE_MESSAGE_MAP()

private:
    // One line per report, its file name, with its position in the paths
    // as item data; the first line selected.
    void FillReportList();
};
