#pragma once
// A plain form of six MAWS station settings and a clock option. The caller
// presets the values before DoModal and reads them back after OK; the form
// has no link and sends nothing itself.

#include "core/ui/CBaseDlg.h"

class CMAWSSetup : public CBaseDlg {
    DECLARE_DYNAMIC(CMAWSSetup)
public:
    enum { IDD = 23071 };
    enum {
        IDC_ALTITUDE = 1266,
        IDC_BATTERY_CAPACITY = 1272,
        IDC_PS_LEVEL = 1271,
        IDC_QMN = 1275,
        IDC_QMS = 1267,
        IDC_WIND_DIRECTION = 1269,
        IDC_SYNC_CLOCK = 1339,
        IDC_OK = 977,
        IDC_CANCEL = 1000,
    };

    explicit CMAWSSetup(CWnd* pParent = nullptr);

    double m_dAltitude = 0;
    double m_dBatteryCapacity = 0;
    double m_dPSLevel = 0;
    double m_dQMN = 0;
    double m_dQMS = 0;
    double m_dWindDirection = 0;
    int m_bSyncClock = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnOKButton();
    afx_msg void OnCancelButton();
    DECLARE_MESSAGE_MAP()
};
