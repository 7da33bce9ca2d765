#include "setup/device/CDevOrraPages.h"

#include "comm/CCommOrra.h"
#include "datasrc/CBaseDataSrc.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "model/CWrDevConfigContext.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/CColorProp.h"
#include "settings/SettingsServices.h"
#include "setup/device/CDevPropSheet.h"
#include "setup/device/CSheetHiddenProgress.h"
#include "setup/device/ConfigWriteReport.h"

#include <QWidget>

#include <cstring>

IMPLEMENT_DYNAMIC(CDevOrraPageBase, CDevSpecificBasePage)
IMPLEMENT_DYNAMIC(CDevOrra230Page, CDevOrraPageBase)
IMPLEMENT_DYNAMIC(CDevOrra630Page, CDevOrraPageBase)
IMPLEMENT_DYNAMIC(CDevOrra830Page, CDevOrraPageBase)

BEGIN_MESSAGE_MAP(CDevOrraPageBase, CDevSpecificBasePage)
    ON_BN_CLICKED(CDevOrraPageBase::IDC_UPDATE, OnUpdateDevice)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDevOrra230Page, CDevOrraPageBase)
    ON_BN_CLICKED(CDevOrraPageBase::IDC_CONNECT, OnConnect)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDevOrra630Page, CDevOrraPageBase)
    ON_BN_CLICKED(CDevOrraPageBase::IDC_CONNECT, OnConnect)
    ON_BN_CLICKED(CDevOrra630Page::IDC_CAL_PERCENT, OnCalibrateDOPercent)
    ON_BN_CLICKED(CDevOrra630Page::IDC_CAL_MGL, OnCalibrateDOmgL)
    ON_BN_CLICKED(CDevOrraPageBase::IDC_SET_CLOCK, OnRequestTicked)
    ON_BN_CLICKED(CDevOrraPageBase::IDC_ERASE, OnRequestTicked)
    ON_EN_CHANGE(CDevOrraPageBase::IDC_LOG_INTERVAL, OnIntervalChanged)
    ON_CBN_SELCHANGE(CDevOrra630Page::IDC_PROBE, OnProbeChanged)
    ON_WM_TIMER()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDevOrra830Page, CDevOrraPageBase)
    ON_BN_CLICKED(CDevOrra830Page::IDC_REFRESH, OnRefreshDisplay)
    ON_BN_CLICKED(CDevOrra830Page::IDC_DEBUG1, OnReadRainVars)
    ON_BN_CLICKED(CDevOrra830Page::IDC_DEBUG2, OnReadEEVars)
END_MESSAGE_MAP()

namespace {

constexpr WORD kOrraPgPelkModel = 1200;
constexpr int kOrraPgMaxLogMinutes = 255;
constexpr double kOrraPgMillimetresPerInch = 25.4;
constexpr int kOrraPgReadingTenths = 200;
constexpr int kOrraPgReadingWeight = 900;
constexpr const char* kOrraPgReadingFace = "MS San Serif";
// The calibration values the sensor accepts, checked when queued and again
// when carried out.
constexpr double kOrraPgMinBP = 1.0;
constexpr double kOrraPgMaxBP = 1000.0;
constexpr double kOrraPgMinDO = 1.0;
constexpr double kOrraPgMaxDO = 50.0;

float OrraPgFloat(DWORD dwBits)
{
    float value = 0.0f;
    std::memcpy(&value, &dwBits, sizeof value);
    return value;
}

// A decimal number typed by the user; FALSE for an empty or unreadable
// text, and for "nan" and "inf", which no range check would refuse.
BOOL OrraPgReadNumber(const CString& text, double& value)
{
    return AfxParseReal(text, value) ? TRUE : FALSE;
}

} // namespace

// ---- Common part

CDevOrraPageBase::CDevOrraPageBase(CBaseDataSrc* pDataSrc, const COrraPageProfile& profile)
    : CDevSpecificBasePage(pDataSrc, profile.nIDTemplate), m_Profile(profile)
{
    m_ReadingFont = QFont(kOrraPgReadingFace);
    m_ReadingFont.setPointSizeF(kOrraPgReadingTenths / 10.0);
    m_ReadingFont.setWeight(static_cast<QFont::Weight>(kOrraPgReadingWeight));
}

