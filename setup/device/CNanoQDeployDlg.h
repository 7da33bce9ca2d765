#pragma once
// "nano-Q Deployment": the settings of a nano-Q logger's next mission (log
// interval, when logging begins, memory roll-over, high resolution, clock
// synchronisation), checked against the logger model's limits and written
// into the configuration it holds. Deploy asks before it goes (a mission
// erases the logger's data) and keeps the choices as the defaults of the
// next deployment. Nothing in the program opens it.

#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CDialog.h"
#include "widgets/CMyStatic.h"

class CNanoQDeployDlg : public CDialog {
    DECLARE_DYNAMIC(CNanoQDeployDlg)
public:
    enum { IDD = 696 };
    enum {
        IDC_BANNER = 2271,
        IDC_PC_TIME = 2273,
        IDC_LOGGER_TIME = 2274,
        IDC_LOG_INTERVAL = 1142,
        IDC_BEGIN_NEXT = 2279,
        IDC_BEGIN_AT = 1103,
        IDC_BEGIN_TIME = 2278,
        IDC_SYNC_CLOCK = 1814,
        IDC_ROLLOVER = 2272,
        IDC_HIGH_RES = 2280,
        IDC_HINT_DAYS = 2330,
        IDC_HINT_YEARS = 2331,
        IDC_HINT_255 = 2332,
        IDC_HINT_16383 = 2333,
        IDC_DEPLOY = 977,
        IDC_CANCEL = 1000,
    };
    static constexpr long kBasicMaxMinutes = 255;
    static constexpr long kExtendedMaxMinutes = 16383;
    static constexpr const char* kBadInterval = "Log interval must be between 0 to %d minutes.";
    static constexpr const char* kStopQuestion =
        "Setting log interval to 0 will stop the nano-Q.  Would you like to continue?";
    static constexpr const char* kEarlyQuestion =
        "Setting 'begin log time' to a time earlier than current device time will force logging to start at the "
        "next log interval.  Would you like to continue?";
    static constexpr const char* kEraseQuestion =
        "Deploying this nano-Q device will erase all existing data from the device.  Please interrogate the "
        "device before deploying.\n\nWould you like to continue with the deployment and lose all existing data "
        "from the device.";

    explicit CNanoQDeployDlg(CWnd* pParent = nullptr);

    // "nano-Q ID:     " and the ROM id.
    static CString BannerText(const CNanoQConfig& config);

    CString m_strPCTime;
    CString m_strLoggerTime;
    long m_lLogIntervalMin = 0;
    CString m_strBanner;
    int m_nBeginMode = 0;
    CNanoQConfig m_Config;
    CTime m_BeginTime;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}

    afx_msg void OnBeginMode();
    afx_msg void OnDeploy();
    afx_msg void OnCancelButton();
    DECLARE_MESSAGE_MAP()

private:
    // The begin-log time of the mission, or FALSE when the user stopped.
    BOOL TakeBeginTime(__time64_t& begin);
    void KeepAsDefaults();

    CMyStatic m_Banner;
    CDateTimeCtrl m_BeginPicker;
};
