#pragma once
// The device page of the maker's loggers in the device setup sheet: the
// logger's identity, clock and rain total, its log and sample intervals
// and the one-shot requests (erase the log memory, set the clock, reset
// the rain total), written to the logger with Update or Apply. The
// analog channels' scaling is kept in the page's copy of the channel list
// and goes to the logger with the intervals; its controls stay hidden.

#include "setup/device/CKiv2_DevSetup_DevBasePg.h"

#include "drivers/korvane/loggers/C420maConfigPtrArray.h"
#include "platform/ui/CComboBox.h"

class CKorvaneConfig;

// What the two generations of the logger page do differently.
struct CLoggerPageProfile {
    UINT nIDTemplate;
    // Intervals as whole minutes in number fields (log 0 to 255), else the
    // texts of minutes or "N sec".
    BOOL bWholeMinutes;
    // The 10-second and both-or-neither checks beside the multiple check.
    BOOL bFullIntervalChecks;
    // "V%d.%02d" without the build number.
    BOOL bShortFirmware;
    // "Reprogram Pelk" shown for the KS230 string, the Pelk and the loggers
    // 0x100001 to 0x100007.
    BOOL bReprogramForLoggers;
    // The scaling group follows the AdvanceInterface setting; else hidden.
    BOOL bScalingByAdvance;
    // Channel types 13 and 16 shown beside 4-20 mA and millivolt.
    BOOL bTwoPointTypes;
    const char* resistorMessage;
    // Wind subtype 12 counts in the wind-average check beside 9 and 10.
    BOOL bWindSubtype12;
};

class CKiv_DevSetup_PelkPg : public CKiv2_DevSetup_DevBasePg {
    DECLARE_DYNAMIC(CKiv_DevSetup_PelkPg)
public:
    static constexpr UINT IDD = 23216;
    // " Pelk ".
    static constexpr UINT IDS_CAPTION = 62931;
    static constexpr UINT IDS_KS230_PROFILE_TITLE = 62889;

    static constexpr int IDC_CHANNEL = 1881;
    static constexpr int IDC_PARM = 1680;
    static constexpr int IDC_DEVICE_ID = 1409;
    static constexpr int IDC_FIRMWARE = 1420;
    static constexpr int IDC_DEVICE_TIME = 1407;
    static constexpr int IDC_RAIN_LABEL = 2083;
    static constexpr int IDC_RAIN_TOTAL = 1143;
    static constexpr int IDC_ERASE = 1490;
    static constexpr int IDC_RESET_RAIN = 1494;
    static constexpr int IDC_SET_CLOCK = 1488;
    static constexpr int IDC_RESISTOR = 1941;
    static constexpr int IDC_VALUE_20MA = 1886;
    static constexpr int IDC_VALUE_4MA = 1885;
    static constexpr int IDC_POINT1 = 2159;
    static constexpr int IDC_POINT2 = 2161;
    static constexpr int IDC_LOGGED_NORMAL = 2151;
    static constexpr int IDC_LOG_INTERVAL = 1142;
    static constexpr int IDC_SAMPLE_INTERVAL = 1012;
    static constexpr int IDC_SCALING_GROUP = 1976;
    static constexpr int IDC_LABEL_4MA = 1973;
    static constexpr int IDC_LABEL_20MA = 1974;
    static constexpr int IDC_UPDATE = 1492;
    static constexpr int IDC_REFRESH = 1471;
    static constexpr int IDC_TEST = 1553;
    static constexpr int IDC_DEBUG2 = 1554;
    static constexpr int IDC_UPDATE_KS230 = 1964;
    static constexpr int IDC_REPROGRAM = 1493;
    static constexpr int IDC_RESET_EVAPORATION = 1965;

    // Channel entry types the scaling controls show.
    static constexpr int kChannel420ma = 0;
    static constexpr int kChannelMillivolt = 1;
    static constexpr int kChannelType13 = 13;
    static constexpr int kChannelMilliampTwoPoint = 16;

