#pragma once
// The second relay logger of a cascade: whether it is used, its address
// (0 to 255) and the port of the first relay it hangs on ("Port 0" to
// "Port 6", "RS-485"). The caller fills the three values, runs the dialog
// and takes them back after IDOK. Enter, Escape and the close box do
// nothing; only its OK (977) and Cancel (1000) end it.

#include "platform/ui/CDialog.h"

class CMultiPelkDlg : public CDialog {
public:
    static constexpr UINT IDD = 252;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_PORT = 1273;
    static constexpr int IDC_ENABLE = 1480;
    static constexpr int IDC_ADDRESS = 1484;

    explicit CMultiPelkDlg(CWnd* pParentWnd = nullptr);

    // Runs the dialog over a page's three cascade values; TRUE, with the
    // values taken back, after its OK.
    static BOOL EditCascade(CWnd* pParent, int& bCascade, int& nCascadeAddr, int& nCascadePort);

    int m_nCascadePort = -1;
    int m_bCascade = 0;
    int m_nCascadeAddr = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};
