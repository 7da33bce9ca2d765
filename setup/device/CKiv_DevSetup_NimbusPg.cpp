#include "setup/device/CKiv_DevSetup_NimbusPg.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevSpecificBasePage.h"
#include "setup/device/OttLevelPageParts.h"
#include "widgets/DateTimeCtrlAt.h"

#include <cmath>
#include <iterator>
#include <memory>

IMPLEMENT_DYNAMIC(CKiv_DevSetup_NimbusPg, CKiv2_DevSetup_DevBasePg)
IMPLEMENT_DYNAMIC(CDevNimbusPage, CKiv_DevSetup_NimbusPg)

BEGIN_MESSAGE_MAP(CKiv_DevSetup_NimbusPg, CKiv2_DevSetup_DevBasePg)
    ON_BN_CLICKED(CKiv_DevSetup_NimbusPg::IDC_CALIBRATE, OnCalibrate)
    ON_CBN_SELCHANGE(CKiv_DevSetup_NimbusPg::IDC_STORAGE_INTERVAL, OnSelchangeStorageInterval)
    ON_CBN_SELCHANGE(CKiv_DevSetup_NimbusPg::IDC_MODE, OnSelchangeMeasuringMode)
    ON_BN_CLICKED(CKiv_DevSetup_NimbusPg::IDC_REFRESH, OnRefreshDisplay)
    ON_BN_CLICKED(CKiv_DevSetup_NimbusPg::IDC_UPDATE, OnUpdateDevice)
END_MESSAGE_MAP()

namespace {

constexpr const char* kNimbusPgBauds[] = {"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600"};
constexpr const char* kNimbusPgIntervals[] = {"00:00", "00:01", "00:02", "00:03", "00:04", "00:05", "00:06",
                                              "00:10", "00:12", "00:15", "00:20", "00:30", "01:00", "02:00",
                                              "03:00", "04:00", "06:00", "08:00", "12:00", "24:00"};
constexpr const char* kNimbusPgModes[] = {"Depth", "Level"};
constexpr int kNimbusPgModeLevel = 1;

} // namespace

CKiv_DevSetup_NimbusPg::CKiv_DevSetup_NimbusPg() : CKiv_DevSetup_NimbusPg(nullptr) {}

CKiv_DevSetup_NimbusPg::CKiv_DevSetup_NimbusPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate, BOOL bPropSheet)
    : CKiv2_DevSetup_DevBasePg(pDataSrc, nIDTemplate), m_bPropSheet(bPropSheet)
{
}

CKiv_DevSetup_NimbusPg::~CKiv_DevSetup_NimbusPg() = default;

int CKiv_DevSetup_NimbusPg::IntervalSeconds(int nIndex)
{
    return OTTIntervalFromIndex(nIndex);
}

void CKiv_DevSetup_NimbusPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_DevSetup_DevBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE_TIME, m_strDeviceTime);
    DDX_Text(pDX, IDC_DTR_DURATION, m_nDtrDuration);
    DDX_Check(pDX, IDC_ERASE, m_bErase);
    DDX_Check(pDX, IDC_PUMP, m_bPump);
    DDX_Check(pDX, IDC_SET_CLOCK, m_bSetClock);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_SDI12_ADDRESS, m_strSdi12Address);
    DDV_MaxChars(pDX, m_strSdi12Address, 1);
    DDX_Text(pDX, IDC_STORAGE_DELTA, m_dStorageDelta);
    DDX_Text(pDX, IDC_BATTERY, m_strBattery);
    DDX_CBIndex(pDX, IDC_BAUD, m_nBaudIndex);
    DDX_CBIndex(pDX, IDC_STORAGE_INTERVAL, m_nStorageInterval);
    DDX_CBIndex(pDX, IDC_SAMPLE_INTERVAL, m_nSampleInterval);
    DDX_Text(pDX, IDC_TUBE_LENGTH, m_dTubeLength);
    DDX_Text(pDX, IDC_LAST_READING, m_strLastReading);
    DDX_Text(pDX, IDC_CALIBRATION, m_dCalibration);
    DDX_Check(pDX, IDC_CALIBRATE, m_bCalibrate);
    DDX_CBIndex(pDX, IDC_MODE, m_nMode);
}

