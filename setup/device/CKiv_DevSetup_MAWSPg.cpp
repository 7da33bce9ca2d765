#include "setup/device/CKiv_DevSetup_MAWSPg.h"

#include "datasrc/CMAWSDataSrc.h"
#include "drivers/instruments/weather/CMAWSConfig.h"
#include "drivers/instruments/weather/CMAWSParmSrc.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/device/MAWSSettingChecks.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevSpecificBasePage.h"
#include "setup/device/CSheetHiddenProgress.h"

#include <cmath>
#include <memory>

IMPLEMENT_DYNAMIC(CKiv_DevSetup_MAWSPg, CKiv2_DevSetup_DevBasePg)
IMPLEMENT_DYNAMIC(CDevMAWSPage, CKiv_DevSetup_MAWSPg)

BEGIN_MESSAGE_MAP(CKiv_DevSetup_MAWSPg, CKiv2_DevSetup_DevBasePg)
    ON_BN_CLICKED(CKiv_DevSetup_MAWSPg::IDC_WRITE_WIND_DIRECTION, OnWindDirectionCheck)
END_MESSAGE_MAP()

namespace {

// The items of a write's result mask, in bit order, with their names in
// the failure list.
struct MAWSPgItem {
    int nBit;
    const char* name;
};
constexpr MAWSPgItem kMAWSPgItems[] = {
    {CMAWSParmSrc::kUpdateAltitude, "altitude"},
    {CMAWSParmSrc::kUpdateBattery, "battery capacity"},
    {CMAWSParmSrc::kUpdateBarometer, "barometer level"},
    {CMAWSParmSrc::kUpdateQMN, "QMN sensitivity"},
    {CMAWSParmSrc::kUpdateQMS, "QMS sensitivity"},
    {CMAWSParmSrc::kUpdateWindDir, "wind direction"},
    {CMAWSParmSrc::kUpdateClock, "time"},
    {CMAWSParmSrc::kUpdateScript, "new configuration"},
    {CMAWSParmSrc::kUpdateErase, "data flash erase"},
};
constexpr double kMAWSPgMaxWindDirection = 360.0;
constexpr int kMAWSPgSecondsPerMinute = 60;

} // namespace

CKiv_DevSetup_MAWSPg::CKiv_DevSetup_MAWSPg() : CKiv_DevSetup_MAWSPg(nullptr) {}

CKiv_DevSetup_MAWSPg::CKiv_DevSetup_MAWSPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate, BOOL bPropSheet)
    : CKiv2_DevSetup_DevBasePg(pDataSrc, nIDTemplate), m_bPropSheet(bPropSheet)
{
}

CKiv_DevSetup_MAWSPg::~CKiv_DevSetup_MAWSPg() = default;

double CKiv_DevSetup_MAWSPg::Whole(double dValue)
{
    return std::trunc(dValue);
}

double CKiv_DevSetup_MAWSPg::Tenths(double dValue)
{
    return std::trunc(dValue * 10.0) / 10.0;
}

CString CKiv_DevSetup_MAWSPg::FailureText(int nMask)
{
    CString names;
    for (const MAWSPgItem& item : kMAWSPgItems) {
        if ((nMask & item.nBit) != 0)
            continue;
        if (!names.IsEmpty())
            names += ", ";
        names += item.name;
    }
    if (names.IsEmpty())
        return names;
    return CString("Fail setting the following MAWS parameters:\n") + names + ".";
}

