#include "setup/device/CKiv_DevSetup_OrphiPg.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/ott/COTTOrphiConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevSpecificBasePage.h"
#include "setup/device/OttLevelPageParts.h"

#include <cmath>
#include <iterator>
#include <memory>

IMPLEMENT_DYNAMIC(CKiv_DevSetup_OrphiPg, CKiv2_DevSetup_DevBasePg)
IMPLEMENT_DYNAMIC(CDevOrphiPage, CKiv_DevSetup_OrphiPg)

BEGIN_MESSAGE_MAP(CKiv_DevSetup_OrphiPg, CKiv2_DevSetup_DevBasePg)
    ON_BN_CLICKED(CKiv_DevSetup_OrphiPg::IDC_CALIBRATE, OnCalibrate)
    ON_CBN_SELCHANGE(CKiv_DevSetup_OrphiPg::IDC_STORAGE_INTERVAL, OnSelchangeStorageInterval)
    ON_CBN_SELCHANGE(CKiv_DevSetup_OrphiPg::IDC_MODE, OnSelchangeMeasuringMode)
    ON_BN_CLICKED(CKiv_DevSetup_OrphiPg::IDC_REFRESH, OnRefreshDisplay)
    ON_BN_CLICKED(CKiv_DevSetup_OrphiPg::IDC_UPDATE, OnUpdateDevice)
END_MESSAGE_MAP()

namespace {

constexpr const char* kOrphiPgIntervals[] = {"00:05", "00:15", "00:20", "00:30", "01:00", "02:00",
                                             "03:00", "04:00", "06:00", "08:00", "12:00", "24:00"};
constexpr const char* kOrphiPgModes[] = {"Depth", "Level"};
constexpr int kOrphiPgModeLevel = 1;

} // namespace

CKiv_DevSetup_OrphiPg::CKiv_DevSetup_OrphiPg() : CKiv_DevSetup_OrphiPg(nullptr) {}

CKiv_DevSetup_OrphiPg::CKiv_DevSetup_OrphiPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate, BOOL bPropSheet)
    : CKiv2_DevSetup_DevBasePg(pDataSrc, nIDTemplate), m_bPropSheet(bPropSheet)
{
}

CKiv_DevSetup_OrphiPg::~CKiv_DevSetup_OrphiPg() = default;

void CKiv_DevSetup_OrphiPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_DevSetup_DevBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE_TIME, m_strDeviceTime);
    DDX_Check(pDX, IDC_ERASE, m_bErase);
    DDX_Check(pDX, IDC_SET_CLOCK, m_bSetClock);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_BATTERY, m_strBattery);
    DDX_CBIndex(pDX, IDC_STORAGE_INTERVAL, m_nStorageInterval);
    DDX_CBIndex(pDX, IDC_MODE, m_nMode);
    DDX_Text(pDX, IDC_TUBE_LENGTH, m_dTubeLength);
    DDX_Text(pDX, IDC_LAST_READING, m_strLastReading);
    DDX_Text(pDX, IDC_CALIBRATION, m_dCalibration);
    DDX_Check(pDX, IDC_CALIBRATE, m_bCalibrate);
}

BOOL CKiv_DevSetup_OrphiPg::OnInitDialog()
{
    CKiv2_DevSetup_DevBasePg::OnInitDialog();
    FillLists();
    return TRUE;
}

void CKiv_DevSetup_OrphiPg::FillLists()
{
    ottlevelpage::FillCombo(*this, IDC_STORAGE_INTERVAL, kOrphiPgIntervals, std::size(kOrphiPgIntervals));
    ottlevelpage::FillCombo(*this, IDC_MODE, kOrphiPgModes, std::size(kOrphiPgModes));
}

COTTOrphiConfig* CKiv_DevSetup_OrphiPg::GetConfig() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<COTTOrphiConfig*>(m_pDataSrc->GetDevConfig()) : nullptr;
}

void CKiv_DevSetup_OrphiPg::FillFromConfig(const COTTOrphiConfig& config)
{
    m_nStorageInterval = config.GetIntervalIndex() < static_cast<int>(std::size(kOrphiPgIntervals))
                             ? config.GetIntervalIndex()
                             : -1;
    m_nMode = config.GetSwitch() ? 1 : 0;
    ShowTubeLengthLabel();
    m_strBattery.Format("%1.1f", config.GetVoltage());
    m_strFirmware.Format("%d.%02d", config.GetFirmware() / 100, config.GetFirmware() % 100);
    m_strDeviceTime = config.GetDeviceClock().Format(GetAppProfile().m_strTimeFormat);
    m_dTubeLength = config.GetLength();
    m_dShownTubeLength = m_dTubeLength;
    if (config.HasReading())
        m_strLastReading.Format("%1.2f", config.GetReading());
    else
        m_strLastReading = "-----";
}

BOOL CKiv_DevSetup_OrphiPg::OnSetActive()
{
    if (IsLoaded())
        return CKiv2_DevSetup_DevBasePg::OnSetActive();
    const COTTOrphiConfig* pConfig = GetConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CKiv2_DevSetup_DevBasePg::OnSetActive())
        return FALSE;
    FillLists();
    FillFromConfig(*pConfig);
    UpdateData(FALSE);
    OnCalibrate();
    SetLoaded(TRUE);
    return TRUE;
}

