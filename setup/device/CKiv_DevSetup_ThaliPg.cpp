#include "setup/device/CKiv_DevSetup_ThaliPg.h"

#include "datasrc/CBaseDataSrc.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/instruments/ott/COTTThaliConfig.h"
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

IMPLEMENT_DYNAMIC(CKiv_DevSetup_ThaliPg, CKiv2_DevSetup_DevBasePg)
IMPLEMENT_DYNAMIC(CDevThaliPage, CKiv_DevSetup_ThaliPg)

BEGIN_MESSAGE_MAP(CKiv_DevSetup_ThaliPg, CKiv2_DevSetup_DevBasePg)
    ON_BN_CLICKED(CKiv_DevSetup_ThaliPg::IDC_CALIBRATE, OnCalibrate)
    ON_CBN_SELCHANGE(CKiv_DevSetup_ThaliPg::IDC_STORAGE_INTERVAL, OnSelchangeStorageInterval)
    ON_BN_CLICKED(CKiv_DevSetup_ThaliPg::IDC_REFRESH, OnRefreshDisplay)
    ON_BN_CLICKED(CKiv_DevSetup_ThaliPg::IDC_UPDATE, OnUpdateDevice)
END_MESSAGE_MAP()

namespace {

constexpr const char* kThaliPgBauds[] = {"300", "1200", "2400", "4800", "9600", "19200", "38400", "57600"};
constexpr const char* kThaliPgIntervals[] = {"00:00", "00:01", "00:02", "00:03", "00:04", "00:05", "00:06",
                                             "00:10", "00:12", "00:15", "00:20", "00:30", "01:00", "02:00",
                                             "03:00", "04:00", "06:00", "08:00", "12:00", "24:00"};

CTime ThaliPgToday(int nMinutes)
{
    const CTime now = CTime::GetCurrentTime();
    const BOOL bNone = nMinutes >= CKiv_DevSetup_ThaliPg::kMinutesPerDay;
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), bNone ? 0 : nMinutes / 60, bNone ? 0 : nMinutes % 60,
                 0);
}

} // namespace

CKiv_DevSetup_ThaliPg::CKiv_DevSetup_ThaliPg() : CKiv_DevSetup_ThaliPg(nullptr) {}

CKiv_DevSetup_ThaliPg::CKiv_DevSetup_ThaliPg(CBaseDataSrc* pDataSrc, UINT nIDTemplate, BOOL bPropSheet)
    : CKiv2_DevSetup_DevBasePg(pDataSrc, nIDTemplate), m_bPropSheet(bPropSheet)
{
}

CKiv_DevSetup_ThaliPg::~CKiv_DevSetup_ThaliPg() = default;

void CKiv_DevSetup_ThaliPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_DevSetup_DevBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE_TIME, m_strDeviceTime);
    DDX_Text(pDX, IDC_DTR_DURATION, m_nDtrDuration);
    DDX_Check(pDX, IDC_ERASE, m_bErase);
    DDX_Check(pDX, IDC_REVERSE, m_bReverse);
    DDX_Check(pDX, IDC_SET_CLOCK, m_bSetClock);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_SDI12_ADDRESS, m_strSdi12Address);
    DDV_MaxChars(pDX, m_strSdi12Address, 1);
    DDX_Text(pDX, IDC_STORAGE_DELTA, m_dStorageDelta);
    DDX_Text(pDX, IDC_BATTERY, m_strBattery);
    DDX_CBIndex(pDX, IDC_BAUD, m_nBaudIndex);
    DDX_CBIndex(pDX, IDC_STORAGE_INTERVAL, m_nStorageInterval);
    DDX_CBIndex(pDX, IDC_SAMPLE_INTERVAL, m_nSampleInterval);
    DDX_Text(pDX, IDC_PULLEY, m_dPulley);
    DDV_MinMaxDouble(pDX, m_dPulley, kMinPulley, kMaxPulley);
    DDX_Text(pDX, IDC_LAST_READING, m_strLastReading);
    DDX_Text(pDX, IDC_CALIBRATION, m_dCalibration);
    DDX_Check(pDX, IDC_CALIBRATE, m_bCalibrate);
    if (!m_bPropSheet) {
        DDX_Text(pDX, IDC_DEVICE_NAME, m_strDeviceName);
        DDV_MaxChars(pDX, m_strDeviceName, kDeviceNameLength);
    }
}

BOOL CKiv_DevSetup_ThaliPg::OnInitDialog()
{
    CKiv2_DevSetup_DevBasePg::OnInitDialog();
    FillLists();
    return TRUE;
}

