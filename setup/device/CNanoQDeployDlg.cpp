#include "setup/device/CNanoQDeployDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "protocols/HexBytes.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/DateTimeCtrlAt.h"

#include <QFont>
#include <QWidget>

IMPLEMENT_DYNAMIC(CNanoQDeployDlg, CDialog)

BEGIN_MESSAGE_MAP(CNanoQDeployDlg, CDialog)
    ON_BN_CLICKED(CNanoQDeployDlg::IDC_BEGIN_NEXT, OnBeginMode)
    ON_BN_CLICKED(CNanoQDeployDlg::IDC_BEGIN_AT, OnBeginMode)
    ON_BN_CLICKED(CNanoQDeployDlg::IDC_DEPLOY, OnDeploy)
    ON_BN_CLICKED(CNanoQDeployDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

namespace {

constexpr int kDeployBannerPoints = 12;
constexpr const char* kDeployPickerFormat = "MM/dd/yyyy h:mm tt";

void ShowDeployHint(CWnd& dialog, int nID, BOOL bShow)
{
    if (CWnd* pHint = dialog.GetDlgItem(nID))
        pHint->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

} // namespace

CNanoQDeployDlg::CNanoQDeployDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    if (HasSettingsServices())
        m_nBeginMode = GetAppProfile().m_nDefBegLogOption != 0 ? 1 : 0;
}

CString CNanoQDeployDlg::BannerText(const CNanoQConfig& config)
{
    return CString("nano-Q ID:     ") + FormatHexBytes(config.GetRomID());
}

void CNanoQDeployDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PC_TIME, m_strPCTime);
    DDX_Text(pDX, IDC_LOGGER_TIME, m_strLoggerTime);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_lLogIntervalMin);
    DDX_Text(pDX, IDC_BANNER, m_strBanner);
    DDX_Radio(pDX, IDC_BEGIN_NEXT, m_nBeginMode);
    DDX_Check(pDX, IDC_SYNC_CLOCK, m_Config.m_bSyncClock);
    DDX_Check(pDX, IDC_ROLLOVER, m_Config.m_bRollover);
    DDX_Check(pDX, IDC_HIGH_RES, m_Config.m_bHighResolution);
}

BOOL CNanoQDeployDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_Banner.SubclassDlgItem(IDC_BANNER, this)) {
        m_Banner.m_crText = RGB(255, 255, 255);
        m_Banner.m_crBack = RGB(2, 15, 125);
        m_Banner.m_nBkMode = OPAQUE;
        m_Banner.m_hWnd->setFont(QFont("MS San Serif", kDeployBannerPoints, QFont::Bold));
    }
    m_strBanner = BannerText(m_Config);
    m_lLogIntervalMin = m_Config.m_nLogInterval / 60;
    const CString& format = GetAppProfile().m_strDateTimeFmtLong;
    m_strLoggerTime = m_Config.m_DeviceClockTime.Format(format);
    m_strPCTime = m_Config.m_StatusReadTime.Format(format);
    m_BeginTime = m_Config.m_DeviceClockTime;
    if (CreateDateTimeCtrlAt(this, IDC_BEGIN_TIME, m_BeginPicker, m_BeginTime, 0))
        m_BeginPicker.SetFormat(kDeployPickerFormat);
    UpdateData(FALSE);
    OnBeginMode();
    const BOOL bExtended = m_Config.IsExtendedModel();
    ShowDeployHint(*this, IDC_HINT_YEARS, bExtended);
    ShowDeployHint(*this, IDC_HINT_16383, bExtended);
    ShowDeployHint(*this, IDC_HINT_DAYS, !bExtended);
    ShowDeployHint(*this, IDC_HINT_255, !bExtended);
    if (CWnd* pHighRes = GetDlgItem(IDC_HIGH_RES))
        pHighRes->EnableWindow(bExtended);
    GotoDlgCtrl(GetDlgItem(IDC_LOG_INTERVAL));
    return FALSE;
}

void CNanoQDeployDlg::OnBeginMode()
{
    UpdateData(TRUE);
    if (m_BeginPicker.GetSafeHwnd() != nullptr)
        m_BeginPicker.EnableWindow(m_nBeginMode == 1);
}

BOOL CNanoQDeployDlg::TakeBeginTime(__time64_t& begin)
{
    begin = 0;
    if (m_lLogIntervalMin == 0 || m_nBeginMode != 1)
        return TRUE;
    const __time64_t picked = m_BeginTime.GetTime();
    begin = picked - picked % 60;
    if (begin >= m_Config.m_DeviceClockTime.GetTime())
        return TRUE;
    if (AfxMessageBox(kEarlyQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    begin = 0;
    return TRUE;
}

void CNanoQDeployDlg::OnDeploy()
{
    if (!UpdateData(TRUE))
        return;
    if (m_BeginPicker.GetSafeHwnd() == nullptr || m_BeginPicker.GetTime(m_BeginTime) != GDT_VALID) {
        AfxMessageBox("Invalid time.", MB_OK);
        return;
    }
    const long lMax = m_Config.IsExtendedModel() ? kExtendedMaxMinutes : kBasicMaxMinutes;
    if (m_lLogIntervalMin < 0 || m_lLogIntervalMin > lMax) {
        CString text;
        text.Format(kBadInterval, static_cast<int>(lMax));
        AfxMessageBox(text, MB_OK);
        return;
    }
    if (m_lLogIntervalMin == 0 && AfxMessageBox(kStopQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    __time64_t begin = 0;
    if (!TakeBeginTime(begin))
        return;
    if (AfxMessageBox(kEraseQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Only a confirmed deployment changes the configuration and the defaults.
    m_Config.m_nLogInterval = static_cast<int>(m_lLogIntervalMin * 60);
    m_Config.SetBeginLogTime(begin);
    KeepAsDefaults();
    CDialog::OnOK();
}

void CNanoQDeployDlg::KeepAsDefaults()
{
    CAppProfile& profile = GetAppProfile();
    profile.m_lDefLogIntvSec = m_Config.m_nLogInterval;
    profile.m_bDefRollover = m_Config.m_bRollover;
    profile.m_nDefBegLogOption = m_nBeginMode;
    profile.m_nDefBegLogTime = static_cast<int>(m_Config.m_BeginLogTime.GetTime());
    profile.m_bDefSyncClock = m_Config.m_bSyncClock;
    profile.m_bDefHires = m_Config.m_bHighResolution;
}

void CNanoQDeployDlg::OnCancelButton()
{
    CDialog::OnCancel();
}
