#pragma once
// The device page of the OTT Thalimedes float-operated shaft encoder: its
// stored configuration as last read (clock, firmware, battery, intervals,
// baud rate, SDI-12 address, DTR output with its four activation times,
// storage delta, pulley circumference, last reading), changed by the user
// and written back with Update or Apply together with the one-shot
// requests (erase the storage, reverse the rotation, set the clock,
// calibrate). The parameter source reads (Refresh Display) and writes the
// configuration. The newer page names the station with its Device Name
// field; CDevThaliPage, the same page in the device property sheet, with
// the General page's description.

#include "setup/device/CKiv2_DevSetup_DevBasePg.h"

#include "platform/ui/CCommonCtrls.h"

#include <array>

class COTTThaliConfig;

class CKiv_DevSetup_ThaliPg : public CKiv2_DevSetup_DevBasePg {
    DECLARE_DYNAMIC(CKiv_DevSetup_ThaliPg)
public:
    enum { IDD = 23227 };
    enum {
        IDC_DEVICE_TIME = 1288,
        IDC_DTR_DURATION = 1312,
        IDC_ERASE = 1313,
        IDC_REVERSE = 1316,
        IDC_SET_CLOCK = 1315,
        IDC_FIRMWARE = 1289,
        IDC_SDI12_ADDRESS = 1319,
        IDC_STORAGE_DELTA = 1310,
        IDC_BATTERY = 1301,
        IDC_BAUD = 1318,
        IDC_STORAGE_INTERVAL = 1308,
        IDC_SAMPLE_INTERVAL = 1306,
        IDC_PULLEY = 1320,
        IDC_LAST_READING = 1321,
        IDC_CALIBRATION = 1322,
        IDC_CALIBRATE = 1317,
        IDC_ACTIVATION1 = 1355,
        IDC_DEVICE_NAME = 2627,
        IDC_REFRESH = 1471,
        IDC_UPDATE = 1492,
    };
    static constexpr int kActivationTimes = 4;
    static constexpr int kNoActivationMinutes = 1799;
    static constexpr int kMinutesPerDay = 1440;
    static constexpr double kMinPulley = 0.01;
    static constexpr double kMaxPulley = 9.999;
    static constexpr int kDeviceNameLength = 10;
    static constexpr const char* kInvalidConfig =
        "Invalid device configuration.  Select proper communication settings then press the 'Detect' button on "
        "the 'General' tab to retrieve a valid configuration from the Thalimedes.";

    CKiv_DevSetup_ThaliPg();
    explicit CKiv_DevSetup_ThaliPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate = IDD, BOOL bPropSheet = FALSE);
    ~CKiv_DevSetup_ThaliPg() override;

    CDateTimeCtrl& ActivationPicker(int i) { return m_Activation.at(static_cast<size_t>(i)); }

    CString m_strDeviceTime;
    int m_nDtrDuration = 0;
    int m_bErase = 0;
    int m_bReverse = 0;
    int m_bSetClock = 0;
    CString m_strFirmware;
    CString m_strSdi12Address;
    double m_dStorageDelta = 0;
    CString m_strBattery;
    int m_nBaudIndex = -1;
    int m_nStorageInterval = 0;
    int m_nSampleInterval = 0;
    double m_dPulley = 0;
    CString m_strLastReading;
    double m_dCalibration = 0;
    int m_bCalibrate = 0;
    CString m_strDeviceName;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;

    afx_msg void OnCalibrate();
    afx_msg void OnSelchangeStorageInterval();
    afx_msg void OnRefreshDisplay();
    afx_msg void OnUpdateDevice();
    DECLARE_MESSAGE_MAP()

private:
    COTTThaliConfig* GetConfig() const;
    void FillFromConfig(const COTTThaliConfig& config);
    void ShowActivationTimes(BOOL bCreate);
    int PickerMinutes(int i) const;
    void FillLists();
    void PassLogInterval(int nIndex);
    CString StationName() const;

    BOOL m_bPropSheet = FALSE;
    double m_dShownPulley = 0;
    std::array<CDateTimeCtrl, kActivationTimes> m_Activation;
    std::array<int, kActivationTimes> m_ActivationMinutes{};
};

class CDevThaliPage : public CKiv_DevSetup_ThaliPg {
    DECLARE_DYNAMIC(CDevThaliPage)
public:
    enum { IDD = 23056 };
    CDevThaliPage() : CKiv_DevSetup_ThaliPg(nullptr, IDD, TRUE) {}
    explicit CDevThaliPage(CBaseDataSrc* pDataSrc) : CKiv_DevSetup_ThaliPg(pDataSrc, IDD, TRUE) {}
};