void CKiv_DevSetup_ThaliPg::FillLists()
{
    ottlevelpage::FillCombo(*this, IDC_BAUD, kThaliPgBauds, std::size(kThaliPgBauds));
    ottlevelpage::FillCombo(*this, IDC_STORAGE_INTERVAL, kThaliPgIntervals, std::size(kThaliPgIntervals));
    ottlevelpage::FillCombo(*this, IDC_SAMPLE_INTERVAL, kThaliPgIntervals, std::size(kThaliPgIntervals));
}

COTTThaliConfig* CKiv_DevSetup_ThaliPg::GetConfig() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<COTTThaliConfig*>(m_pDataSrc->GetDevConfig()) : nullptr;
}

void CKiv_DevSetup_ThaliPg::FillFromConfig(const COTTThaliConfig& config)
{
    const auto inList = [](int nIndex, size_t nCount) { return nIndex < static_cast<int>(nCount) ? nIndex : -1; };
    m_nBaudIndex = inList(config.GetBaudIndex(), std::size(kThaliPgBauds));
    m_nStorageInterval = inList(config.GetStorageIntervalIndex(), std::size(kThaliPgIntervals));
    m_nSampleInterval = inList(config.GetSampleIntervalIndex(), std::size(kThaliPgIntervals));
    m_strBattery.Format("%1.1f", config.GetBatteryVolts());
    const char address = config.GetSdi12Address();
    m_strSdi12Address = address != 0 ? CString(std::string(1, address)) : CString();
    m_nDtrDuration = config.GetDtrDuration();
    m_strFirmware.Format("%d.%02d", config.GetFirmwareNumber() / 100, config.GetFirmwareNumber() % 100);
    m_strDeviceTime = config.GetBlockTime().Format(GetAppProfile().m_strTimeFormat);
    m_dStorageDelta = config.GetStorageDelta();
    m_dPulley = m_dShownPulley = config.GetPulleyCircumference();
    m_strLastReading.Format("%1.2f", config.GetLevel());
    if (!m_bPropSheet) {
        m_strDeviceName = config.GetStationID();
        m_strDeviceName.Trim();
    }
    for (int i = 0; i < kActivationTimes; ++i)
        m_ActivationMinutes.at(static_cast<size_t>(i)) = config.GetActivationTime(i + 1);
}

void CKiv_DevSetup_ThaliPg::ShowActivationTimes(BOOL bCreate)
{
    for (int i = 0; i < kActivationTimes; ++i) {
        const int nMinutes = m_ActivationMinutes.at(static_cast<size_t>(i));
        const CTime at = ThaliPgToday(nMinutes);
        CDateTimeCtrl& picker = ActivationPicker(i);
        if (bCreate
            && !CreateDateTimeCtrlAt(this, static_cast<UINT>(IDC_ACTIVATION1 + i), picker, at,
                                     DTS_TIMEFORMAT | DTS_SHOWNONE))
            continue;
        if (picker.GetSafeHwnd() == nullptr)
            continue;
        if (nMinutes >= kMinutesPerDay)
            picker.SetTime(nullptr);
        else
            picker.SetTime(&at);
    }
}

int CKiv_DevSetup_ThaliPg::PickerMinutes(int i) const
{
    const CDateTimeCtrl& picker = m_Activation.at(static_cast<size_t>(i));
    if (picker.GetSafeHwnd() == nullptr)
        return m_ActivationMinutes.at(static_cast<size_t>(i));
    CTime time;
    if (picker.GetTime(time) != GDT_VALID)
        return kNoActivationMinutes;
    return time.GetHour() * 60 + time.GetMinute();
}

CString CKiv_DevSetup_ThaliPg::StationName() const
{
    if (!m_bPropSheet) {
        CString name = m_strDeviceName;
        name.Trim();
        return name;
    }
    const CDevPropSheet* pSheet = DevPropSheetOf(*this);
    return pSheet != nullptr ? pSheet->GetDescription() : CString();
}

BOOL CKiv_DevSetup_ThaliPg::OnSetActive()
{
    if (IsLoaded())
        return CKiv2_DevSetup_DevBasePg::OnSetActive();
    const COTTThaliConfig* pConfig = GetConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!CKiv2_DevSetup_DevBasePg::OnSetActive())
        return FALSE;
    FillLists();
    FillFromConfig(*pConfig);
    ShowActivationTimes(TRUE);
    UpdateData(FALSE);
    OnCalibrate();
    SetLoaded(TRUE);
    return TRUE;
}