BOOL CKiv_DevSetup_OrphiPg::ValidateMeasurement()
{
    BOOL bValid = TRUE;
    if (m_nMode == kOrphiPgModeLevel && (m_dTubeLength < kMinTubeLength || m_dTubeLength > kMaxTubeLength)) {
        AfxMessageBox("Measurement tube length must be between 0.01 and 655 ft.", MB_OK | MB_ICONEXCLAMATION);
        bValid = FALSE;
    }
    if (m_bCalibrate && (m_dCalibration < 0 || m_dCalibration >= kMaxCalibration)) {
        AfxMessageBox("Calibration value must be between 0 and 300 ft.", MB_OK | MB_ICONEXCLAMATION);
        bValid = FALSE;
    }
    return bValid;
}

void CKiv_DevSetup_OrphiPg::PassLogInterval(int nIndex)
{
    if (!m_bPropSheet)
        return;
    if (CDevPropSheet* pSheet = DevPropSheetOf(*this))
        pSheet->SetLogInterval(OrphiIntervalFromIndex(nIndex));
}

BOOL CKiv_DevSetup_OrphiPg::OnKillActive()
{
    if (!CKiv2_DevSetup_DevBasePg::OnKillActive())
        return FALSE;
    if (!ValidateMeasurement())
        return FALSE;
    PassLogInterval(m_nStorageInterval);
    return TRUE;
}

void CKiv_DevSetup_OrphiPg::OnSelchangeStorageInterval()
{
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_STORAGE_INTERVAL)))
        PassLogInterval(pList->GetCurSel());
}

void CKiv_DevSetup_OrphiPg::OnSelchangeMeasuringMode()
{
    ottlevelpage::WarnMeasuringModeChange("Orphimedes");
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_MODE)))
        m_nMode = pList->GetCurSel();
    ShowTubeLengthLabel();
}

void CKiv_DevSetup_OrphiPg::ShowTubeLengthLabel()
{
    ottlevelpage::ShowTubeLength(*this, m_nMode == kOrphiPgModeLevel, IDC_TUBE_LENGTH, IDC_TUBE_LABEL);
}

void CKiv_DevSetup_OrphiPg::OnCalibrate()
{
    ottlevelpage::FollowCalibrateBox(*this, IDC_CALIBRATE, IDC_CALIBRATION);
}

BOOL CKiv_DevSetup_OrphiPg::OnApply()
{
    if (!CKiv2_DevSetup_DevBasePg::OnApply())
        return FALSE;
    if (!UpdateData(TRUE))
        return FALSE;
    const COTTOrphiConfig* pCurrent = GetConfig();
    if (pCurrent == nullptr || !pCurrent->IsConfigValid()) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    auto pNew = std::make_unique<COTTOrphiConfig>();
    pNew->m_ReadBlock = pCurrent->m_ReadBlock;
    pNew->CopyReadToWrite();
    if (m_nStorageInterval >= 0)
        pNew->SetIntervalIndex(m_nStorageInterval);
    // The device's length unit stays: the page has no control for it.
    pNew->SetUnitAndSwitch(pCurrent->GetUnitCode(), m_nMode == kOrphiPgModeLevel);
    if (std::fabs(m_dTubeLength - m_dShownTubeLength) > 1e-9)
        pNew->SetLength(m_dTubeLength);
    pNew->m_bSetClock = m_bSetClock ? 1 : 0;
    pNew->m_OptionBits[0] = m_bCalibrate ? 1 : 0;
    return ottlevelpage::ApplyConfig(
        *this, *m_pDataSrc, *pNew, m_bErase, m_bSetClock || m_bCalibrate, "Orphimedes",
        [](COTTOrphiConfig& config, bool bErase) { config.m_OptionBits[1] = bErase ? 1 : 0; },
        [this](COTTOrphiConfig& config) { config.SetCalibrationReading(m_dCalibration); });
}

void CKiv_DevSetup_OrphiPg::OnRefreshDisplay()
{
    CWnd* pButton = GetDlgItem(IDC_REFRESH);
    if (pButton != nullptr)
        pButton->EnableWindow(FALSE);
    const BOOL bRead = ottlevelpage::ReadDeviceConfig(m_pDataSrc, "Orphimedes");
    const COTTOrphiConfig* pConfig = GetConfig();
    if (bRead && pConfig != nullptr) {
        FillFromConfig(*pConfig);
        UpdateData(FALSE);
    } else {
        AfxMessageBox("Fail reading the Orphimedes ID & configuration.", MB_OK | MB_ICONEXCLAMATION);
    }
    if (pButton != nullptr)
        pButton->EnableWindow(TRUE);
}

void CKiv_DevSetup_OrphiPg::OnUpdateDevice()
{
    // The leave-page checks run first: Update writes nothing they refuse.
    if (!UpdateData(TRUE) || !ValidateMeasurement())
        return;
    if (!OnApply())
        return;
    m_bErase = 0;
    m_bSetClock = 0;
    m_bCalibrate = 0;
    UpdateData(FALSE);
    OnCalibrate();
}
