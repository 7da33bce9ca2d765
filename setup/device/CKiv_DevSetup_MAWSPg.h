#pragma once
// The device page of the Vaisala MAWS weather station: the station's
// calibration settings (altitude, barometer level, wind direction, the QMS
// and QMN sensitivities, battery capacity) and log interval, three status
// values, and the one-shot requests (set the clock, erase the data flash,
// reprogram the station). Apply hands a new configuration to the station's
// parameter source and names every item it could not write. Values are
// shown shortened (whole numbers or tenths); a shown value the user did not
// change is written as the station's own, so nothing is changed by merely
// showing it. CDevMAWSPage is the same page in the device property sheet,
// whose General page holds the log interval.

#include "setup/device/CKiv2_DevSetup_DevBasePg.h"

#include "platform/afx/CString.h"

class CMAWSConfig;

class CKiv_DevSetup_MAWSPg : public CKiv2_DevSetup_DevBasePg {
    DECLARE_DYNAMIC(CKiv_DevSetup_MAWSPg)
public:
    enum { IDD = 23232 };
    enum {
        IDC_ALTITUDE = 1266,
        IDC_BATTERY_CAPACITY = 1272,
        IDC_BAROMETER_LEVEL = 1271,
        IDC_QMN = 1275,
        IDC_QMS = 1267,
        IDC_WIND_DIRECTION = 1269,
        IDC_SET_CLOCK = 1339,
        IDC_ERASE_FLASH = 1342,
        IDC_LOG_INTERVAL = 1142,
        IDC_REMAINING_BATTERY = 1387,
        IDC_EXTERNAL_DC = 1401,
        IDC_INTERNAL_TEMPERATURE = 1389,
        IDC_FORCE_REPROGRAM = 1344,
        IDC_WRITE_WIND_DIRECTION = 1751,
    };
    static constexpr int kMinLogMinutes = 1;
    static constexpr int kMaxLogMinutes = 1440;
    static constexpr const char* kInvalidConfig =
        "Invalid device configuration.  Select proper communication settings then press the 'Detect' button on "
        "the 'General' tab to retrieve a valid configuration from the MAWS.";
    static constexpr const char* kNewIntervalQuestion =
        "Warning: You have selected a new log interval.  For this change to take effect, Quorix needs to reprogram "
        "the MAWS.\n\nWould you like to continue? ";

    CKiv_DevSetup_MAWSPg();
    explicit CKiv_DevSetup_MAWSPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate = IDD, BOOL bPropSheet = FALSE);
    ~CKiv_DevSetup_MAWSPg() override;

    // The failure message of a write's result mask; empty when every item
    // was written.
    static CString FailureText(int nMask);
    static double Whole(double dValue);
    static double Tenths(double dValue);

    double m_dAltitude = 0;
    double m_dBatteryCapacity = 0;
    double m_dBarometerLevel = 0;
    double m_dQMN = 0;
    double m_dQMS = 0;
    double m_dWindDirection = 0;
    int m_bSetClock = 0;
    int m_bEraseFlash = 0;
    int m_nLogInterval = 0;
    double m_dRemainingBattery = 0;
    double m_dExternalDC = 0;
    double m_dInternalTemperature = 0;
    int m_bForceReprogram = 0;
    int m_bWriteWindDirection = 0;
    int m_nLoadedLogInterval = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;
    BOOL OnApply() override;

    afx_msg void OnWindDirectionCheck();
    DECLARE_MESSAGE_MAP()

private:
    CMAWSConfig* GetValidConfig() const;
    // The value to write: the station's own when the page still shows it
    // as loaded, else the page's.
    static double Edited(double dShown, double dLoadedShown, double dStation);
    int WriteStation(const CMAWSConfig& config);

    BOOL m_bPropSheet = FALSE;
    // The shortened values the page showed at its first activation.
    double m_dShownAltitude = 0;
    double m_dShownBatteryCapacity = 0;
    double m_dShownBarometerLevel = 0;
    double m_dShownQMN = 0;
    double m_dShownQMS = 0;
    double m_dShownWindDirection = 0;
};

class CDevMAWSPage : public CKiv_DevSetup_MAWSPg {
    DECLARE_DYNAMIC(CDevMAWSPage)
public:
    enum { IDD = 23029 };
    CDevMAWSPage() : CKiv_DevSetup_MAWSPg(nullptr, IDD, TRUE) {}
    explicit CDevMAWSPage(CBaseDataSrc* pDataSrc) : CKiv_DevSetup_MAWSPg(pDataSrc, IDD, TRUE) {}
};