    CKiv_DevSetup_PelkPg();
    explicit CKiv_DevSetup_PelkPg(CBaseDataSrc* pDataSrc);
    ~CKiv_DevSetup_PelkPg() override;

    static const CLoggerPageProfile kSetupSheetProfile;
    static BOOL IsReprogrammedType(DWORD dwDevType);
    // The multiple check alone: FALSE after its message.
    static BOOL CheckMultipleInterval(int nSampleSec, int nLogSec);

    // ---- Interval texts, shared with the interval dialog
    // 1 to 59 seconds and any count that is not whole minutes as "N sec",
    // whole minutes as the number of minutes, so that every interval
    // reads back as itself.
    static CString FormatLogIntervalText(int nSeconds);
    // "N sec" (the number before "sec", after the first character) is
    // seconds, a plain number minutes; the number is read as a whole
    // number, so "2.5" reads as 2. Nothing readable gives 0.
    static int ParseLogIntervalText(const CString& text);
    // A whole number, optionally followed by "sec"; anything else ("2.5",
    // "sec", "abc", nothing) is said to the user and refused.
    static BOOL CheckIntervalText(const CString& text);
    static BOOL IsIntervalText(const CString& text);

    // ---- What the controls show (tests read them)
    const CString& GetLogIntervalText() const { return m_strLogInterval; }
    const CString& GetSampleIntervalText() const { return m_strSampleInterval; }
    int GetLogIntervalSec() const { return m_nLogInterval; }
    int GetSampleIntervalSec() const { return m_nSampleInterval; }
    const C420maConfigPtrArray& GetChannelList() const { return m_Channels; }

    // Sends the changed settings and the ticked requests to the logger;
    // FALSE when a check refused them or the logger did not take them all.
    BOOL WriteLoggerConfig();
    void ShowDeviceConfig();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnOK() override;
    void OnCancel() override;

protected:
    CKiv_DevSetup_PelkPg(CBaseDataSrc* pDataSrc, const CLoggerPageProfile& profile, UINT nIDCaption);
    // The log interval in seconds each time the page shows the intervals.
    virtual void OnLogIntervalShown(int /*nSeconds*/) {}
    CString IntervalText(int nSeconds) const;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnUpdateLogger();
    afx_msg void OnRefreshDisplay();
    afx_msg void OnTestButton();
    afx_msg void OnReadEEVars();
    afx_msg void OnUpdateKS230Profile();
    afx_msg void OnSelchangeChannel();
    afx_msg void OnKillfocusLogInterval();
    afx_msg void OnKillfocusSampleInterval();
    afx_msg void OnReprogramLogger();
    afx_msg void OnResetEvaporation();

    DECLARE_MESSAGE_MAP()

private:
    CKorvaneConfig* GetLoggerConfig() const;
    BOOL UsesConfigIntervals() const;
    BOOL HasEvaporationParm() const;
    BOOL CheckWindAverage();
    void ShowScalingControls(int nType);
    void HideScalingGroup();
    void FinishScalingGroup();
    BOOL IsWindSubtype(DWORD dwKind) const;
    void ShowItem(int nID, BOOL bShow);
    void EnableItem(int nID, BOOL bEnable);
    void HideSheet(BOOL bHide);

    CComboBox m_ChannelCombo;
    CComboBox m_ParmCombo;
    CString m_strDeviceID;
    CString m_strFirmware;
    CString m_strDeviceTime;
    CString m_strRainTotal;
    int m_bErase = 0;
    int m_bResetRain = 0;
    int m_bSetClock = 0;
    CString m_strResistor;
    double m_d20maValue = 0.0;
    double m_d4maValue = 0.0;
    int m_nChannelIndex = 0;
    double m_dPoint1Value = 0.0;
    double m_dPoint2Value = 0.0;
    int m_nLoggedValue = 0;
    CString m_strLogInterval;
    CString m_strSampleInterval;
    int m_nLogInterval = 0;
    int m_nSampleInterval = 0;
    C420maConfigPtrArray m_Channels;
    int m_nCurrentChannel = -1;
    CLoggerPageProfile m_Profile;
};
