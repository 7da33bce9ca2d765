#pragma once
// "Custom Modbus Scale": a sensor range mapped to a register range, which
// a logger (or a sensor behind it) uses for the values it serves over
// Modbus. The caller sets the five fields, runs the dialog and reads them
// back after OK.

#include "platform/ui/CDialog.h"

class CModbusScaleDlg : public CDialog {
public:
    static constexpr UINT IDD = 830;
    static constexpr int IDC_ENABLE = 2299;
    static constexpr int IDC_LOW_VALUE = 1885;
    static constexpr int IDC_HIGH_VALUE = 1886;
    static constexpr int IDC_LOW_REG = 1887;
    static constexpr int IDC_HIGH_REG = 1888;

    explicit CModbusScaleDlg(CWnd* pParentWnd = nullptr);

    float m_fLowValue = 0.0f;
    float m_fHighValue = 10000.0f;
    UINT m_nLowReg = 0;
    UINT m_nHighReg = 65535;
    int m_bEnabled = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnEnableCheck();

    DECLARE_MESSAGE_MAP()

private:
    void EnableScaleEdits(BOOL bEnable);
};
