#pragma once
// "Add mV Sensor": a sensor profile from the built-in millivolt table, the
// analog channel and the profile's two calibration points. "Generic" shows
// the points for editing; the two radiation sensors ask for their
// calibration multiplier instead. Every opening starts on "Generic".

#include "setup/newdev/CAddAnalogSensorDlg.h"

struct CmVSensorProfile;

class CAddmVParmDlg : public CAddAnalogSensorDlg {
public:
    static constexpr UINT IDD = 23104;
    static constexpr int IDC_SENSOR = 1882;
    static constexpr int IDC_MULTIPLIER_LABEL = 2220;
    static constexpr int IDC_MULTIPLIER = 2221;
    static constexpr int IDC_POINT1_MV = 1955;
    static constexpr int IDC_POINT1_VALUE = 1890;
    static constexpr int IDC_POINT2_MV = 1901;
    static constexpr int IDC_POINT2_VALUE = 1903;

    explicit CAddmVParmDlg(CWnd* pParentWnd = nullptr);

    CString m_strMultiplierLabel;
    CString m_strMultiplier;
    double m_dPoint1Value = 0.0;
    double m_dPoint1mV = 0.0;
    double m_dPoint2Value = 0.0;
    double m_dPoint2mV = 0.0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSelChangeSensor();

    DECLARE_MESSAGE_MAP()

private:
    // The profile of the sensor list's selection; null after its message.
    const CmVSensorProfile* SelectedProfile();
    void ShowProfileGroups(DWORD dwProfileID);
    // Reads the multiplier; FALSE when it is not a number or the user
    // turns down a value outside [dLow, dHigh].
    BOOL ReadMultiplier(double dLow, double dHigh, double& dMultiplier);
};
