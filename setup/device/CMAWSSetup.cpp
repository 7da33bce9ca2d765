#include "setup/device/CMAWSSetup.h"

#include "platform/ui/DDX.h"
#include "setup/device/MAWSSettingChecks.h"

IMPLEMENT_DYNAMIC(CMAWSSetup, CBaseDlg)

BEGIN_MESSAGE_MAP(CMAWSSetup, CBaseDlg)
    ON_BN_CLICKED(CMAWSSetup::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CMAWSSetup::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

namespace {

constexpr double kMAWSSetupMaxWindDirection = 360.0;

} // namespace

CMAWSSetup::CMAWSSetup(CWnd* pParent) : CBaseDlg(IDD, pParent) {}

void CMAWSSetup::DoDataExchange(CDataExchange* pDX)
{
    CBaseDlg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ALTITUDE, m_dAltitude);
    DDV_MAWSLevelFeet(pDX, m_dAltitude);
    DDX_Text(pDX, IDC_BATTERY_CAPACITY, m_dBatteryCapacity);
    DDV_MAWSBatteryCapacity(pDX, m_dBatteryCapacity);
    DDX_Text(pDX, IDC_PS_LEVEL, m_dPSLevel);
    DDV_MAWSLevelFeet(pDX, m_dPSLevel);
    DDX_Text(pDX, IDC_QMN, m_dQMN);
    DDV_MAWSSensitivity(pDX, m_dQMN);
    DDX_Text(pDX, IDC_QMS, m_dQMS);
    DDV_MAWSSensitivity(pDX, m_dQMS);
    DDX_Text(pDX, IDC_WIND_DIRECTION, m_dWindDirection);
    DDV_MinMaxDouble(pDX, m_dWindDirection, 0, kMAWSSetupMaxWindDirection);
    DDX_Check(pDX, IDC_SYNC_CLOCK, m_bSyncClock);
}

BOOL CMAWSSetup::OnInitDialog()
{
    CBaseDlg::OnInitDialog();
    CenterWindow();
    return TRUE;
}

void CMAWSSetup::OnOKButton()
{
    if (!UpdateData(TRUE))
        return;
    EndOK();
}

void CMAWSSetup::OnCancelButton()
{
    EndCancel();
}