BOOL CKiv_DevSetup_NimbusPg::OnInitDialog()
{
    CKiv2_DevSetup_DevBasePg::OnInitDialog();
    FillLists();
    return TRUE;
}

void CKiv_DevSetup_NimbusPg::FillLists()
{
    ottlevelpage::FillCombo(*this, IDC_BAUD, kNimbusPgBauds, std::size(kNimbusPgBauds));
    ottlevelpage::FillCombo(*this, IDC_STORAGE_INTERVAL, kNimbusPgIntervals, std::size(kNimbusPgIntervals));
    ottlevelpage::FillCombo(*this, IDC_SAMPLE_INTERVAL, kNimbusPgIntervals, std::size(kNimbusPgIntervals));
    ottlevelpage::FillCombo(*this, IDC_MODE, kNimbusPgModes, std::size(kNimbusPgModes));
}

COTTNimbusConfig* CKiv_DevSetup_NimbusPg::GetValidConfig(BOOL bReport) const
{
    auto* pConfig = m_pDataSrc != nullptr ? dynamic_cast<COTTNimbusConfig*>(m_pDataSrc->GetDevConfig()) : nullptr;
    if (pConfig != nullptr && pConfig->IsConfigValid())
        return pConfig;
    if (bReport)
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
}

void CKiv_DevSetup_NimbusPg::FillFromConfig(const COTTNimbusConfig& config)
{
    m_nBaudIndex = config.GetBaudIndex() < static_cast<int>(std::size(kNimbusPgBauds)) ? config.GetBaudIndex() : -1;
    m_nStorageInterval = config.GetStorageIntervalIndex();
    m_nMode = config.GetMeasuringMode();
    ShowTubeLengthLabel();
    m_nSampleInterval = config.GetSampleIntervalIndex();
    if (CWnd* pList = GetDlgItem(IDC_SAMPLE_INTERVAL))
        pList->EnableWindow(m_nSampleInterval != -1);
    m_strBattery.Format("%1.1f", config.GetVoltage());
    const char address = config.GetSdi12Address();
    m_strSdi12Address = address != 0 ? CString(std::string(1, address)) : CString();
    m_nDtrDuration = config.GetDtrDuration();
    m_strFirmware.Format("%d.%02d", config.GetFirmware() / 100, config.GetFirmware() % 100);
    m_strDeviceTime = config.GetDeviceClock().Format(GetAppProfile().m_strTimeFormat);
    m_dStorageDelta = config.GetStorageDelta();
    m_dTubeLength = config.GetTubeLength();
    m_dShownTubeLength = m_dTubeLength;
    if (config.HasReading())
        m_strLastReading.Format("%1.2f", config.GetReading());
    else
        m_strLastReading = "-----";
    for (int i = 0; i < kActivationTimes; ++i)
        m_ActivationMinutes.at(static_cast<size_t>(i)) = config.GetActivationTime(i + 1);
}

void CKiv_DevSetup_NimbusPg::CreateActivationTimeCtrl(int i, int nMinutes)
{
    const CTime now = CTime::GetCurrentTime();
    const BOOL bNone = nMinutes >= kMinutesPerDay;
    const CTime at(now.GetYear(), now.GetMonth(), now.GetDay(), bNone ? 0 : nMinutes / 60, bNone ? 0 : nMinutes % 60, 0);
    CDateTimeCtrl& picker = ActivationPicker(i);
    if (!CreateDateTimeCtrlAt(this, static_cast<UINT>(IDC_ACTIVATION1 + i), picker, at, DTS_TIMEFORMAT | DTS_SHOWNONE))
        return;
    if (bNone)
        picker.SetTime(nullptr);
}

void CKiv_DevSetup_NimbusPg::ShowActivationTime(int i, int nMinutes)
{
    CDateTimeCtrl& picker = ActivationPicker(i);
    if (picker.GetSafeHwnd() == nullptr)
        return;
    if (nMinutes >= kMinutesPerDay) {
        picker.SetTime(nullptr);
        return;
    }
    const CTime now = CTime::GetCurrentTime();
    const CTime at(now.GetYear(), now.GetMonth(), now.GetDay(), nMinutes / 60, nMinutes % 60, 0);
    picker.SetTime(&at);
}