void CKiv_DevSetup_MAWSPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_DevSetup_DevBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ALTITUDE, m_dAltitude);
    DDV_MAWSLevelFeet(pDX, m_dAltitude);
    DDX_Text(pDX, IDC_BATTERY_CAPACITY, m_dBatteryCapacity);
    DDV_MAWSBatteryCapacity(pDX, m_dBatteryCapacity);
    DDX_Text(pDX, IDC_BAROMETER_LEVEL, m_dBarometerLevel);
    DDV_MAWSLevelFeet(pDX, m_dBarometerLevel);
    DDX_Text(pDX, IDC_QMN, m_dQMN);
    DDV_MAWSSensitivity(pDX, m_dQMN);
    DDX_Text(pDX, IDC_QMS, m_dQMS);
    DDV_MAWSSensitivity(pDX, m_dQMS);
    DDX_Text(pDX, IDC_WIND_DIRECTION, m_dWindDirection);
    DDX_Check(pDX, IDC_SET_CLOCK, m_bSetClock);
    DDX_Check(pDX, IDC_ERASE_FLASH, m_bEraseFlash);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogInterval);
    DDV_MinMaxInt(pDX, m_nLogInterval, kMinLogMinutes, kMaxLogMinutes);
    DDX_Text(pDX, IDC_REMAINING_BATTERY, m_dRemainingBattery);
    DDX_Text(pDX, IDC_EXTERNAL_DC, m_dExternalDC);
    DDX_Text(pDX, IDC_INTERNAL_TEMPERATURE, m_dInternalTemperature);
    DDX_Check(pDX, IDC_FORCE_REPROGRAM, m_bForceReprogram);
    DDX_Check(pDX, IDC_WRITE_WIND_DIRECTION, m_bWriteWindDirection);
    if (pDX->m_bSaveAndValidate && (m_dWindDirection < 0 || m_dWindDirection > kMAWSPgMaxWindDirection)) {
        AfxMessageBox("Wind direction must be between 0 and 360 degrees.", MB_OK | MB_ICONEXCLAMATION);
        pDX->Fail();
    }
}

CMAWSConfig* CKiv_DevSetup_MAWSPg::GetValidConfig() const
{
    auto* pConfig = m_pDataSrc != nullptr ? dynamic_cast<CMAWSConfig*>(m_pDataSrc->GetDevConfig()) : nullptr;
    return pConfig != nullptr && pConfig->IsConfigValid() ? pConfig : nullptr;
}

BOOL CKiv_DevSetup_MAWSPg::OnSetActive()
{
    if (IsLoaded())
        return CKiv2_DevSetup_DevBasePg::OnSetActive();
    const CMAWSConfig* pConfig = GetValidConfig();
    if (pConfig == nullptr) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CKiv2_DevSetup_DevBasePg::OnSetActive())
        return FALSE;
    m_dAltitude = m_dShownAltitude = Whole(pConfig->m_dAltitudeFt);
    m_dQMN = m_dShownQMN = Whole(pConfig->m_dQMNSensitivity);
    m_dQMS = m_dShownQMS = Whole(pConfig->m_dQMSSensitivity);
    m_dWindDirection = m_dShownWindDirection = Whole(pConfig->m_dWindDirectionOffset);
    m_dRemainingBattery = Whole(pConfig->m_dRemainingBattery);
    m_dBatteryCapacity = m_dShownBatteryCapacity = Tenths(pConfig->m_dBatteryCapacity);
    m_dBarometerLevel = m_dShownBarometerLevel = Tenths(pConfig->m_dBarometerLevelFt);
    m_dExternalDC = Tenths(pConfig->m_dExternalDCVoltage);
    m_dInternalTemperature = Tenths(pConfig->m_dInternalTemperature);
    int nSeconds = pConfig->GetLogInterval();
    if (m_bPropSheet) {
        if (const CDevPropSheet* pSheet = DevPropSheetOf(*this))
            nSeconds = pSheet->GetLogInterval();
    }
    m_nLogInterval = m_nLoadedLogInterval = nSeconds / kMAWSPgSecondsPerMinute;
    UpdateData(FALSE);
    OnWindDirectionCheck();
    SetLoaded(TRUE);
    return TRUE;
}

void CKiv_DevSetup_MAWSPg::OnWindDirectionCheck()
{
    UpdateData(TRUE);
    if (CWnd* pEdit = GetDlgItem(IDC_WIND_DIRECTION))
        pEdit->EnableWindow(m_bWriteWindDirection ? TRUE : FALSE);
    UpdateData(FALSE);
}

double CKiv_DevSetup_MAWSPg::Edited(double dShown, double dLoadedShown, double dStation)
{
    return dShown == dLoadedShown ? dStation : dShown;
}

