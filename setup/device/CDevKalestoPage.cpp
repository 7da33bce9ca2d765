#include "setup/device/CDevKalestoPage.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CDevKalestoPage, CDevSpecificBasePage)

BEGIN_MESSAGE_MAP(CDevKalestoPage, CDevSpecificBasePage)
    ON_BN_CLICKED(CDevKalestoPage::IDC_REFRESH, OnRefresh)
END_MESSAGE_MAP()

CDevKalestoPage::CDevKalestoPage(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD, 0) {}

void CDevKalestoPage::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_BATTERY, m_strBattery);
    DDX_Text(pDX, IDC_Z_DISTANCE, m_dZDistance);
}

BOOL CDevKalestoPage::OnInitDialog()
{
    return CDevSpecificBasePage::OnInitDialog();
}

void CDevKalestoPage::OnOK()
{
    CDevSpecificBasePage::OnOK();
}

BOOL CDevKalestoPage::OnKillActive()
{
    return CDevSpecificBasePage::OnKillActive();
}

BOOL CDevKalestoPage::OnSetActive()
{
    if (!IsLoaded()) {
        UpdateData(FALSE);
        SetLoaded(TRUE);
    }
    return CDevSpecificBasePage::OnSetActive();
}

BOOL CDevKalestoPage::OnApply()
{
    if (!CDevSpecificBasePage::OnApply())
        return FALSE;
    return UpdateData(TRUE);
}

// The button has nothing to read yet; it only blocks a second click while
// its handler runs.
void CDevKalestoPage::OnRefresh()
{
    CWnd* pButton = GetDlgItem(IDC_REFRESH);
    if (pButton == nullptr)
        return;
    pButton->EnableWindow(FALSE);
    pButton->EnableWindow(TRUE);
}
