#pragma once
// "Add NMEA183 Sonar": the logger port of an NMEA 0183 depth sounder and
// its mounting depth in feet. Enter, Escape and the close box do nothing.

#include "platform/ui/CDialog.h"

class CAddNMEA183Sonar : public CDialog {
public:
    static constexpr UINT IDD = 23176;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_PORT = 1274;
    static constexpr int IDC_DEPTH = 1143;

    explicit CAddNMEA183Sonar(CWnd* pParentWnd = nullptr);

    int m_nPort = -1;
    double m_dDepth = 0.0; // feet

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};
