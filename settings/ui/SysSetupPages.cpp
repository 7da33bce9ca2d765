#include "settings/ui/SysSetupPages.h"

#include "settings/CAppProfile.h"
#include "settings/CIridiumCfg.h"
#include "settings/SettingsServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"

// ---------------------------------------------------------------------------
// GUI

namespace {

constexpr int kMinReadoutPerCol = 1;
constexpr int kMaxReadoutPerCol = 100;
constexpr UINT kMaxRetryNotification = 100;

} // namespace

BEGIN_MESSAGE_MAP(CSysSetupGUIPg, CPropertyPage)
    ON_BN_CLICKED(1633, OnResetPosition)
END_MESSAGE_MAP()

CSysSetupGUIPg::CSysSetupGUIPg() : CPropertyPage(IDD) {}

BOOL CSysSetupGUIPg::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    m_bAdvanceInterface = profile.m_bAdvanceInterface ? 1 : 0;
    m_nNumReadoutPerCol = profile.m_nNumReadoutPerCol;
    m_nAppSkin = profile.m_nAppSkin;
    m_nRetryNotification = static_cast<UINT>(profile.m_nBaseMapFailGreenInterrogate);
    m_bLogDiagnosticData = profile.m_bLogDiagnosticData ? 1 : 0;
    m_bLogDiagnosticTiming = profile.m_bLogDiagnosticTiming ? 1 : 0;
    m_bFloxwebLIVELogDiagnostic = profile.m_bFloxwebLIVELogDiagnostic ? 1 : 0;
    m_bLogCalcParmDiagnostic = profile.m_bLogCalcParmDiagnostic ? 1 : 0;
    m_bUseTrayIcon = profile.m_bUseTrayIcon ? 1 : 0;
    m_bEnableTooltip = profile.m_bEnableTooltip ? 1 : 0;
    m_bShowAutoInterrogationProgress = profile.m_bShowAutoInterrogationProgress ? 1 : 0;
    m_nSensorUIDStartFrom = profile.m_nSensorUIDStartFrom;
    CPropertyPage::OnInitDialog();
    GetDlgItem(1633)->ShowWindow(SW_HIDE);
    return TRUE;
}

void CSysSetupGUIPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, 1404, m_bAdvanceInterface);
    DDX_Text(pDX, 1967, m_nNumReadoutPerCol);
    DDV_MinMaxInt(pDX, m_nNumReadoutPerCol, kMinReadoutPerCol, kMaxReadoutPerCol);
    DDX_CBIndex(pDX, 2202, m_nAppSkin);
    DDX_Text(pDX, 2292, m_nRetryNotification);
    DDV_MinMaxUInt(pDX, m_nRetryNotification, 0, kMaxRetryNotification);
    DDX_Check(pDX, 2386, m_bLogDiagnosticData);
    DDX_Check(pDX, 2390, m_bLogDiagnosticTiming);
    DDX_Check(pDX, 2391, m_bFloxwebLIVELogDiagnostic);
    DDX_Check(pDX, 2392, m_bLogCalcParmDiagnostic);
    DDX_Check(pDX, 2387, m_bUseTrayIcon);
    DDX_Check(pDX, 2388, m_bEnableTooltip);
    DDX_Check(pDX, 2389, m_bShowAutoInterrogationProgress);
    DDX_Text(pDX, 2962, m_nSensorUIDStartFrom);
}

BOOL CSysSetupGUIPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CAppProfile& profile = GetAppProfile();
    profile.m_bAdvanceInterface = m_bAdvanceInterface;
    profile.m_nNumReadoutPerCol = m_nNumReadoutPerCol;
    profile.m_nAppSkin = m_nAppSkin;
    // One number for both retry thresholds, even when they differed.
    profile.m_nBaseMapFailGreenInterrogate = static_cast<int>(m_nRetryNotification);
    profile.m_nBaseMapFailRedInterrogate = static_cast<int>(m_nRetryNotification);
    profile.m_bLogDiagnosticData = m_bLogDiagnosticData;
    profile.m_bLogDiagnosticTiming = m_bLogDiagnosticTiming;
    profile.m_bFloxwebLIVELogDiagnostic = m_bFloxwebLIVELogDiagnostic;
    profile.m_bLogCalcParmDiagnostic = m_bLogCalcParmDiagnostic;
    profile.m_bUseTrayIcon = m_bUseTrayIcon;
    profile.m_bEnableTooltip = m_bEnableTooltip;
    profile.m_bShowAutoInterrogationProgress = m_bShowAutoInterrogationProgress;
    profile.m_nSensorUIDStartFrom = m_nSensorUIDStartFrom;
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------------------
// ODBC

CSysSetupODBCPg::CSysSetupODBCPg() : CPropertyPage(IDD) {}

