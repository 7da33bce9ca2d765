#pragma once
// The device pages of the maker's three smart sensors in the device
// property sheet: the temperature sensor (Orra230), the dissolved-oxygen
// sensor (Orra630) and the rain gauge (Orra830). Each shows the sensor's
// identity, firmware, log interval and clock from its configuration and
// writes a new log interval, an erase of the log memory, a clock setting
// and, for the rain gauge, a reset of the rain total. The temperature and
// DO pages can hold a live connection that reads the sensor every 1500 ms;
// the DO page calibrates the sensor on it. A live connection that is still
// open when the page's window goes is closed then.

#include "setup/device/CDevSpecificBasePage.h"

#include "platform/ui/CComboBox.h"
#include "widgets/CMyStatic.h"

#include <QFont>

#include <array>

class CCommOrra;
class CKorvaneConfig;

// What the three pages say differently.
struct COrraPageProfile {
    UINT nIDTemplate;
    const char* idFormat;
    const char* eraseQuestion;
    const char* progressLine;
    const char* invalidConfig;
    // The log interval field takes 0 to 255 minutes.
    BOOL bLogRange;
    BOOL bRain;
};

class CDevOrraPageBase : public CDevSpecificBasePage {
    DECLARE_DYNAMIC(CDevOrraPageBase)
public:
    enum {
        IDC_DEVICE_ID = 1409,
        IDC_FIRMWARE = 1420,
        IDC_DEVICE_TIME = 1407,
        IDC_LOG_INTERVAL = 1142,
        IDC_ERASE = 1490,
        IDC_SET_CLOCK = 1488,
        IDC_RESET_RAIN = 1494,
        IDC_RAIN_TOTAL = 1143,
        IDC_UPDATE = 1492,
        IDC_CONNECT = 1372,
        IDC_READING = 1421,
        IDC_COUNTS = 1435,
    };
    static constexpr UINT IDS_INIT_FAILED = 62493;
    static constexpr UINT_PTR kTimerID = 13;
    static constexpr UINT kTimerMs = 1500;
    static constexpr COLORREF kOnlineBack = 0x34E2AF;
    static constexpr COLORREF kOfflineBack = 0x0000FF;

    // Writes the changed interval and the ticked requests to the sensor;
    // 0 when the user kept the memory, a check refused or the sensor did not
    // take everything.
    BOOL UpdateDevice();
    void FillFromConfig();
    CKorvaneConfig* GetOrraConfig() const;

    CString m_strDeviceID;
    CString m_strFirmware;
    CString m_strDeviceTime;
    int m_nLogMin = 0;
    int m_bErase = 0;
    int m_bSetClock = 0;
    int m_bResetRain = 0;
    CString m_strRainTotal;
    int m_nGoodCount = 0;
    int m_nBadCount = 0;

protected:
    CDevOrraPageBase(CBaseDataSrc* pDataSrc, const COrraPageProfile& profile);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnSetActive() override;

    afx_msg void OnUpdateDevice();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

    // The live connection: the port settings into the link, the link open;
    // FALSE after the page's message.
    BOOL OpenLiveLink(const CString& openFailed);
    void CloseLiveLink();
    CCommOrra* GetOrraComm() const;
    int SensorAddress() const;
    void ShowCounts();
    static CColorProp ReadingColors(BOOL bOnline);
    void SetupReading(CMyStatic& reading, int nID);
    void EnableItem(int nID, BOOL bEnable);

    COrraPageProfile m_Profile;
    QFont m_ReadingFont;
};

class CDevOrra230Page : public CDevOrraPageBase {
    DECLARE_DYNAMIC(CDevOrra230Page)
public:
    static constexpr UINT IDD = 23042;
    static constexpr UINT IDS_OPEN_FAILED = 62826;
    static const COrraPageProfile kProfile;

    explicit CDevOrra230Page(CBaseDataSrc* pDataSrc);

    int m_bToggleRequest = 0;
    int m_bBusy = 0;
    int m_bSuspend = 0;
    CMyStatic m_Reading;

    void ToggleConnection();
    void ReadLiveReading();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnApply() override;
    BOOL OnKillActive() override;

    afx_msg void OnConnect();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void InitReadingFont();
    void SetReadingColors(BOOL bOnline);
};

class CDevOrra630Page : public CDevOrraPageBase {
    DECLARE_DYNAMIC(CDevOrra630Page)
public:
    static constexpr UINT IDD = 23032;
    static const COrraPageProfile kProfile;
    enum {
        IDC_BP = 1408,
        IDC_DO = 1418,
        IDC_PROBE = 2167,
        IDC_CAL_PERCENT = 3,
        IDC_CAL_MGL = 5,
        IDC_SATURATION = 1423,
        IDC_CONCENTRATION = 1426,
    };
    enum PendingOp { kNone = 0, kCalPercent = 1, kCalMgL = 2, kToggle = 3 };
    static constexpr const char* kOpenFailed = "Unable to open communication channel.";

    explicit CDevOrra630Page(CBaseDataSrc* pDataSrc);

    CString m_strBP;
    CString m_strDO;
    int m_nProbe = 0;
    int m_nPending = kNone;
    int m_bBusy = 0;
    int m_bSuspend = 0;
    int m_bIntervalEdited = 0;
    double m_dBP = 0.0;
    double m_dDO = 0.0;
    std::array<CMyStatic, 3> m_Readings;

    void ToggleConnection();
    void ReadLiveReadings();
    void CalibrateDOPercent();
    void CalibrateDOmgL();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    BOOL OnApply() override;
    BOOL OnKillActive() override;
    BOOL OnQueryCancel() override;

    afx_msg void OnConnect();
    afx_msg void OnCalibrateDOPercent();
    afx_msg void OnCalibrateDOmgL();
    afx_msg void OnRequestTicked();
    afx_msg void OnIntervalChanged();
    afx_msg void OnProbeChanged();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void SetOnlineState(BOOL bOnline);
    void SetReadingColors(BOOL bOnline);
    void UpdateModified();
    void EnableCalibration(BOOL bEnable);
};

class CDevOrra830Page : public CDevOrraPageBase {
    DECLARE_DYNAMIC(CDevOrra830Page)
public:
    static constexpr UINT IDD = 23038;
    static const COrraPageProfile kProfile;
    enum { IDC_REFRESH = 1471, IDC_DEBUG1 = 1553, IDC_DEBUG2 = 1554 };

    explicit CDevOrra830Page(CBaseDataSrc* pDataSrc);

protected:
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

    afx_msg void OnRefreshDisplay();
    afx_msg void OnReadRainVars();
    afx_msg void OnReadEEVars();
    DECLARE_MESSAGE_MAP()

private:
    // The debug reads: the link opened, the read, the link closed.
    void RunDebugRead(const char* okText, const char* failText, BOOL (*read)(CCommOrra&, int));
};
