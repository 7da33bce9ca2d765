#pragma once
// "Add 4-20ma Sensor": the analog channel, the parameter, the sense
// resistor (1 to 650 ohm; the list offers 28, 56 and 120, any number may
// be typed), the values at 4 mA and 20 mA, switched power and logged value.

#include "setup/newdev/CAddAnalogSensorDlg.h"

class CAdd420maParmDlg : public CAddAnalogSensorDlg {
public:
    static constexpr UINT IDD = 331;
    static constexpr int IDC_RESISTOR = 1941;
    static constexpr int IDC_LOW_VALUE = 1885;
    static constexpr int IDC_HIGH_VALUE = 1886;

    explicit CAdd420maParmDlg(CWnd* pParentWnd = nullptr);

    CString m_strResistor;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
};