BOOL CSysSetupODBCPg::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    m_bKeepConnectionOpen = profile.m_bKeepConnectionOpen ? 1 : 0;
    m_nCheckODBCIntervalMin = profile.m_nCheckODBCIntervalMin;
    return CPropertyPage::OnInitDialog();
}

void CSysSetupODBCPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Check(pDX, 2718, m_bKeepConnectionOpen);
    DDX_Text(pDX, IDC_CHECK_INTERVAL, m_nCheckODBCIntervalMin);
    DDV_MinMaxInt(pDX, m_nCheckODBCIntervalMin, 0, kMaxCheckODBCIntervalMin);
}

BOOL CSysSetupODBCPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CAppProfile& profile = GetAppProfile();
    profile.m_bKeepConnectionOpen = m_bKeepConnectionOpen;
    profile.m_nCheckODBCIntervalMin = m_nCheckODBCIntervalMin;
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------------------
// Others

CSysSetupOtherPg::CSysSetupOtherPg() : CPropertyPage(IDD) {}

BOOL CSysSetupOtherPg::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    m_strMVBEmailAddr = profile.m_strMVBEmailAddr;
    m_strMVBEmailSubj = profile.m_strMVBEmailSubj;
    return CPropertyPage::OnInitDialog();
}

void CSysSetupOtherPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, 2731, m_strMVBEmailAddr);
    DDX_Text(pDX, 2732, m_strMVBEmailSubj);
}

BOOL CSysSetupOtherPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CAppProfile& profile = GetAppProfile();
    profile.m_strMVBEmailAddr = m_strMVBEmailAddr;
    profile.m_strMVBEmailSubj = m_strMVBEmailSubj;
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------------------
// Data flag texts

namespace {

// The edit of each flag text and the setting it edits, in flag order.
struct FlagTextField {
    int nID;
    CString CAppProfile::*pText;
};

const FlagTextField kFlagTextFields[CSysSetupDataFlagTextPg::kNumFlags] = {
    {2802, &CAppProfile::m_strEmptyFlagXMLText},   {1686, &CAppProfile::m_strInvalidFlagXMLText},
    {1689, &CAppProfile::m_strErrorFlagXMLText},   {1690, &CAppProfile::m_strDeleteFlagXMLText},
    {1691, &CAppProfile::m_strNoSensorCommFlagXMLText}, {1692, &CAppProfile::m_strDisableFlagXMLText},
    {1693, &CAppProfile::m_strSuspectFlagXMLText}, {1694, &CAppProfile::m_strBadFlagXMLText},
};

} // namespace

CSysSetupDataFlagTextPg::CSysSetupDataFlagTextPg() : CPropertyPage(IDD) {}

BOOL CSysSetupDataFlagTextPg::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    for (int i = 0; i < kNumFlags; ++i)
        m_strFlagText[i] = profile.*kFlagTextFields[i].pText;
    return CPropertyPage::OnInitDialog();
}

void CSysSetupDataFlagTextPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    for (int i = 0; i < kNumFlags; ++i)
        DDX_Text(pDX, kFlagTextFields[i].nID, m_strFlagText[i]);
}

BOOL CSysSetupDataFlagTextPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CAppProfile& profile = GetAppProfile();
    for (int i = 0; i < kNumFlags; ++i)
        profile.*kFlagTextFields[i].pText = m_strFlagText[i];
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------------------
// Linear wave

namespace {

constexpr int kWaveEdits[5] = {2803, 2804, 2805, 2806, 2807};
// Minimum and maximum significant frequency, minimum attenuation factor,
// C constant and transducer height, for the two default buttons.
constexpr float kWaveDefaultsLow[5] = {0.05f, 0.33f, 0.15f, 1.25f, 0.3f};
constexpr float kWaveDefaultsHigh[5] = {0.05f, 0.5f, 0.05f, 1.0f, 0.3f};

} // namespace

BEGIN_MESSAGE_MAP(CSysSetupWavePg, CPropertyPage)
    ON_BN_CLICKED(1574, OnDefaultLow)
    ON_BN_CLICKED(1575, OnDefaultHigh)
END_MESSAGE_MAP()

CSysSetupWavePg::CSysSetupWavePg() : CPropertyPage(IDD) {}

BOOL CSysSetupWavePg::OnInitDialog()
{
    const CAppProfile& profile = GetAppProfile();
    m_fMinSignificantFrequency = profile.m_fMinSignificantFrequency;
    m_fMaxSignificantFrequency = profile.m_fMaxSignificantFrequency;
    m_fMinAttenuationFactor = profile.m_fMinAttenuationFactor;
    m_fCConstant = profile.m_fCConstant;
    m_fSensorHeightFromBottom = profile.m_fSensorHeightFromBottom;
    m_bCalculateWaveInPelk = profile.m_bCalculateWaveInPelk ? 1 : 0;
    return CPropertyPage::OnInitDialog();
}

