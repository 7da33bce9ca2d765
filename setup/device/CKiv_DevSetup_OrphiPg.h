#pragma once
// The device page of the OTT Orphimedes bubbler level sensor: its clock,
// firmware and battery, storage interval, measuring mode with the tube
// length, and the last reading, written back with Update or Apply together
// with the one-shot requests (erase the storage, set the clock, calibrate).
// The parameter source reads (Refresh Display) and writes the
// configuration. CDevOrphiPage is the same page in the device property
// sheet, which also shows the storage interval on its General page.

#include "setup/device/CKiv2_DevSetup_DevBasePg.h"

class COTTOrphiConfig;

class CKiv_DevSetup_OrphiPg : public CKiv2_DevSetup_DevBasePg {
    DECLARE_DYNAMIC(CKiv_DevSetup_OrphiPg)
public:
    enum { IDD = 23229 };
    enum {
        IDC_DEVICE_TIME = 1288,
        IDC_ERASE = 1313,
        IDC_SET_CLOCK = 1315,
        IDC_FIRMWARE = 1289,
        IDC_BATTERY = 1301,
        IDC_STORAGE_INTERVAL = 1308,
        IDC_MODE = 1311,
        IDC_TUBE_LENGTH = 1474,
        IDC_TUBE_LABEL = 1476,
        IDC_LAST_READING = 1321,
        IDC_CALIBRATION = 1322,
        IDC_CALIBRATE = 1317,
        IDC_REFRESH = 1471,
        IDC_UPDATE = 1492,
    };
    static constexpr double kMinTubeLength = 0.01;
    static constexpr double kMaxTubeLength = 655.0;
    static constexpr double kMaxCalibration = 300.0;
    static constexpr const char* kInvalidConfig =
        "Invalid device configuration.  Select proper communication settings then press the 'Detect' button on "
        "the 'General' tab to retrieve a valid configuration from the Orphimedes.";

    CKiv_DevSetup_OrphiPg();
    explicit CKiv_DevSetup_OrphiPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate = IDD, BOOL bPropSheet = FALSE);
    ~CKiv_DevSetup_OrphiPg() override;

    BOOL ValidateMeasurement();

    CString m_strDeviceTime;
    int m_bErase = 0;
    int m_bSetClock = 0;
    CString m_strFirmware;
    CString m_strBattery;
    int m_nStorageInterval = 0;
    int m_nMode = 0;
    double m_dTubeLength = 0;
    CString m_strLastReading;
    double m_dCalibration = 0;
    int m_bCalibrate = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    afx_msg void OnCalibrate();
    afx_msg void OnSelchangeStorageInterval();
    afx_msg void OnSelchangeMeasuringMode();
    afx_msg void OnRefreshDisplay();
    afx_msg void OnUpdateDevice();
    DECLARE_MESSAGE_MAP()

private:
    COTTOrphiConfig* GetConfig() const;
    void FillFromConfig(const COTTOrphiConfig& config);
    void ShowTubeLengthLabel();
    void FillLists();
    void PassLogInterval(int nIndex);

    BOOL m_bPropSheet = FALSE;
    // The tube length as shown from the configuration: written back only
    // when the user changed it, so that the unit conversion never moves
    // the device's value.
    double m_dShownTubeLength = 0;
};

class CDevOrphiPage : public CKiv_DevSetup_OrphiPg {
    DECLARE_DYNAMIC(CDevOrphiPage)
public:
    enum { IDD = 23034 };
    CDevOrphiPage() : CKiv_DevSetup_OrphiPg(nullptr, IDD, TRUE) {}
    explicit CDevOrphiPage(CBaseDataSrc* pDataSrc) : CKiv_DevSetup_OrphiPg(pDataSrc, IDD, TRUE) {}
};
