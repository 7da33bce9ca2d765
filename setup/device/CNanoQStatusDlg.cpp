#include "setup/device/CNanoQStatusDlg.h"

#include "protocols/HexBytes.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CNanoQDeployDlg.h"

#include <QFont>
#include <QWidget>

#include <algorithm>

IMPLEMENT_DYNAMIC(CNanoQStatusDlg, CDialog)

namespace {

constexpr int kNanoQBannerPoints = 12;

} // namespace

CNanoQStatusDlg::CNanoQStatusDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

CString CNanoQStatusDlg::LogIntervalText(const CNanoQConfig& config)
{
    if (config.m_nLogInterval == 0)
        return "Disable";
    CString text;
    text.Format("%d minute(s)", config.m_nLogInterval / 60);
    return text;
}

CString CNanoQStatusDlg::BeginTimeText(const CNanoQConfig& config)
{
    if (config.m_nLogInterval == 0)
        return "n/a";
    return config.m_MissionStartTime.Format(GetAppProfile().m_strDateTimeFmtShort);
}

CString CNanoQStatusDlg::RolloverText(const CNanoQConfig& config)
{
    if (!config.m_bRollover)
        return "Disable";
    return config.m_bRolledOver ? "Enable and Rollover" : "Enable but Not rollover";
}

CString CNanoQStatusDlg::LoggingText(const CNanoQConfig& config)
{
    return config.m_bMissionRunning ? "In progress" : "Stopped";
}

CString CNanoQStatusDlg::ResolutionText(const CNanoQConfig& config)
{
    if (!config.IsExtendedModel())
        return "n/a";
    return config.m_bHighResolution ? "High" : "Low";
}

CString CNanoQStatusDlg::MemoryText(const CNanoQConfig& config)
{
    CString text;
    text.Format("%ld out of %ld samples",
                static_cast<long>(std::min(config.m_nMissionSampleCount, config.m_nSampleCapacity)),
                static_cast<long>(config.m_nSampleCapacity));
    return text;
}

BOOL CNanoQStatusDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_Banner.SubclassDlgItem(IDC_BANNER, this)) {
        m_Banner.m_crText = RGB(255, 255, 255);
        m_Banner.m_crBack = m_bWarning ? RGB(255, 0, 0) : RGB(0, 128, 0);
        m_Banner.m_nBkMode = OPAQUE;
        m_Banner.m_hWnd->setFont(QFont("MS San Serif", kNanoQBannerPoints, QFont::Bold));
    }
    const CString& longFormat = GetAppProfile().m_strDateTimeFmtLong;
    SetDlgItemText(IDC_BANNER, CNanoQDeployDlg::BannerText(m_Config));
    SetDlgItemText(IDC_LOG_INTERVAL, LogIntervalText(m_Config));
    SetDlgItemText(IDC_LOGGER_TIME, m_Config.m_DeviceClockTime.Format(longFormat));
    SetDlgItemText(IDC_PC_TIME, m_Config.m_StatusReadTime.Format(longFormat));
    SetDlgItemText(IDC_BEGIN_TIME, BeginTimeText(m_Config));
    SetDlgItemText(IDC_ROLLOVER, RolloverText(m_Config));
    SetDlgItemText(IDC_LOGGING, LoggingText(m_Config));
    SetDlgItemText(IDC_RESOLUTION, ResolutionText(m_Config));
    SetDlgItemText(IDC_MEMORY, MemoryText(m_Config));
    return TRUE;
}
