#pragma once
// "nano-Q Status": what a nano-Q logger's configuration says, as read:
// clocks, log interval, begin time, memory use and roll-over, whether it
// logs, and its resolution. Nothing in the program opens it.

#include "drivers/korvane/smartsensors/CNanoQConfig.h"
#include "platform/ui/CDialog.h"
#include "widgets/CMyStatic.h"

class CNanoQStatusDlg : public CDialog {
    DECLARE_DYNAMIC(CNanoQStatusDlg)
public:
    enum { IDD = 23143 };
    enum {
        IDC_BANNER = 2271,
        IDC_PC_TIME = 2273,
        IDC_LOGGER_TIME = 2274,
        IDC_LOG_INTERVAL = 1323,
        IDC_BEGIN_TIME = 2278,
        IDC_MEMORY = 2279,
        IDC_ROLLOVER = 2280,
        IDC_DESCRIPTION = 1627,
        IDC_LOGGING = 2281,
        IDC_RESOLUTION = 2282,
    };

    explicit CNanoQStatusDlg(CWnd* pParent = nullptr);

    // The status texts of a configuration.
    static CString LogIntervalText(const CNanoQConfig& config);
    static CString BeginTimeText(const CNanoQConfig& config);
    static CString RolloverText(const CNanoQConfig& config);
    static CString LoggingText(const CNanoQConfig& config);
    static CString ResolutionText(const CNanoQConfig& config);
    static CString MemoryText(const CNanoQConfig& config);

    CNanoQConfig m_Config;
    // Shows the banner red instead of green.
    BOOL m_bWarning = FALSE;

protected:
    BOOL OnInitDialog() override;

private:
    CMyStatic m_Banner;
};