void CSysSetupWavePg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_Text(pDX, kWaveEdits[0], m_fMinSignificantFrequency);
    DDX_Text(pDX, kWaveEdits[1], m_fMaxSignificantFrequency);
    DDX_Text(pDX, kWaveEdits[2], m_fMinAttenuationFactor);
    DDX_Text(pDX, kWaveEdits[3], m_fCConstant);
    DDX_Text(pDX, kWaveEdits[4], m_fSensorHeightFromBottom);
    DDX_Check(pDX, 2839, m_bCalculateWaveInPelk);
}

void CSysSetupWavePg::ShowDefaults(const float (&values)[5])
{
    if (AfxMessageBox("Are you sure you want to set the all linear wave coefficients to default?",
                      MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Only the five edits change; the check box keeps what it shows.
    CDataExchange dx(this, FALSE);
    for (int i = 0; i < 5; ++i) {
        float value = values[i];
        DDX_Text(&dx, kWaveEdits[i], value);
    }
}

void CSysSetupWavePg::OnDefaultLow()
{
    ShowDefaults(kWaveDefaultsLow);
}

void CSysSetupWavePg::OnDefaultHigh()
{
    ShowDefaults(kWaveDefaultsHigh);
}

BOOL CSysSetupWavePg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CAppProfile& profile = GetAppProfile();
    profile.m_fMinSignificantFrequency = m_fMinSignificantFrequency;
    profile.m_fMaxSignificantFrequency = m_fMaxSignificantFrequency;
    profile.m_fMinAttenuationFactor = m_fMinAttenuationFactor;
    profile.m_fCConstant = m_fCConstant;
    profile.m_fSensorHeightFromBottom = m_fSensorHeightFromBottom;
    profile.m_bCalculateWaveInPelk = m_bCalculateWaveInPelk;
    return CPropertyPage::OnApply();
}

// ---------------------------------------------------------------------------
// Iridium

namespace {

constexpr int IDC_SERVER_TYPE = 2804;
// The user-defined mailbox's edits and their labels.
constexpr int kCustomServerControls[] = {2805, 2808, 2806, 2809, 2807, 2810, 1727, 1219};

} // namespace

BEGIN_MESSAGE_MAP(CSysSetupIridiumPg, CPropertyPage)
    ON_CBN_SELCHANGE(IDC_SERVER_TYPE, OnServerTypeChange)
END_MESSAGE_MAP()

CSysSetupIridiumPg::CSysSetupIridiumPg() : CPropertyPage(IDD) {}

BOOL CSysSetupIridiumPg::OnInitDialog()
{
    const CIridiumCfg& config = GetIridiumCfg();
    m_nServerType = config.GetServerType();
    m_strServer = config.GetCustomServer();
    m_nPort = config.GetCustomPort();
    m_strUser = config.GetCustomUser();
    m_strPassword = config.GetCustomPassword();
    CPropertyPage::OnInitDialog();
    ShowCustomServerControls(m_nServerType != 0);
    return TRUE;
}

void CSysSetupIridiumPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // A server type beyond the list still counts as user defined.
    int nChoice = m_nServerType == 0 ? 0 : 1;
    DDX_CBIndex(pDX, IDC_SERVER_TYPE, nChoice);
    if (pDX->m_bSaveAndValidate)
        m_nServerType = nChoice < 0 ? m_nServerType : nChoice;
    DDX_Text(pDX, 2805, m_strServer);
    DDX_Text(pDX, 2806, m_nPort);
    DDX_Text(pDX, 2807, m_strUser);
    DDX_Text(pDX, 1727, m_strPassword);
}

void CSysSetupIridiumPg::ShowCustomServerControls(BOOL bShow)
{
    for (int nID : kCustomServerControls)
        GetDlgItem(nID)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CSysSetupIridiumPg::OnServerTypeChange()
{
    const int nChoice = static_cast<CComboBox*>(GetDlgItem(IDC_SERVER_TYPE))->GetCurSel();
    ShowCustomServerControls(nChoice != 0 ? TRUE : FALSE);
}

BOOL CSysSetupIridiumPg::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CIridiumCfg& config = GetIridiumCfg();
    CString reason;
    if (!config.SetCustomServer(m_strServer, &reason) || !config.SetCustomUser(m_strUser, &reason) ||
        !config.SetCustomPassword(m_strPassword, &reason)) {
        AfxMessageBox(CString("The mailbox settings were not stored: ") + reason, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    config.SetServerType(m_nServerType);
    config.SetCustomPort(m_nPort);
    return CPropertyPage::OnApply();
}