CKorvaneConfig* CDevOrraPageBase::GetOrraConfig() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<CKorvaneConfig*>(m_pDataSrc->GetDevConfig()) : nullptr;
}

CCommOrra* CDevOrraPageBase::GetOrraComm() const
{
    return m_pDataSrc != nullptr ? dynamic_cast<CCommOrra*>(m_pDataSrc->GetComm()) : nullptr;
}

int CDevOrraPageBase::SensorAddress() const
{
    const CBaseParmSrc* pParmSrc = m_pDataSrc != nullptr ? m_pDataSrc->GetParmSrc() : nullptr;
    return pParmSrc != nullptr ? static_cast<int>(pParmSrc->GetDevAddr()) : 0;
}

void CDevOrraPageBase::EnableItem(int nID, BOOL bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}

void CDevOrraPageBase::DoDataExchange(CDataExchange* pDX)
{
    CDevSpecificBasePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE_ID, m_strDeviceID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_DEVICE_TIME, m_strDeviceTime);
    DDX_Text(pDX, IDC_LOG_INTERVAL, m_nLogMin);
    if (m_Profile.bLogRange)
        DDV_MinMaxInt(pDX, m_nLogMin, 0, kOrraPgMaxLogMinutes);
    DDX_Check(pDX, IDC_ERASE, m_bErase);
    DDX_Check(pDX, IDC_SET_CLOCK, m_bSetClock);
    if (m_Profile.bRain) {
        DDX_Check(pDX, IDC_RESET_RAIN, m_bResetRain);
        DDX_Text(pDX, IDC_RAIN_TOTAL, m_strRainTotal);
    }
}