void CKiv_DevSetup_ThaliPg::PassLogInterval(int nIndex)
{
    if (!m_bPropSheet)
        return;
    if (CDevPropSheet* pSheet = DevPropSheetOf(*this))
        pSheet->SetLogInterval(OTTIntervalFromIndex(nIndex));
}

BOOL CKiv_DevSetup_ThaliPg::OnKillActive()
{
    if (!CKiv2_DevSetup_DevBasePg::OnKillActive())
        return FALSE;
    PassLogInterval(m_nStorageInterval);
    return TRUE;
}

void CKiv_DevSetup_ThaliPg::OnSelchangeStorageInterval()
{
    if (auto* pList = static_cast<CComboBox*>(GetDlgItem(IDC_STORAGE_INTERVAL)))
        PassLogInterval(pList->GetCurSel());
}

void CKiv_DevSetup_ThaliPg::OnCalibrate()
{
    ottlevelpage::FollowCalibrateBox(*this, IDC_CALIBRATE, IDC_CALIBRATION);
}

BOOL CKiv_DevSetup_ThaliPg::OnApply()
{
    if (!CKiv2_DevSetup_DevBasePg::OnApply())
        return FALSE;
    if (!UpdateData(TRUE))
        return FALSE;
    const COTTThaliConfig* pCurrent = GetConfig();
    if (pCurrent == nullptr || !pCurrent->IsConfigValid()) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    auto pNew = std::make_unique<COTTThaliConfig>();
    pNew->m_ReadBlock = pCurrent->m_ReadBlock;
    pNew->CopyReadToWriteBlock();
    const CString name = StationName();
    // An empty name keeps the station's own.
    if (!name.IsEmpty())
        pNew->SetStationName(name);
    if (m_nBaudIndex >= 0)
        pNew->SetBaudIndex(m_nBaudIndex);
    if (m_nStorageInterval >= 0)
        pNew->SetStorageIntervalIndex(m_nStorageInterval);
    if (m_nSampleInterval >= 0)
        pNew->SetSampleIntervalIndex(m_nSampleInterval);
    PassLogInterval(m_nStorageInterval);
    pNew->SetSdi12Address(m_strSdi12Address.IsEmpty() ? '\0' : m_strSdi12Address[0]);
    pNew->SetDtrDuration(m_nDtrDuration);
    for (int i = 0; i < kActivationTimes; ++i)
        pNew->SetActivationTime(i + 1, PickerMinutes(i));
    pNew->SetStorageDelta(m_dStorageDelta);
    // The unit stays the station's; the pulley goes back only when the
    // user changed it, so the unit conversion never moves it.
    if (std::fabs(m_dPulley - m_dShownPulley) > 1e-9)
        pNew->SetPulleyCircumference(m_dPulley);
    pNew->m_bSetDeviceTime = m_bSetClock ? 1 : 0;
    pNew->m_bChangeRotation = m_bReverse ? 1 : 0;
    pNew->m_bCalibrate = m_bCalibrate ? 1 : 0;
    return ottlevelpage::ApplyConfig(
        *this, *m_pDataSrc, *pNew, m_bErase, m_bSetClock || m_bReverse || m_bCalibrate, "Thalimedes",
        [](COTTThaliConfig& config, bool bErase) { config.m_bEraseStorage = bErase ? 1 : 0; },
        [this](COTTThaliConfig& config) {
            if (m_bCalibrate)
                config.SetLevel(m_dCalibration);
        });
}

void CKiv_DevSetup_ThaliPg::OnRefreshDisplay()
{
    CWnd* pButton = GetDlgItem(IDC_REFRESH);
    if (pButton != nullptr)
        pButton->EnableWindow(FALSE);
    const BOOL bRead = ottlevelpage::ReadDeviceConfig(m_pDataSrc, "Thalimedes");
    const COTTThaliConfig* pConfig = GetConfig();
    if (!bRead) {
        AfxMessageBox("Fail reading the Thalimedes ID & configuration.", MB_OK | MB_ICONEXCLAMATION);
    } else if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        AfxMessageBox(kInvalidConfig, MB_OK | MB_ICONEXCLAMATION);
    } else {
        FillFromConfig(*pConfig);
        ShowActivationTimes(FALSE);
        UpdateData(FALSE);
    }
    if (pButton != nullptr)
        pButton->EnableWindow(TRUE);
}

void CKiv_DevSetup_ThaliPg::OnUpdateDevice()
{
    // The leave-page checks (the pulley's range) run first.
    if (!UpdateData(TRUE))
        return;
    if (!OnApply())
        return;
    m_bErase = 0;
    m_bReverse = 0;
    m_bSetClock = 0;
    m_bCalibrate = 0;
    UpdateData(FALSE);
    OnCalibrate();
}