int CKiv_DevSetup_NimbusPg::PickerMinutes(int i) const
{
    const CDateTimeCtrl& picker = m_Activation.at(static_cast<size_t>(i));
    if (picker.GetSafeHwnd() == nullptr)
        return m_ActivationMinutes.at(static_cast<size_t>(i));
    CTime time;
    if (picker.GetTime(time) != GDT_VALID)
        return kNoActivationMinutes;
    return time.GetHour() * 60 + time.GetMinute();
}

void CKiv_DevSetup_NimbusPg::CopyDescription()
{
    if (!m_bPropSheet)
        return;
    if (const CDevPropSheet* pSheet = DevPropSheetOf(*this))
        m_strStationID = pSheet->GetDescription();
}

void CKiv_DevSetup_NimbusPg::PassLogInterval()
{
    if (!m_bPropSheet)
        return;
    if (CDevPropSheet* pSheet = DevPropSheetOf(*this))
        pSheet->SetLogInterval(IntervalSeconds(m_nStorageInterval));
}

BOOL CKiv_DevSetup_NimbusPg::OnSetActive()
{
    if (IsLoaded()) {
        CopyDescription();
        return CKiv2_DevSetup_DevBasePg::OnSetActive();
    }
    const COTTNimbusConfig* pConfig = GetValidConfig(TRUE);
    if (pConfig == nullptr)
        return FALSE;
    if (!CKiv2_DevSetup_DevBasePg::OnSetActive())
        return FALSE;
    FillLists();
    FillFromConfig(*pConfig);
    for (int i = 0; i < kActivationTimes; ++i)
        CreateActivationTimeCtrl(i, m_ActivationMinutes.at(static_cast<size_t>(i)));
    CopyDescription();
    UpdateData(FALSE);
    OnCalibrate();
    SetLoaded(TRUE);
    return TRUE;
}

BOOL CKiv_DevSetup_NimbusPg::ShowDeviceConfig()
{
    const COTTNimbusConfig* pConfig = GetValidConfig(TRUE);
    if (pConfig == nullptr)
        return FALSE;
    FillFromConfig(*pConfig);
    for (int i = 0; i < kActivationTimes; ++i)
        ShowActivationTime(i, m_ActivationMinutes.at(static_cast<size_t>(i)));
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKiv_DevSetup_NimbusPg::ValidateMeasurement()
{
    BOOL bValid = TRUE;
    if (m_nMode == kNimbusPgModeLevel && (m_dTubeLength < kMinTubeLength || m_dTubeLength > kMaxTubeLength)) {
        AfxMessageBox("Measurement tube length must be between 0.01 and 655 ft.", MB_OK | MB_ICONEXCLAMATION);
        bValid = FALSE;
    }
    if (m_bCalibrate && (m_dCalibration < 0 || m_dCalibration >= kMaxCalibration)) {
        AfxMessageBox("Calibration value must be between 0 and 300 ft.", MB_OK | MB_ICONEXCLAMATION);
        bValid = FALSE;
    }
    return bValid;
}

BOOL CKiv_DevSetup_NimbusPg::OnKillActive()
{
    if (!CKiv2_DevSetup_DevBasePg::OnKillActive())
        return FALSE;
    if (!ValidateMeasurement())
        return FALSE;
    PassLogInterval();
    return TRUE;
}

void CKiv_DevSetup_NimbusPg::OnSelchangeStorageInterval()
{
    if (!m_bPropSheet)
        return;
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_STORAGE_INTERVAL)))
        if (CDevPropSheet* pSheet = DevPropSheetOf(*this))
            pSheet->SetLogInterval(IntervalSeconds(pList->GetCurSel()));
}

void CKiv_DevSetup_NimbusPg::OnSelchangeMeasuringMode()
{
    ottlevelpage::WarnMeasuringModeChange("Nimbus");
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_MODE)))
        m_nMode = pList->GetCurSel();
    ShowTubeLengthLabel();
}