BOOL CDevOrraPageBase::OnSetActive()
{
    if (IsLoaded())
        return CDevSpecificBasePage::OnSetActive();
    const CKorvaneConfig* pConfig = GetOrraConfig();
    if (pConfig == nullptr || !pConfig->IsConfigValid()) {
        AfxMessageBox(m_Profile.invalidConfig, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CDevSpecificBasePage::OnSetActive();
    FillFromConfig();
    SetLoaded(TRUE);
    return TRUE;
}

void CDevOrraPageBase::FillFromConfig()
{
    const CKorvaneConfig* pConfig = GetOrraConfig();
    if (pConfig == nullptr)
        return;
    m_strDeviceID.Format(pConfig->m_wModel == kOrraPgPelkModel ? "Pelk [%u]" : m_Profile.idFormat,
                         static_cast<unsigned>(pConfig->m_wModel));
    m_strFirmware.Format("V%d.%02d", pConfig->m_wFirmware / 100, pConfig->m_wFirmware % 100);
    m_nLogMin = static_cast<int>(pConfig->m_dwLogInterval / 60);
    // The temperature sensor read through a logger keeps its own interval.
    const BOOL bTells = m_Profile.nIDTemplate != CDevOrra230Page::IDD || pConfig->IsNotLoggerAttached();
    if (CDevPropSheet* pSheet = GetPropSheet(); pSheet != nullptr && bTells)
        pSheet->SetLogInterval(static_cast<int>(pConfig->m_dwLogInterval));
    m_strDeviceTime = pConfig->GetDeviceTime().Format(GetAppProfile().m_strTimeFormat);
    if (m_Profile.bRain)
        m_strRainTotal.Format("%1.2f in / %1.1f mm", pConfig->GetRainTotal(),
                              pConfig->GetRainTotal() * kOrraPgMillimetresPerInch);
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CDevOrraPageBase::UpdateDevice()
{
    if (!UpdateData(TRUE))
        return FALSE;
    CKorvaneConfig* pConfig = GetOrraConfig();
    if (pConfig == nullptr || m_pDataSrc == nullptr)
        return FALSE;
    CKorvaneConfig working;
    working.CopyFrom(*pConfig);
    const DWORD dwSeconds = static_cast<DWORD>(m_nLogMin) * 60;
    working.SetLogInterval(dwSeconds);
    working.SetSampleInterval(dwSeconds);
    working.SetSyncClock(m_bSetClock);
    if (m_Profile.bRain)
        working.SetResetRain(m_bResetRain);
    if (m_bErase && AfxMessageBox(m_Profile.eraseQuestion, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_bErase = 0;
        CheckDlgButton(IDC_ERASE, BST_UNCHECKED);
        return FALSE;
    }
    working.SetEraseMemory(m_bErase);
    const BOOL bRainRequest = m_Profile.bRain && m_bResetRain;
    if (dwSeconds == pConfig->m_dwLogInterval && !m_bSetClock && !m_bErase && !bRainRequest) {
        UpdateData(FALSE);
        return TRUE;
    }
    BOOL bResult = FALSE;
    {
        CSheetHiddenProgress progress(nullptr, "Setting Device", m_Profile.progressLine);
        CWrDevConfigContext context;
        context.m_pDevConfig = &working;
        context.m_pMsgDlg = progress.Display();
        bResult = m_pDataSrc->WrDevConfig(&context);
    }
    if (bResult) {
        m_bErase = m_bSetClock = m_bResetRain = 0;
    } else {
        CConfigRequestTicks ticks{m_bErase, m_bSetClock, bRainRequest};
        const CString message = DescribeUndoneConfigWrite(working, GetOrraConfig(), ticks);
        UntickDoneRequests(working, ticks);
        m_bErase = ticks.bErase;
        m_bSetClock = ticks.bSetClock;
        m_bResetRain = ticks.bResetRain;
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    FillFromConfig();
    return bResult;
}

void CDevOrraPageBase::OnUpdateDevice()
{
    UpdateDevice();
}

BOOL CDevOrraPageBase::OpenLiveLink(const CString& openFailed)
{
    if (!m_pDataSrc->InitializeIODevice()) {
        AfxMessageBox(IDS_INIT_FAILED);
        return FALSE;
    }
    if (!m_pDataSrc->OpenCommChannel()) {
        AfxMessageBox(openFailed);
        return FALSE;
    }
    return TRUE;
}

void CDevOrraPageBase::CloseLiveLink()
{
    if (m_pDataSrc != nullptr)
        m_pDataSrc->CloseCommChannel();
    SetOnline(FALSE);
}

void CDevOrraPageBase::OnDestroy()
{
    KillTimer(kTimerID);
    // The sheet may go (Cancel) while the link is open: the port is freed.
    if (IsOnline())
        CloseLiveLink();
    CDevSpecificBasePage::OnDestroy();
}

void CDevOrraPageBase::ShowCounts()
{
    CString text;
    text.Format("%d/%d", m_nGoodCount, m_nBadCount);
    SetDlgItemText(IDC_COUNTS, text);
}

CColorProp CDevOrraPageBase::ReadingColors(BOOL bOnline)
{
    CColorProp colors;
    colors.m_crText = bOnline ? 0x000000 : 0xFFFFFF;
    colors.m_crBack = bOnline ? kOnlineBack : kOfflineBack;
    colors.m_nOpaque = 1;
    return colors;
}

void CDevOrraPageBase::SetupReading(CMyStatic& reading, int nID)
{
    if (!reading.SubclassDlgItem(static_cast<UINT>(nID), this))
        return;
    reading.m_hWnd->setFont(m_ReadingFont);
}

// ---- Orra230

const COrraPageProfile CDevOrra230Page::kProfile = {
    IDD,
    "Orra230 [%u]",
    "Are you sure you want to erase the Orra230 logger memory.",
    "Updating the Orra230 configuration.",
    "Invalid device configuration.  Select proper communication settings then press the 'Detect' button on the "
    "'General' tab to retrieve a valid configuration from the Orra230.",
    TRUE,
    FALSE,
};

CDevOrra230Page::CDevOrra230Page(CBaseDataSrc* pDataSrc) : CDevOrraPageBase(pDataSrc, kProfile) {}

BOOL CDevOrra230Page::OnInitDialog()
{
    CDevOrraPageBase::OnInitDialog();
    InitReadingFont();
    UpdateData(FALSE);
    const CKorvaneConfig* pConfig = GetOrraConfig();
    const BOOL bStandAlone = pConfig != nullptr && pConfig->IsNotLoggerAttached();
    EnableItem(IDC_ERASE, bStandAlone);
    EnableItem(IDC_LOG_INTERVAL, bStandAlone);
    SetTimer(kTimerID, kTimerMs);
    m_bBusy = m_bSuspend = 0;
    return TRUE;
}

void CDevOrra230Page::InitReadingFont()
{
    SetupReading(m_Reading, IDC_READING);
    SetReadingColors(IsOnline());
}

void CDevOrra230Page::SetReadingColors(BOOL bOnline)
{
    if (m_Reading.GetSafeHwnd() == nullptr)
        return;
    m_Reading.SetColors(ReadingColors(bOnline));
    m_Reading.Invalidate();
}

void CDevOrra230Page::OnConnect()
{
    m_bToggleRequest = 1;
}

void CDevOrra230Page::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerID && !m_bBusy && !m_bSuspend) {
        m_bBusy = 1;
        if (m_bToggleRequest) {
            m_bToggleRequest = 0;
            ToggleConnection();
        }
        if (IsOnline())
            ReadLiveReading();
        m_bBusy = 0;
    }
    CDevOrraPageBase::OnTimer(nIDEvent);
}

void CDevOrra230Page::ToggleConnection()
{
    auto* pParmSrc = m_pDataSrc != nullptr ? dynamic_cast<CKorvaneParmSrc*>(m_pDataSrc->GetParmSrc()) : nullptr;
    if (pParmSrc == nullptr)
        return;
    UpdateData(TRUE);
    EnableItem(IDC_CONNECT, FALSE);
    if (IsOnline()) {
        CloseLiveLink();
        SetDlgItemText(IDC_CONNECT, "Connect");
        EnableItem(IDC_UPDATE, TRUE);
    } else {
        CString openFailed;
        openFailed.LoadString(IDS_OPEN_FAILED);
        if (OpenLiveLink(openFailed)) {
            SetOnline(TRUE);
            SetDlgItemText(IDC_CONNECT, "Disconnect");
            EnableItem(IDC_UPDATE, FALSE);
            pParmSrc->PollDevice();
            FillFromConfig();
        }
    }
    SetReadingColors(IsOnline());
    UpdateData(FALSE);
    EnableItem(IDC_CONNECT, TRUE);
}

void CDevOrra230Page::ReadLiveReading()
{
    CCommOrra* pComm = GetOrraComm();
    if (pComm == nullptr)
        return;
    CDWordArray values;
    if (pComm->RdTempC(values, SensorAddress()) && values.GetSize() == 1) {
        CString text;
        text.Format("%1.2f C", static_cast<double>(OrraPgFloat(values.GetAt(0))));
        m_Reading.SetWindowText(text);
        ++m_nGoodCount;
    } else {
        ++m_nBadCount;
    }
    ShowCounts();
}

// While the link is open the page cannot be left, applied or closed: the
// next timer service closes the link first.
BOOL CDevOrra230Page::OnKillActive()
{
    if (IsOnline()) {
        m_bToggleRequest = 1;
        return FALSE;
    }
    return CDevOrraPageBase::OnKillActive();
}

BOOL CDevOrra230Page::OnApply()
{
    if (IsOnline()) {
        m_bToggleRequest = 1;
        return FALSE;
    }
    if (!CDevOrraPageBase::OnApply())
        return FALSE;
    return UpdateDevice();
}

void CDevOrra230Page::OnOK()
{
    if (IsOnline()) {
        m_bToggleRequest = 1;
        return;
    }
    CDevOrraPageBase::OnOK();
}

void CDevOrra230Page::OnCancel()
{
    if (IsOnline()) {
        m_bToggleRequest = 1;
        return;
    }
    CDevOrraPageBase::OnCancel();
}

// ---- Orra630

const COrraPageProfile CDevOrra630Page::kProfile = {
    IDD,
    "Orra630 [%u]",
    "Are you sure you want to erase the Orra630 logger memory.",
    "Updating the Orra630 configuration.",
    "Invalid device configuration.  Select proper communication settings then press the 'Detect' button on the "
    "'General' tab to retrieve a valid configuration from the Orra630.",
    FALSE,
    FALSE,
};

CDevOrra630Page::CDevOrra630Page(CBaseDataSrc* pDataSrc) : CDevOrraPageBase(pDataSrc, kProfile) {}

void CDevOrra630Page::DoDataExchange(CDataExchange* pDX)
{
    CDevOrraPageBase::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_BP, m_strBP);
    DDX_Text(pDX, IDC_DO, m_strDO);
    DDX_CBIndex(pDX, IDC_PROBE, m_nProbe);
}

BOOL CDevOrra630Page::OnInitDialog()
{
    CDevOrraPageBase::OnInitDialog();
    const int ids[] = {IDC_READING, IDC_SATURATION, IDC_CONCENTRATION};
    for (std::size_t i = 0; i < m_Readings.size(); ++i)
        SetupReading(m_Readings.at(i), ids[i]);
    if (auto* pProbes = static_cast<CComboBox*>(GetDlgItem(IDC_PROBE))) {
        for (const char* probe : {"0", "1", "2", "3"})
            pProbes->AddString(probe);
    }
    SetOnlineState(FALSE);
    UpdateData(FALSE);
    SetTimer(kTimerID, kTimerMs);
    m_bBusy = m_bSuspend = 0;
    return TRUE;
}

void CDevOrra630Page::SetReadingColors(BOOL bOnline)
{
    for (CMyStatic& reading : m_Readings) {
        if (reading.GetSafeHwnd() == nullptr)
            continue;
        reading.SetColors(ReadingColors(bOnline));
        reading.Invalidate();
    }
}

void CDevOrra630Page::SetOnlineState(BOOL bOnline)
{
    SetDlgItemText(IDC_CONNECT, bOnline ? "Disconnect" : "Connect");
    EnableCalibration(bOnline);
    EnableItem(IDC_BP, bOnline);
    EnableItem(IDC_DO, bOnline);
    for (int nID : {static_cast<int>(IDC_UPDATE), static_cast<int>(IDC_LOG_INTERVAL), static_cast<int>(IDC_ERASE),
                    static_cast<int>(IDC_SET_CLOCK)})
        EnableItem(nID, !bOnline);
    if (CPropertySheet* pSheet = GetSheet()) {
        if (CWnd* pOK = pSheet->GetDlgItem(IDOK))
            pOK->EnableWindow(!bOnline);
        if (CWnd* pCancel = pSheet->GetDlgItem(IDCANCEL))
            pCancel->EnableWindow(!bOnline);
    }
    UpdateModified();
}

void CDevOrra630Page::EnableCalibration(BOOL bEnable)
{
    EnableItem(IDC_CAL_PERCENT, bEnable);
    EnableItem(IDC_CAL_MGL, bEnable);
}

void CDevOrra630Page::UpdateModified()
{
    SetModified(!IsOnline() && (m_bIntervalEdited || m_bSetClock || m_bErase));
}

void CDevOrra630Page::OnRequestTicked()
{
    UpdateData(TRUE);
    UpdateModified();
}

void CDevOrra630Page::OnIntervalChanged()
{
    m_bIntervalEdited = 1;
    UpdateModified();
}

void CDevOrra630Page::OnProbeChanged()
{
    UpdateData(TRUE);
}

void CDevOrra630Page::OnConnect()
{
    m_nPending = kToggle;
}

void CDevOrra630Page::OnCalibrateDOPercent()
{
    UpdateData(TRUE);
    double dValue = 0.0;
    if (!OrraPgReadNumber(m_strBP, dValue) || dValue < kOrraPgMinBP || dValue > kOrraPgMaxBP) {
        AfxMessageBox("Invalid barometric pressure.");
        return;
    }
    m_dBP = dValue;
    m_nPending = kCalPercent;
}

void CDevOrra630Page::OnCalibrateDOmgL()
{
    UpdateData(TRUE);
    double dValue = 0.0;
    if (!OrraPgReadNumber(m_strDO, dValue) || dValue < kOrraPgMinDO || dValue > kOrraPgMaxDO) {
        AfxMessageBox("Invalid DO value.");
        return;
    }
    m_dDO = dValue;
    m_nPending = kCalMgL;
}

void CDevOrra630Page::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerID && !m_bBusy && !m_bSuspend) {
        m_bBusy = 1;
        const int nPending = m_nPending;
        m_nPending = kNone;
        if (nPending == kCalPercent)
            CalibrateDOPercent();
        else if (nPending == kCalMgL)
            CalibrateDOmgL();
        else if (nPending == kToggle)
            ToggleConnection();
        if (IsOnline())
            ReadLiveReadings();
        m_bBusy = 0;
    }
    CDevOrraPageBase::OnTimer(nIDEvent);
}

