#pragma once
// Asks for one sample interval and one log interval, typed as whole
// minutes or as seconds followed by "sec". The caller sets both in
// seconds, runs the dialog and reads them back after IDOK.

#include "platform/ui/CDialog.h"

class CSampLogIntvInputDlg : public CDialog {
    DECLARE_DYNAMIC(CSampLogIntvInputDlg)
public:
    static constexpr UINT IDD = 869;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_SAMPLE_INTERVAL = 1012;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;

    explicit CSampLogIntvInputDlg(CWnd* pParent = nullptr);

    int m_nSampleInterval = 0; // seconds
    int m_nLogInterval = 0;    // seconds

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Enter and Escape do not end the dialog: only its buttons do.
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnKillfocusLogInterval();
    afx_msg void OnKillfocusSampleInterval();
    afx_msg void OnOKClicked();
    afx_msg void OnCancelClicked();

    DECLARE_MESSAGE_MAP()

private:
    CString m_strLogInterval;
    CString m_strSampleInterval;
};