void CKiv_DevSetup_NimbusPg::ShowTubeLengthLabel()
{
    ottlevelpage::ShowTubeLength(*this, m_nMode == kNimbusPgModeLevel, IDC_TUBE_LENGTH, IDC_TUBE_LABEL);
}

void CKiv_DevSetup_NimbusPg::OnCalibrate()
{
    ottlevelpage::FollowCalibrateBox(*this, IDC_CALIBRATE, IDC_CALIBRATION);
}

BOOL CKiv_DevSetup_NimbusPg::OnApply()
{
    if (!CKiv2_DevSetup_DevBasePg::OnApply())
        return FALSE;
    if (!UpdateData(TRUE))
        return FALSE;
    const COTTNimbusConfig* pCurrent = GetValidConfig(TRUE);
    if (pCurrent == nullptr)
        return FALSE;
    auto pNew = std::make_unique<COTTNimbusConfig>();
    // Every setting the page does not show keeps the device's value: the
    // station ID and the length unit included, which the newer sheet has
    // no control for.
    pNew->m_ReadBlock = pCurrent->m_ReadBlock;
    pNew->CopyReadToWrite();
    if (m_bPropSheet && !m_strStationID.IsEmpty())
        pNew->SetStationID(m_strStationID);
    pNew->SetStorageIntervalIndex(m_nStorageInterval);
    if (m_nBaudIndex >= 0)
        pNew->SetBaudIndex(m_nBaudIndex);
    pNew->SetUnitAndMode(pCurrent->GetUnitCode(), m_nMode);
    if (m_nSampleInterval >= 0)
        pNew->SetSampleIntervalIndex(m_nSampleInterval);
    PassLogInterval();
    pNew->SetSdi12Address(m_strSdi12Address.IsEmpty() ? '\0' : m_strSdi12Address[0]);
    pNew->SetDtrDuration(m_nDtrDuration);
    for (int i = 0; i < kActivationTimes; ++i)
        pNew->SetActivationTime(i + 1, PickerMinutes(i));
    pNew->SetStorageDelta(m_dStorageDelta);
    if (std::fabs(m_dTubeLength - m_dShownTubeLength) > 1e-9)
        pNew->SetTubeLength(m_dTubeLength);
    pNew->m_bSetClock = m_bSetClock ? 1 : 0;
    pNew->m_OptionBits[0] = m_bPump ? 1 : 0;
    pNew->m_OptionBits[1] = m_bCalibrate ? 1 : 0;
    return ottlevelpage::ApplyConfig(
        *this, *m_pDataSrc, *pNew, m_bErase, m_bSetClock || m_bPump || m_bCalibrate, "Nimbus",
        [](COTTNimbusConfig& config, bool bErase) { config.m_OptionBits[2] = bErase ? 1 : 0; },
        [this](COTTNimbusConfig& config) { config.EncodeCalibration(m_dCalibration); });
}

void CKiv_DevSetup_NimbusPg::OnRefreshDisplay()
{
    CWnd* pButton = GetDlgItem(IDC_REFRESH);
    if (pButton != nullptr)
        pButton->EnableWindow(FALSE);
    const BOOL bRead = ottlevelpage::ReadDeviceConfig(m_pDataSrc, "Nimbus");
    if (bRead)
        ShowDeviceConfig();
    else
        AfxMessageBox("Fail reading the Nimbus ID & configuration.", MB_OK | MB_ICONEXCLAMATION);
    if (pButton != nullptr)
        pButton->EnableWindow(TRUE);
}

void CKiv_DevSetup_NimbusPg::OnUpdateDevice()
{
    // The leave-page checks run first: Update writes nothing they refuse.
    if (!UpdateData(TRUE) || !ValidateMeasurement())
        return;
    if (!OnApply())
        return;
    m_bErase = 0;
    m_bPump = 0;
    m_bSetClock = 0;
    m_bCalibrate = 0;
    UpdateData(FALSE);
    OnCalibrate();
}