void CDevOrra630Page::CalibrateDOPercent()
{
    EnableItem(IDC_CONNECT, FALSE);
    EnableCalibration(FALSE);
    CCommOrra* pComm = GetOrraComm();
    if (!(m_dBP > kOrraPgMinBP && m_dBP < kOrraPgMaxBP))
        AfxMessageBox("Invalid barometric pressure.");
    else if (pComm == nullptr || !pComm->CalDOBaro(m_dBP, SensorAddress(), m_nProbe))
        AfxMessageBox("Fail calibrating DO%.");
    EnableItem(IDC_CONNECT, TRUE);
    EnableCalibration(TRUE);
}

void CDevOrra630Page::CalibrateDOmgL()
{
    EnableItem(IDC_CONNECT, FALSE);
    EnableCalibration(FALSE);
    CCommOrra* pComm = GetOrraComm();
    if (!(m_dDO > 0.0 && m_dDO < kOrraPgMaxDO))
        AfxMessageBox("Invalid DO mg/L.");
    else if (pComm == nullptr || !pComm->CalDOmgL(m_dDO, SensorAddress(), m_nProbe))
        AfxMessageBox("Fail calibrating DO mg/L.");
    EnableItem(IDC_CONNECT, TRUE);
    EnableCalibration(TRUE);
}

