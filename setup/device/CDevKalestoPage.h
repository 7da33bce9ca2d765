#pragma once
// The OTT Kalesto page of the device property sheet: a Z distance in feet
// beside a hidden firmware text, a hidden battery text and a hidden Refresh
// button. It keeps its values on the page only; no configuration is read or
// written, and the sheet does not add it for any device type.

#include "setup/device/CDevSpecificBasePage.h"

class CDevKalestoPage : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevKalestoPage)
public:
    enum { IDD = 23036 };
    enum {
        IDC_FIRMWARE = 1289,
        IDC_BATTERY = 1301,
        IDC_Z_DISTANCE = 1478,
        IDC_REFRESH = 1471,
    };

    CDevKalestoPage() = default;
    explicit CDevKalestoPage(CBaseDataSrc* pDataSrc);

    CString m_strFirmware;
    CString m_strBattery;
    double m_dZDistance = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnApply() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;

    afx_msg void OnRefresh();
    DECLARE_MESSAGE_MAP()
};
