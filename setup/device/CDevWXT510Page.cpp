#include "setup/device/CDevWXT510Page.h"

#include "datasrc/CBaseDataSrc.h"
#include "model/CWrDevConfigContext.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CSheetHiddenProgress.h"

IMPLEMENT_DYNAMIC(CDevWXT510Page, CDevSpecificBasePage)

namespace {

constexpr int kWXTMinWindAverage = 1;
constexpr int kWXTMaxWindAverage = 600;
constexpr int kWXTMinDirCorrection = -180;
constexpr int kWXTMaxDirCorrection = 180;
constexpr int kWXTSecondsPerMinute = 60;

} // namespace

CDevWXT510Page::CDevWXT510Page(CBaseDataSrc* pDataSrc) : CDevSpecificBasePage(pDataSrc, IDD, 0) {}

CWXT510Config* CDevWXT510Page::GetDeviceConfig() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<CWXT510Config*>(m_pDataSrc->GetDevConfig()) : nullptr;
}

void CDevWXT510Page::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMinutes);
    DDX_Text(pDX, IDC_WIND_AVERAGE, m_Config.m_nAvgTime);
    if (pDX->m_bSaveAndValidate && (m_Config.m_nAvgTime < kWXTMinWindAverage || m_Config.m_nAvgTime > kWXTMaxWindAverage)) {
        AfxMessageBox(kBadAverage);
        pDX->Fail();
    }
    DDX_Text(pDX, IDC_DIR_CORRECTION, m_Config.m_nDirCorrection);
    if (pDX->m_bSaveAndValidate
        && (m_Config.m_nDirCorrection < kWXTMinDirCorrection || m_Config.m_nDirCorrection > kWXTMaxDirCorrection)) {
        AfxMessageBox(kBadCorrection);
        pDX->Fail();
    }
}

BOOL CDevWXT510Page::OnInitDialog()
{
    return CDevSpecificBasePage::OnInitDialog();
}

void CDevWXT510Page::OnOK()
{
    CDevSpecificBasePage::OnOK();
}

BOOL CDevWXT510Page::OnKillActive()
{
    return CDevSpecificBasePage::OnKillActive();
}

BOOL CDevWXT510Page::OnSetActive()
{
    if (IsLoaded())
        return CDevSpecificBasePage::OnSetActive();
    const CWXT510Config* pConfig = GetDeviceConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        AfxMessageBox(kInvalidConfig);
        return FALSE;
    }
    CDevSpecificBasePage::OnSetActive();
    m_Config.Copy(*pConfig);
    m_nLogMinutes = m_Config.m_nLogInterval / kWXTSecondsPerMinute;
    UpdateData(FALSE);
    SetLoaded(TRUE);
    return TRUE;
}

BOOL CDevWXT510Page::WriteWindSettings()
{
    BOOL bResult = FALSE;
    {
        CSheetHiddenProgress progress(GetSheet(), "Setting Device", "Updating WXT510 configuration.");
        CWrDevConfigContext context;
        context.m_pDevConfig = &m_Config;
        context.m_pMsgDlg = progress.Display();
        bResult = m_pDataSrc->WrDevConfig(&context);
    }
    if (!bResult)
        AfxMessageBox(kWriteFailed);
    return bResult;
}

BOOL CDevWXT510Page::OnApply()
{
    if (!CDevSpecificBasePage::OnApply())
        return FALSE;
    if (!UpdateData(TRUE))
        return FALSE;
    if (m_nLogMinutes <= 0) {
        AfxMessageBox(kBadLogInterval);
        return FALSE;
    }
    m_Config.m_nLogInterval = m_nLogMinutes * kWXTSecondsPerMinute;
    if (CDevPropSheet* pSheet = GetPropSheet())
        pSheet->SetLogInterval(m_Config.m_nLogInterval);
    const CWXT510Config* pConfig = GetDeviceConfig();
    if (pConfig == nullptr)
        return FALSE;
    if (pConfig->m_nAvgTime == m_Config.m_nAvgTime && pConfig->m_nDirCorrection == m_Config.m_nDirCorrection)
        return TRUE;
    // The sheet comes back after the write either way; a write that failed
    // keeps the user on the page with the settings still to be sent.
    return WriteWindSettings();
}