void CDevOrra630Page::ToggleConnection()
{
    auto* pParmSrc = m_pDataSrc != nullptr ? dynamic_cast<CKorvaneParmSrc*>(m_pDataSrc->GetParmSrc()) : nullptr;
    if (pParmSrc == nullptr)
        return;
    UpdateData(TRUE);
    EnableItem(IDC_CONNECT, FALSE);
    if (IsOnline()) {
        CloseLiveLink();
    } else if (OpenLiveLink(kOpenFailed)) {
        SetOnline(TRUE);
        pParmSrc->PollDevice();
        FillFromConfig();
    }
    SetOnlineState(IsOnline());
    SetReadingColors(IsOnline());
    UpdateData(FALSE);
    EnableItem(IDC_CONNECT, TRUE);
}

void CDevOrra630Page::ReadLiveReadings()
{
    CCommOrra* pComm = GetOrraComm();
    if (pComm == nullptr)
        return;
    CDWordArray values;
    if (!pComm->RdDOReadings(values, SensorAddress(), m_nProbe, FALSE)) {
        ++m_nBadCount;
    } else if (values.GetSize() == 3) {
        CString text;
        text.Format("%1.2f C", static_cast<double>(OrraPgFloat(values.GetAt(0))));
        m_Readings.at(0).SetWindowText(text);
        text.Format("%1.1f %%", static_cast<double>(OrraPgFloat(values.GetAt(1))));
        m_Readings.at(1).SetWindowText(text);
        text.Format("%1.2f mg/L", static_cast<double>(OrraPgFloat(values.GetAt(2))));
        m_Readings.at(2).SetWindowText(text);
        ++m_nGoodCount;
        CTime clock;
        if (pComm->ReadClock(clock, SensorAddress())) {
            SetDlgItemText(IDC_DEVICE_TIME, clock.Format(GetAppProfile().m_strDateTimeFmtLong));
            ++m_nGoodCount;
        } else {
            ++m_nBadCount;
        }
    } else {
        ++m_nBadCount;
    }
    ShowCounts();
}