int CKiv_DevSetup_MAWSPg::WriteStation(const CMAWSConfig& config)
{
    auto* pMAWS = dynamic_cast<CMAWSDataSrc*>(m_pDataSrc);
    return pMAWS != nullptr ? pMAWS->WriteConfig(config) : 0;
}

BOOL CKiv_DevSetup_MAWSPg::OnApply()
{
    if (!CKiv2_DevSetup_DevBasePg::OnApply())
        return FALSE;
    if (!UpdateData(TRUE))
        return FALSE;
    const CMAWSConfig* pCurrent = GetValidConfig();
    if (pCurrent == nullptr) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    auto pNew = std::make_unique<CMAWSConfig>();
    pNew->m_dwFlags = CMAWSConfig::kFlagValid;
    pNew->SetAltitude(Edited(m_dAltitude, m_dShownAltitude, pCurrent->m_dAltitudeFt));
    pNew->SetBatteryCapacity(Edited(m_dBatteryCapacity, m_dShownBatteryCapacity, pCurrent->m_dBatteryCapacity));
    pNew->SetBarometerLevel(Edited(m_dBarometerLevel, m_dShownBarometerLevel, pCurrent->m_dBarometerLevelFt));
    pNew->SetQMNSensitivity(Edited(m_dQMN, m_dShownQMN, pCurrent->m_dQMNSensitivity));
    pNew->SetQMSSensitivity(Edited(m_dQMS, m_dShownQMS, pCurrent->m_dQMSSensitivity));
    const double dWind = Edited(m_dWindDirection, m_dShownWindDirection, pCurrent->m_dWindDirectionOffset);
    const BOOL bSettingsSame = pNew->m_dAltitudeFt == pCurrent->m_dAltitudeFt
                               && pNew->m_dBatteryCapacity == pCurrent->m_dBatteryCapacity
                               && pNew->m_dBarometerLevelFt == pCurrent->m_dBarometerLevelFt
                               && pNew->m_dQMNSensitivity == pCurrent->m_dQMNSensitivity
                               && pNew->m_dQMSSensitivity == pCurrent->m_dQMSSensitivity
                               && (!m_bWriteWindDirection || dWind == pCurrent->m_dWindDirectionOffset);
    if (bSettingsSame && m_nLogInterval == m_nLoadedLogInterval && !m_bSetClock && !m_bEraseFlash
        && !m_bForceReprogram)
        return TRUE;
    pNew->m_bWindDirectionSet = m_bWriteWindDirection ? 1 : 0;
    if (m_bWriteWindDirection)
        pNew->SetWindDirectionOffset(dWind);
    pNew->m_dwFlags |= m_bSetClock ? CMAWSConfig::kFlagSetClock : 0;
    pNew->m_dwFlags |= m_bEraseFlash ? CMAWSConfig::kFlagEraseFlash : 0;
    if (m_bEraseFlash && AfxMessageBox("Are you sure you want to erase MAWS data flash?", MB_YESNO | MB_ICONQUESTION)
                             != IDYES)
        return FALSE;
    const BOOL bNewInterval = m_nLogInterval != m_nLoadedLogInterval;
    if (m_bForceReprogram || bNewInterval) {
        const char* question = m_bForceReprogram ? "Are you sure you want to reprogram the MAWS?" : kNewIntervalQuestion;
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return FALSE;
        pNew->m_dwFlags |= CMAWSConfig::kFlagNewScript;
        pNew->SetLogInterval(m_nLogInterval * kMAWSPgSecondsPerMinute);
    }
    int nMask = 0;
    {
        CSheetHiddenProgress progress(m_bPropSheet ? GetParent() : nullptr, "Setting Device",
                                      "Updating MAWS configuration.");
        nMask = WriteStation(*pNew);
    }
    if ((nMask & CMAWSParmSrc::kUpdateScript) != 0 && bNewInterval) {
        m_nLoadedLogInterval = m_nLogInterval;
        if (m_bPropSheet)
            if (CDevPropSheet* pSheet = DevPropSheetOf(*this))
                pSheet->SetLogInterval(m_nLogInterval * kMAWSPgSecondsPerMinute);
    }
    const CString failure = FailureText(nMask);
    if (!failure.IsEmpty()) {
        AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
