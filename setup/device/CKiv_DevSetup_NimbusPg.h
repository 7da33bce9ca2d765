#pragma once
// The device page of the OTT Nimbus bubbler level sensor: the sensor's
// stored configuration as last read (clock, firmware, battery, intervals,
// baud rate, SDI-12 address, DTR output and its four activation times,
// storage delta, measuring mode and tube length, last reading), changed by
// the user and written back with Update or Apply together with the one-shot
// requests (erase the storage, run the pump, set the clock, calibrate).
// The page never talks to the sensor itself: the parameter source reads
// (Refresh Display) and writes the configuration. CDevNimbusPage is the
// same page in the device property sheet, where the station ID is the
// General page's description and the storage interval is shown there too.

#include "setup/device/CKiv2_DevSetup_DevBasePg.h"

#include "platform/ui/CCommonCtrls.h"

#include <array>

class COTTNimbusConfig;

class CKiv_DevSetup_NimbusPg : public CKiv2_DevSetup_DevBasePg {
    DECLARE_DYNAMIC(CKiv_DevSetup_NimbusPg)
public:
    enum { IDD = 23228 };
    enum {
        IDC_DEVICE_TIME = 1288,
        IDC_DTR_DURATION = 1312,
        IDC_ERASE = 1313,
        IDC_PUMP = 1469,
        IDC_SET_CLOCK = 1315,
        IDC_FIRMWARE = 1289,
        IDC_SDI12_ADDRESS = 1319,
        IDC_STORAGE_DELTA = 1310,
        IDC_BATTERY = 1301,
        IDC_BAUD = 1318,
        IDC_STORAGE_INTERVAL = 1308,
        IDC_SAMPLE_INTERVAL = 1306,
        IDC_TUBE_LENGTH = 1474,
        IDC_TUBE_LABEL = 1476,
        IDC_LAST_READING = 1321,
        IDC_CALIBRATION = 1322,
        IDC_CALIBRATE = 1317,
        IDC_MODE = 1311,
        IDC_ACTIVATION1 = 1355,
        IDC_REFRESH = 1471,
        IDC_UPDATE = 1492,
    };
    static constexpr int kActivationTimes = 4;
    // A picker in its none state is written as this many minutes.
    static constexpr int kNoActivationMinutes = 1799;
    static constexpr int kMinutesPerDay = 1440;
    static constexpr double kMinTubeLength = 0.01;
    static constexpr double kMaxTubeLength = 655.0;
    static constexpr double kMaxCalibration = 300.0;
    static constexpr const char* kInvalidConfig =
        "Invalid device configuration.  Select proper communication settings then press the 'Detect' button on "
        "the 'General' tab to retrieve a valid configuration from the Nimbus.";

    CKiv_DevSetup_NimbusPg();
    explicit CKiv_DevSetup_NimbusPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate = IDD, BOOL bPropSheet = FALSE);
    ~CKiv_DevSetup_NimbusPg() override;

    // The seconds an interval list entry names; -1 outside the list.
    static int IntervalSeconds(int nIndex);
    // The range checks of the measurement; every failure is shown.
    BOOL ValidateMeasurement();
    CDateTimeCtrl& ActivationPicker(int i) { return m_Activation.at(static_cast<size_t>(i)); }

    CString m_strDeviceTime;
    int m_nDtrDuration = 0;
    int m_bErase = 0;
    int m_bPump = 0;
    int m_bSetClock = 0;
    CString m_strFirmware;
    CString m_strSdi12Address;
    double m_dStorageDelta = 0;
    CString m_strBattery;
    int m_nBaudIndex = -1;
    int m_nStorageInterval = 0;
    int m_nSampleInterval = -1;
    double m_dTubeLength = 0;
    CString m_strLastReading;
    double m_dCalibration = 0;
    int m_bCalibrate = 0;
    int m_nMode = 0;
    CString m_strStationID;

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
    COTTNimbusConfig* GetValidConfig(BOOL bReport) const;
    void FillFromConfig(const COTTNimbusConfig& config);
    BOOL ShowDeviceConfig();
    void ShowTubeLengthLabel();
    void CreateActivationTimeCtrl(int i, int nMinutes);
    void ShowActivationTime(int i, int nMinutes);
    int PickerMinutes(int i) const;
    void FillLists();
    void PassLogInterval();
    void CopyDescription();

    BOOL m_bPropSheet = FALSE;
    // The tube length as shown from the configuration: written back only
    // when the user changed it, so that the unit conversion never moves
    // the device's value.
    double m_dShownTubeLength = 0;
    std::array<CDateTimeCtrl, kActivationTimes> m_Activation;
    std::array<int, kActivationTimes> m_ActivationMinutes{};
};

class CDevNimbusPage : public CKiv_DevSetup_NimbusPg {
    DECLARE_DYNAMIC(CDevNimbusPage)
public:
    enum { IDD = 23035 };
    CDevNimbusPage() : CKiv_DevSetup_NimbusPg(nullptr, IDD, TRUE) {}
    explicit CDevNimbusPage(CBaseDataSrc* pDataSrc) : CKiv_DevSetup_NimbusPg(pDataSrc, IDD, TRUE) {}
};