BOOL CDevOrra630Page::OnKillActive()
{
    if (IsOnline()) {
        m_nPending = kToggle;
        return FALSE;
    }
    return CDevOrraPageBase::OnKillActive();
}

BOOL CDevOrra630Page::OnApply()
{
    if (IsOnline()) {
        m_nPending = kToggle;
        return FALSE;
    }
    if (!CDevOrraPageBase::OnApply())
        return FALSE;
    m_bIntervalEdited = 0;
    return UpdateDevice();
}

void CDevOrra630Page::OnOK()
{
    if (IsOnline()) {
        m_nPending = kToggle;
        return;
    }
    CDevOrraPageBase::OnOK();
}

BOOL CDevOrra630Page::OnQueryCancel()
{
    if (IsOnline()) {
        m_nPending = kToggle;
        return FALSE;
    }
    return CDevOrraPageBase::OnQueryCancel();
}

// ---- Orra830

const COrraPageProfile CDevOrra830Page::kProfile = {
    IDD,
    "Orra830 [%u]",
    "Are you sure you want to erase the smart rain gauge logger memory.",
    "Updating the smart rain gauge configuration.",
    "Invalid device configuration.  Select proper communication settings then press the 'Detect' button on the "
    "'General' tab to retrieve a valid configuration from the smart rain gauge.",
    TRUE,
    TRUE,
};

