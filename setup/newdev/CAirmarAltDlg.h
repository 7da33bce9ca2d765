#pragma once
// "Set Airmar WS Altitude": whether the weather station uses a fixed
// altitude in GPS 2D mode, that altitude (-999.9 to 40000 m) and the
// barometric pressure correction. Enter, Escape and the close box do
// nothing; only "OK" (977) and "Cancel" (1000) end it.

#include "platform/ui/CDialog.h"

class CAirmarAltDlg : public CDialog {
public:
    static constexpr UINT IDD = 878;
    static constexpr int IDC_OK = 977;
    static constexpr int IDC_CANCEL = 1000;
    static constexpr int IDC_FIXED_NO = 2912;
    static constexpr int IDC_ALTITUDE = 1266;
    static constexpr int IDC_CORRECTION = 2914;

    explicit CAirmarAltDlg(CWnd* pParentWnd = nullptr);

    int m_nFixedAltitude = 0;
    double m_dAltitude = 0.0; // metres
    int m_nCorrection = 2;    // 0 off, 1 fixed altitude, 2 GPS altitude

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()
};