CDevOrra830Page::CDevOrra830Page(CBaseDataSrc* pDataSrc) : CDevOrraPageBase(pDataSrc, kProfile) {}

BOOL CDevOrra830Page::OnInitDialog()
{
    CDevOrraPageBase::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDevOrra830Page::OnApply()
{
    if (!CDevOrraPageBase::OnApply())
        return FALSE;
    return UpdateDevice();
}

void CDevOrra830Page::OnRefreshDisplay()
{
    EnableItem(IDC_REFRESH, FALSE);
    EnableItem(IDC_UPDATE, FALSE);
    BOOL bRead = FALSE;
    if (auto* pParmSrc = m_pDataSrc != nullptr ? dynamic_cast<CKorvaneParmSrc*>(m_pDataSrc->GetParmSrc()) : nullptr) {
        CSheetHiddenProgress progress(nullptr, "Refresh Display", "Reading samrt rain gauge configuration.");
        bRead = pParmSrc->RdDevIDAndConfig();
    }
    if (bRead)
        FillFromConfig();
    else
        AfxMessageBox("Fail reading the smart rain gauge ID and configuration.");
    EnableItem(IDC_REFRESH, TRUE);
    EnableItem(IDC_UPDATE, TRUE);
}

void CDevOrra830Page::RunDebugRead(const char* okText, const char* failText, BOOL (*read)(CCommOrra&, int))
{
    if (m_pDataSrc == nullptr || !OpenLiveLink(CDevOrra630Page::kOpenFailed))
        return;
    CCommOrra* pComm = GetOrraComm();
    const BOOL bRead = pComm != nullptr && read(*pComm, SensorAddress());
    AfxMessageBox(bRead ? okText : failText);
    m_pDataSrc->CloseCommChannel();
}

void CDevOrra830Page::OnReadRainVars()
{
    RunDebugRead("Rd rainvar OK", "Rd rainvar Fail", [](CCommOrra& comm, int nAddress) { return comm.RdRainVar(nAddress); });
}

void CDevOrra830Page::OnReadEEVars()
{
    RunDebugRead("Rd EE var OK", "Rd EE var Fail", [](CCommOrra& comm, int nAddress) {
        BYTE first[32] = {};
        BYTE second[32] = {};
        return comm.RdEEVar(0, first, nAddress) && comm.RdEEVar(8, second, nAddress) ? TRUE : FALSE;
    });
}
