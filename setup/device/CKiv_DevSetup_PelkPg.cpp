#include "setup/device/CKiv_DevSetup_PelkPg.h"

#include "core/ui/ValidateSampLogIntervals.h"

#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"
#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CDataSrcSchedule.h"
#include "drivers/korvane/loggers/C420maConfig.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CKorvaneParmSrc.h"
#include "drivers/base/sampledb/CParmData.h"
#include "core/CTimeStampData.h"
#include "drivers/korvane/loggers/LoggerChannelTable.h"
#include "model/CKS230Profile.h"
#include "model/CParmDB.h"
#include "model/CWrDevConfigContext.h"
#include "model/ParmLibServices.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/DDX.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "setup/device/CKiv2_DevSetupSht.h"
#include "setup/device/ConfigWriteReport.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

IMPLEMENT_DYNAMIC(CKiv_DevSetup_PelkPg, CKiv2_DevSetup_DevBasePg)

BEGIN_MESSAGE_MAP(CKiv_DevSetup_PelkPg, CKiv2_DevSetup_DevBasePg)
    ON_BN_CLICKED(CKiv_DevSetup_PelkPg::IDC_UPDATE, OnUpdateLogger)
    ON_BN_CLICKED(CKiv_DevSetup_PelkPg::IDC_REFRESH, OnRefreshDisplay)
    ON_BN_CLICKED(CKiv_DevSetup_PelkPg::IDC_TEST, OnTestButton)
    ON_BN_CLICKED(CKiv_DevSetup_PelkPg::IDC_DEBUG2, OnReadEEVars)
    ON_BN_CLICKED(CKiv_DevSetup_PelkPg::IDC_UPDATE_KS230, OnUpdateKS230Profile)
    ON_CBN_SELCHANGE(CKiv_DevSetup_PelkPg::IDC_PARM, OnSelchangeChannel)
    ON_EN_KILLFOCUS(CKiv_DevSetup_PelkPg::IDC_LOG_INTERVAL, OnKillfocusLogInterval)
    ON_EN_KILLFOCUS(CKiv_DevSetup_PelkPg::IDC_SAMPLE_INTERVAL, OnKillfocusSampleInterval)
    ON_BN_CLICKED(CKiv_DevSetup_PelkPg::IDC_REPROGRAM, OnReprogramLogger)
    ON_BN_CLICKED(CKiv_DevSetup_PelkPg::IDC_RESET_EVAPORATION, OnResetEvaporation)
END_MESSAGE_MAP()

namespace {

constexpr DWORD kPelkPgKS230StringType = 0x10083;
constexpr DWORD kPelkPgKalestoType = 0x10183;
constexpr DWORD kPelkPgOldPelkType = 0x10084;
constexpr DWORD kPelkPgFirstLoggerType = 0x100001;
constexpr DWORD kPelkPgLastReprogrammedType = 0x100007;
constexpr int kPelkPgMaxLogMinutes = 255;
constexpr int kPelkPgKalestoMinSec = 120;
constexpr int kPelkPgShownChannels = 24;
constexpr double kPelkPgMinResistor = 1.0;
constexpr double kPelkPgMaxResistor = 650.0;
constexpr double kPelkPgMillimetresPerInch = 25.4;
constexpr int kPelkPgHideSheetMs = 300;
constexpr int kPelkPgWindChannelType = 8;
constexpr WORD kPelkPgEvaporationGroup1 = 197;
constexpr WORD kPelkPgEvaporationGroup2 = 198;

// Every control of the scaling group, hidden on this page.
constexpr int kPelkPgScalingControls[] = {1976, 1104, 1680, 2155, 1881, 1973, 1885, 1974, 1886, 2156,
                                          2159, 2157, 2161, 1975, 1941, 2163, 2151, 2152, 2153, 2154};
constexpr int kPelkPgLoggedValueRadios[] = {2151, 2152, 2153, 2154};


// The progress box of a write or a read: caption, action line and
// "Please wait."; the work goes on without it when it cannot be made.
class CPelkPgProgress {
public:
    CPelkPgProgress(LPCTSTR caption, LPCTSTR action)
    {
        auto* pBox = new CMsgDlg(nullptr);
        if (!pBox->CreateDlg()) {
            delete pBox;
            return;
        }
        pBox->SetMsg(0, caption);
        pBox->SetMsg(2, action);
        pBox->SetMsg(1, "Please wait.");
        pBox->ShowWindow(SW_SHOW);
        m_pDisplay = std::make_unique<CMsgDlgProgressBox>(pBox);
    }
    CProgressDisplay* Get() const { return m_pDisplay.get(); }

private:
    std::unique_ptr<CMsgDlgProgressBox> m_pDisplay;
};

} // namespace

CKiv_DevSetup_PelkPg::CKiv_DevSetup_PelkPg() : CKiv_DevSetup_PelkPg(nullptr) {}

CKiv_DevSetup_PelkPg::CKiv_DevSetup_PelkPg(CBaseDataSrc* pDataSrc)
    : CKiv_DevSetup_PelkPg(pDataSrc, kSetupSheetProfile, IDS_CAPTION)
{
}

CKiv_DevSetup_PelkPg::CKiv_DevSetup_PelkPg(CBaseDataSrc* pDataSrc, const CLoggerPageProfile& profile, UINT nIDCaption)
    : CKiv2_DevSetup_DevBasePg(pDataSrc, profile.nIDTemplate, nIDCaption), m_Profile(profile)
{
}

const CLoggerPageProfile CKiv_DevSetup_PelkPg::kSetupSheetProfile = {
    IDD, FALSE, TRUE, FALSE, FALSE, FALSE, TRUE, "Invalid resistor value.", TRUE,
};

BOOL CKiv_DevSetup_PelkPg::IsReprogrammedType(DWORD dwDevType)
{
    return dwDevType == kPelkPgKS230StringType || dwDevType == kPelkPgOldPelkType
           || (dwDevType >= kPelkPgFirstLoggerType && dwDevType <= kPelkPgLastReprogrammedType);
}

BOOL CKiv_DevSetup_PelkPg::IsWindSubtype(DWORD dwKind) const
{
    return dwKind == 9 || dwKind == 10 || (m_Profile.bWindSubtype12 && dwKind == 12);
}

CString CKiv_DevSetup_PelkPg::IntervalText(int nSeconds) const
{
    if (!m_Profile.bWholeMinutes)
        return FormatLogIntervalText(nSeconds);
    CString text;
    text.Format("%d", nSeconds / 60);
    return text;
}

BOOL CKiv_DevSetup_PelkPg::CheckMultipleInterval(int nSampleSec, int nLogSec)
{
    if (nSampleSec != 0 && (nLogSec < nSampleSec || nLogSec % nSampleSec != 0)) {
        AfxMessageBox("Log interval must be multiple of sample interval.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

CKiv_DevSetup_PelkPg::~CKiv_DevSetup_PelkPg() = default;

// ---- Interval texts

CString CKiv_DevSetup_PelkPg::FormatLogIntervalText(int nSeconds)
{
    CString text;
    // A count of seconds that is not whole minutes is shown in seconds:
    // as minutes it would read back as another interval.
    if ((nSeconds >= 1 && nSeconds <= 59) || nSeconds % 60 != 0)
        text.Format("%ld sec", static_cast<long>(nSeconds));
    else
        text.Format("%d", nSeconds / 60);
    return text;
}

int CKiv_DevSetup_PelkPg::ParseLogIntervalText(const CString& text)
{
    CString lower = text;
    lower.MakeLower();
    lower.Trim();
    const int nSec = lower.Find("sec");
    if (nSec > 0)
        return static_cast<int>(std::strtol(lower.Left(nSec).GetString(), nullptr, 10));
    return static_cast<int>(std::strtol(lower.GetString(), nullptr, 10)) * 60;
}

BOOL CKiv_DevSetup_PelkPg::IsIntervalText(const CString& text)
{
    CString number = text;
    number.MakeLower();
    number.Trim();
    const int nSec = number.Find("sec");
    if (nSec > 0 && number.Mid(nSec) == "sec")
        number = number.Left(nSec);
    number.Trim();
    BOOL bDigits = !number.IsEmpty();
    for (int i = 0; i < number.GetLength() && bDigits; ++i)
        bDigits = number[i] >= '0' && number[i] <= '9';
    // A number too long for an int would wrap into another interval.
    return bDigits && number.GetLength() <= 6;
}

BOOL CKiv_DevSetup_PelkPg::CheckIntervalText(const CString& text)
{
    if (IsIntervalText(text))
        return TRUE;
    CString message;
    message.Format("The interval '%s' is not valid: type whole minutes, or seconds followed by \"sec\".",
                   text.GetString());
    AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// ---- Helpers

CKorvaneConfig* CKiv_DevSetup_PelkPg::GetLoggerConfig() const
{
    return m_pDataSrc != nullptr ? DYNAMIC_DOWNCAST(CKorvaneConfig, m_pDataSrc->GetDevConfig()) : nullptr;
}

BOOL CKiv_DevSetup_PelkPg::UsesConfigIntervals() const
{
    return m_pDataSrc != nullptr && m_pDataSrc->GetDevConfig() != nullptr && m_pDataSrc->IsConfigNotLoggerAttached();
}

BOOL CKiv_DevSetup_PelkPg::HasEvaporationParm() const
{
    if (m_pDataSrc == nullptr || DYNAMIC_DOWNCAST(CKorvaneParmSrc, m_pDataSrc->GetParmSrc()) == nullptr)
        return FALSE;
    CDWordArray nids;
    m_pDataSrc->GetParmNIDList(nids);
    for (int i = 0; i < nids.GetSize(); ++i) {
        const WORD wGroup = HIWORD(nids.GetAt(i));
        if (wGroup == kPelkPgEvaporationGroup1 || wGroup == kPelkPgEvaporationGroup2)
            return TRUE;
    }
    return FALSE;
}

void CKiv_DevSetup_PelkPg::ShowItem(int nID, BOOL bShow)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CKiv_DevSetup_PelkPg::EnableItem(int nID, BOOL bEnable)
{
    if (CWnd* pItem = GetDlgItem(nID))
        pItem->EnableWindow(bEnable);
}

void CKiv_DevSetup_PelkPg::HideSheet(BOOL bHide)
{
    CWnd* pSheet = GetSheet();
    if (pSheet == nullptr || pSheet->GetSafeHwnd() == nullptr)
        return;
    pSheet->ShowWindow(bHide ? SW_HIDE : SW_SHOW);
    if (bHide)
        SleepWithMessages(kPelkPgHideSheetMs);
}

// ---- Page

BOOL CKiv_DevSetup_PelkPg::OnInitDialog()
{
    CKiv2_DevSetup_DevBasePg::OnInitDialog();
    ShowItem(IDC_RESET_EVAPORATION, HasEvaporationParm());
    ShowItem(IDC_UPDATE_KS230, m_pDataSrc != nullptr && m_pDataSrc->GetDevType() == kPelkPgKS230StringType);
    ShowItem(IDC_REPROGRAM, m_Profile.bReprogramForLoggers && m_pDataSrc != nullptr
                                && IsReprogrammedType(m_pDataSrc->GetDevType()));
    ShowItem(IDC_TEST, FALSE);
    ShowItem(IDC_DEBUG2, FALSE);

    BOOL bHasRain = FALSE;
    if (CKorvaneConfig* pConfig = GetLoggerConfig()) {
        m_Channels.CopyFrom(pConfig->Get420maConfigs());
        for (int i = 0; i < m_Channels.GetSize(); ++i) {
            const C420maConfig* pEntry = m_Channels.GetAt(i);
            if (pEntry != nullptr && pEntry->m_nType == C420maConfig::TypeRain)
                bHasRain = TRUE;
            const CString label = pEntry != nullptr ? GetParmDB().GetNIDLabel(pEntry->GetParmNID()) : CString();
            if (m_ParmCombo.AddString(label) < 0)
                break;
        }
        if (m_ParmCombo.GetCount() > 0)
            m_ParmCombo.SetCurSel(0);
    }
    for (int i = 0; i < kPelkPgShownChannels && i < LoggerChannelCount; ++i)
        m_ChannelCombo.AddString(kLoggerChannels[static_cast<size_t>(i)].name);
    ShowItem(IDC_RAIN_LABEL, bHasRain);
    ShowItem(IDC_RAIN_TOTAL, bHasRain);
    ShowItem(IDC_RESET_RAIN, bHasRain);

    UpdateData(FALSE);
    OnSelchangeChannel();
    return TRUE;
}

void CKiv_DevSetup_PelkPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_DevSetup_DevBasePg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CHANNEL, m_ChannelCombo);
    DDX_Control(pDX, IDC_PARM, m_ParmCombo);
    DDX_Text(pDX, IDC_DEVICE_ID, m_strDeviceID);
    DDX_Text(pDX, IDC_FIRMWARE, m_strFirmware);
    DDX_Text(pDX, IDC_DEVICE_TIME, m_strDeviceTime);
    DDX_Text(pDX, IDC_RAIN_TOTAL, m_strRainTotal);
    DDX_Check(pDX, IDC_ERASE, m_bErase);
    DDX_Check(pDX, IDC_RESET_RAIN, m_bResetRain);
    DDX_Check(pDX, IDC_SET_CLOCK, m_bSetClock);
    DDX_CBString(pDX, IDC_RESISTOR, m_strResistor);
    // The logger keeps the channel's scaling as 32-bit floats.
    DDX_Text(pDX, IDC_VALUE_20MA, m_d20maValue);
    DDV_Float32(pDX, m_d20maValue);
    DDX_Text(pDX, IDC_VALUE_4MA, m_d4maValue);
    DDV_Float32(pDX, m_d4maValue);
    DDX_CBIndex(pDX, IDC_CHANNEL, m_nChannelIndex);
    DDX_Text(pDX, IDC_POINT1, m_dPoint1Value);
    DDV_Float32(pDX, m_dPoint1Value);
    DDX_Text(pDX, IDC_POINT2, m_dPoint2Value);
    DDV_Float32(pDX, m_dPoint2Value);
    DDX_Radio(pDX, IDC_LOGGED_NORMAL, m_nLoggedValue);
    if (!m_Profile.bWholeMinutes) {
        DDX_Text(pDX, IDC_LOG_INTERVAL, m_strLogInterval);
        DDX_Text(pDX, IDC_SAMPLE_INTERVAL, m_strSampleInterval);
        return;
    }
    // Whole minutes in number fields; the texts keep the same minutes.
    int nLogMin = static_cast<int>(std::strtol(m_strLogInterval.GetString(), nullptr, 10));
    int nSampleMin = static_cast<int>(std::strtol(m_strSampleInterval.GetString(), nullptr, 10));
    DDX_Text(pDX, IDC_LOG_INTERVAL, nLogMin);
    DDV_MinMaxInt(pDX, nLogMin, 0, kPelkPgMaxLogMinutes);
    DDX_Text(pDX, IDC_SAMPLE_INTERVAL, nSampleMin);
    if (pDX->m_bSaveAndValidate) {
        m_strLogInterval.Format("%d", nLogMin);
        m_strSampleInterval.Format("%d", nSampleMin);
    }
}

BOOL CKiv_DevSetup_PelkPg::OnSetActive()
{
    if (IsLoaded())
        return CKiv2_DevSetup_DevBasePg::OnSetActive();
    const CBaseDevConfig* pConfig = m_pDataSrc != nullptr ? m_pDataSrc->GetDevConfig() : nullptr;
    if (pConfig == nullptr || !pConfig->IsConfigValid())
        AfxMessageBox("Invalid device configuration.", MB_OK | MB_ICONEXCLAMATION);
    if (!CKiv2_DevSetup_DevBasePg::OnSetActive())
        return FALSE;
    ShowDeviceConfig();
    SetLoaded(TRUE);
    return TRUE;
}

BOOL CKiv_DevSetup_PelkPg::OnKillActive()
{
    return CKiv2_DevSetup_DevBasePg::OnKillActive();
}

void CKiv_DevSetup_PelkPg::OnOK()
{
    CKiv2_DevSetup_DevBasePg::OnOK();
}

void CKiv_DevSetup_PelkPg::OnCancel()
{
    CKiv2_DevSetup_DevBasePg::OnCancel();
}

BOOL CKiv_DevSetup_PelkPg::OnApply()
{
    if (!CKiv2_DevSetup_DevBasePg::OnApply())
        return FALSE;
    return WriteLoggerConfig();
}

void CKiv_DevSetup_PelkPg::ShowDeviceConfig()
{
    CKorvaneConfig* pConfig = GetLoggerConfig();
    if (pConfig != nullptr) {
        m_strDeviceID.Format("Pelk [%u]", static_cast<unsigned>(m_pDataSrc->GetDeviceID()));
        if (m_Profile.bShortFirmware)
            m_strFirmware.Format("V%d.%02d", pConfig->m_wFirmware / 100, pConfig->m_wFirmware % 100);
        else
            m_strFirmware = pConfig->GetFirmwareText();
    }
    if (UsesConfigIntervals() && pConfig != nullptr) {
        m_nLogInterval = static_cast<int>(pConfig->GetLogIntervalValue());
        m_nSampleInterval = static_cast<int>(pConfig->GetSampleInterval());
    } else if (m_pDataSrc != nullptr) {
        // A schedule that is off, or has no period yet, logs nothing.
        auto periodOf = [](const CDataSrcSchedule* pSchedule) {
            if (pSchedule == nullptr || pSchedule->GetKind() == CDataSrcSchedule::kKindOff)
                return 0;
            return std::max(0, pSchedule->GetPeriod());
        };
        m_nLogInterval = periodOf(m_pDataSrc->GetLogSchedule());
        m_nSampleInterval = periodOf(m_pDataSrc->GetSampleSchedule());
    }
    m_strLogInterval = IntervalText(m_nLogInterval);
    m_strSampleInterval = IntervalText(m_nSampleInterval);
    OnLogIntervalShown(m_nLogInterval);
    if (pConfig != nullptr) {
        m_strDeviceTime = pConfig->GetDeviceTime().Format(GetAppProfile().m_strTimeFormat);
        m_strRainTotal.Format("%1.2f in / %1.1f mm", pConfig->GetRainTotal(),
                              pConfig->GetRainTotal() * kPelkPgMillimetresPerInch);
    }
    if (GetSafeHwnd() != nullptr)
        UpdateData(FALSE);
}

BOOL CKiv_DevSetup_PelkPg::WriteLoggerConfig()
{
    if (!UpdateData(TRUE))
        return FALSE;
    OnSelchangeChannel();
    CKorvaneConfig* pCurrent = GetLoggerConfig();
    if (pCurrent == nullptr) {
        AfxMessageBox("Invalid device configuration.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CKorvaneConfig working;
    working.CopyFrom(*pCurrent);

    if (!CheckIntervalText(m_strLogInterval) || !CheckIntervalText(m_strSampleInterval))
        return FALSE;
    m_nLogInterval = ParseLogIntervalText(m_strLogInterval);
    m_nSampleInterval = ParseLogIntervalText(m_strSampleInterval);
    if (m_pDataSrc->GetDevType() == kPelkPgKalestoType
        && ((m_nLogInterval != 0 && m_nLogInterval < kPelkPgKalestoMinSec)
            || (m_nSampleInterval != 0 && m_nSampleInterval < kPelkPgKalestoMinSec))) {
        AfxMessageBox("Kalesto log interval must be at least 2 minutes.", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (m_Profile.bFullIntervalChecks ? !ValidateSampLogIntervals(m_nSampleInterval, m_nLogInterval)
                                      : !CheckMultipleInterval(m_nSampleInterval, m_nLogInterval))
        return FALSE;

    working.Get420maConfigs().CopyFrom(m_Channels);
    if (UsesConfigIntervals()) {
        working.SetLogInterval(static_cast<DWORD>(m_nLogInterval));
        working.SetSampleInterval(static_cast<DWORD>(m_nSampleInterval));
    } else {
        if (CDataSrcSchedule* pLog = m_pDataSrc->GetLogSchedule())
            pLog->SetSchedule(CDataSrcSchedule::kKindFixedInterval, m_nLogInterval);
        if (CDataSrcSchedule* pSample = m_pDataSrc->GetSampleSchedule())
            pSample->SetSchedule(CDataSrcSchedule::kKindFixedInterval, m_nSampleInterval);
        pCurrent->Get420maConfigs().CopyFrom(m_Channels);
    }
    working.SetSyncClock(m_bSetClock);
    working.SetResetRain(m_bResetRain);
    if (m_bErase
        && AfxMessageBox("Are you sure you want to erase the logger memory?", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_bErase = 0;
        UpdateData(FALSE);
        return FALSE;
    }
    working.SetEraseMemory(m_bErase);

    if (working.m_dwLogInterval == pCurrent->m_dwLogInterval
        && working.m_dwSampleInterval == pCurrent->m_dwSampleInterval && !m_bErase && !m_bSetClock && !m_bResetRain) {
        UpdateData(FALSE);
        return TRUE;
    }

    HideSheet(TRUE);
    BOOL bResult = FALSE;
    {
        CPelkPgProgress progress("Setting Device", "Updating the Pelk configuration.");
        CWrDevConfigContext context;
        context.m_pDevConfig = &working;
        context.m_pMsgDlg = progress.Get();
        bResult = m_pDataSrc->WrDevConfig(&context);
    }
    if (bResult) {
        m_bErase = m_bSetClock = m_bResetRain = 0;
    } else {
        CConfigRequestTicks ticks{m_bErase, m_bSetClock, m_bResetRain};
        const CString message = DescribeUndoneConfigWrite(working, GetLoggerConfig(), ticks);
        UntickDoneRequests(working, ticks);
        m_bErase = ticks.bErase;
        m_bSetClock = ticks.bSetClock;
        m_bResetRain = ticks.bResetRain;
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    }
    ShowDeviceConfig();
    HideSheet(FALSE);
    return bResult;
}

void CKiv_DevSetup_PelkPg::OnUpdateLogger()
{
    WriteLoggerConfig();
}

void CKiv_DevSetup_PelkPg::ShowScalingControls(int nShownType)
{
    // The older page shows only the 4-20 mA and millivolt entries.
    const BOOL bHidden = !m_Profile.bTwoPointTypes
                         && (nShownType == kChannelMilliampTwoPoint || nShownType == kChannelType13);
    const int nType = bHidden ? -1 : nShownType;
    const BOOL bTwoPoint = nType == kChannelMillivolt || nType == kChannelMilliampTwoPoint;
    if (nType == kChannel420ma) {
        SetDlgItemText(IDC_SCALING_GROUP, "4-20ma");
        SetDlgItemText(IDC_LABEL_4MA, "&4ma Value");
        SetDlgItemText(IDC_LABEL_20MA, "&20ma Value");
    } else if (bTwoPoint) {
        const BOOL bMv = nType == kChannelMillivolt;
        SetDlgItemText(IDC_SCALING_GROUP, bMv ? "mv" : "ma");
        SetDlgItemText(IDC_LABEL_4MA, bMv ? "Point 1 (mv)" : "Point 1 (ma)");
        SetDlgItemText(IDC_LABEL_20MA, bMv ? "Point 2 (mv)" : "Point 2 (ma)");
    } else if (nType != kChannelType13) {
        SetDlgItemText(IDC_SCALING_GROUP, "");
        m_nLoggedValue = 0;
    }
    const BOOL bScaled = nType == kChannel420ma || bTwoPoint || nType == kChannelType13;
    for (int nID : {IDC_VALUE_4MA, IDC_VALUE_20MA, IDC_POINT1, IDC_POINT2, IDC_RESISTOR, IDC_CHANNEL})
        EnableItem(nID, bScaled && !(nID == IDC_RESISTOR && bTwoPoint));
    for (int nID : kPelkPgLoggedValueRadios)
        EnableItem(nID, bScaled);
}

void CKiv_DevSetup_PelkPg::FinishScalingGroup()
{
    if (!m_Profile.bScalingByAdvance) {
        HideScalingGroup();
        return;
    }
    const BOOL bShow = GetAppProfile().m_bAdvanceInterface;
    for (int nID : kPelkPgScalingControls)
        ShowItem(nID, bShow);
}

void CKiv_DevSetup_PelkPg::HideScalingGroup()
{
    for (int nID : kPelkPgScalingControls)
        ShowItem(nID, FALSE);
}

void CKiv_DevSetup_PelkPg::OnSelchangeChannel()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // A refused field keeps its channel shown, so that nothing of it is
    // stored and the user can mend it.
    if (!UpdateData(TRUE)) {
        if (m_nCurrentChannel >= 0)
            m_ParmCombo.SetCurSel(m_nCurrentChannel);
        return;
    }
    const int nSel = m_ParmCombo.GetCurSel();
    if (nSel < 0) {
        HideScalingGroup();
        return;
    }
    if (nSel >= m_Channels.GetSize()) {
        AfxMessageBox("Invalid current parm selection.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (m_nCurrentChannel >= 0 && m_nCurrentChannel < m_Channels.GetSize()) {
        C420maConfig* pCurrent = m_Channels.GetAt(m_nCurrentChannel);
        if (pCurrent != nullptr && pCurrent->m_nType == kChannel420ma) {
            char* pEnd = nullptr;
            const double dResistor = std::strtod(m_strResistor.GetString(), &pEnd);
            // Only blanks may follow the number ("250 ohm" is no resistor value).
            while (pEnd != nullptr && std::isspace(static_cast<unsigned char>(*pEnd)))
                ++pEnd;
            if (pEnd == m_strResistor.GetString() || *pEnd != '\0' || dResistor < kPelkPgMinResistor
                || dResistor > kPelkPgMaxResistor) {
                AfxMessageBox(m_Profile.resistorMessage, MB_OK | MB_ICONEXCLAMATION);
                return;
            }
            pCurrent->m_Scaling.dOutLow = m_d4maValue;
            pCurrent->m_Scaling.dOutHigh = m_d20maValue;
            pCurrent->m_Scaling.dWorking = dResistor;
        }
    }
    const C420maConfig* pEntry = m_Channels.GetAt(nSel);
    const int nType = pEntry != nullptr ? pEntry->m_nType : -1;
    if (pEntry != nullptr && nType == kChannel420ma) {
        m_d4maValue = pEntry->m_Scaling.dOutLow;
        m_d20maValue = pEntry->m_Scaling.dOutHigh;
        m_strResistor.Format("%1.2f", pEntry->m_Scaling.dWorking);
        m_nChannelIndex = pEntry->GetChannel();
        m_nLoggedValue = static_cast<int>(pEntry->GetLogValueType());
    } else if (pEntry != nullptr && (nType == kChannelMillivolt || (nType == kChannelMilliampTwoPoint && m_Profile.bTwoPointTypes))) {
        m_d4maValue = pEntry->m_Scaling.dInLow;
        m_d20maValue = pEntry->m_Scaling.dInHigh;
        m_dPoint1Value = pEntry->m_Scaling.dOutLow;
        m_dPoint2Value = pEntry->m_Scaling.dOutHigh;
        m_nChannelIndex = pEntry->GetChannel();
        m_nLoggedValue = static_cast<int>(pEntry->GetLogValueType());
    }
    ShowScalingControls(nType);
    m_nCurrentChannel = nSel;
    FinishScalingGroup();
    UpdateData(FALSE);
}

BOOL CKiv_DevSetup_PelkPg::CheckWindAverage()
{
    if (GetLoggerConfig() == nullptr || m_nSampleInterval == 0 || m_nLogInterval == 0)
        return TRUE;
    for (int i = 0; i < m_Channels.GetSize(); ++i) {
        const C420maConfig* pEntry = m_Channels.GetAt(i);
        if (pEntry == nullptr || pEntry->m_nType != kPelkPgWindChannelType || !IsWindSubtype(pEntry->m_dwSDI12Kind))
            continue;
        const int nAverage = static_cast<int>(pEntry->m_Scaling.dWorking);
        if (m_nSampleInterval / 4 < nAverage) {
            CString line;
            line.Format("Wind avg intv (sec) = %d", nAverage);
            GetDebugObj().DiagLine(line);
            AfxMessageBox("Sample/Log interval must be at least 4 times the wind average interval.",
                          MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
    }
    return TRUE;
}

void CKiv_DevSetup_PelkPg::OnKillfocusLogInterval()
{
    const int nOldLog = m_nLogInterval;
    const int nOldSample = m_nSampleInterval;
    UpdateData(TRUE);
    // Text that is no interval is left as typed for Apply to refuse.
    if (!IsIntervalText(m_strLogInterval) || !IsIntervalText(m_strSampleInterval))
        return;
    m_nLogInterval = ParseLogIntervalText(m_strLogInterval);
    m_nSampleInterval = ParseLogIntervalText(m_strSampleInterval);
    if (m_nSampleInterval != 0 && (m_nLogInterval < m_nSampleInterval || m_nLogInterval % m_nSampleInterval != 0)) {
        m_nSampleInterval = m_nLogInterval;
        m_strSampleInterval = IntervalText(m_nSampleInterval);
    }
    if (!CheckWindAverage()) {
        m_nLogInterval = nOldLog;
        m_nSampleInterval = nOldSample;
        m_strLogInterval = IntervalText(m_nLogInterval);
        m_strSampleInterval = IntervalText(m_nSampleInterval);
    }
    UpdateData(FALSE);
}

void CKiv_DevSetup_PelkPg::OnKillfocusSampleInterval()
{
    const int nOldLog = m_nLogInterval;
    const int nOldSample = m_nSampleInterval;
    UpdateData(TRUE);
    // Text that is no interval is left as typed for Apply to refuse.
    if (!IsIntervalText(m_strLogInterval) || !IsIntervalText(m_strSampleInterval))
        return;
    m_nLogInterval = ParseLogIntervalText(m_strLogInterval);
    m_nSampleInterval = ParseLogIntervalText(m_strSampleInterval);
    if (m_nSampleInterval != 0 && (m_nLogInterval < m_nSampleInterval || m_nLogInterval % m_nSampleInterval != 0)) {
        AfxMessageBox("Log interval must be multiple of sample interval.", MB_OK | MB_ICONEXCLAMATION);
        m_nSampleInterval = nOldSample;
        m_strSampleInterval = IntervalText(m_nSampleInterval);
    }
    if (!CheckWindAverage()) {
        m_nLogInterval = nOldLog;
        m_nSampleInterval = nOldSample;
        m_strLogInterval = IntervalText(m_nLogInterval);
        m_strSampleInterval = IntervalText(m_nSampleInterval);
    }
    UpdateData(FALSE);
}

void CKiv_DevSetup_PelkPg::OnRefreshDisplay()
{
    EnableItem(IDC_REFRESH, FALSE);
    EnableItem(IDC_UPDATE, FALSE);
    BOOL bRead = FALSE;
    if (auto* pParmSrc = m_pDataSrc != nullptr ? DYNAMIC_DOWNCAST(CKorvaneParmSrc, m_pDataSrc->GetParmSrc())
                                               : nullptr) {
        CPelkPgProgress progress("Refresh Display", "Reading Pelk configuration.");
        CProgressDisplay* pPrevious = pParmSrc->GetStatusWnd();
        pParmSrc->SetStatusWnd(progress.Get());
        bRead = pParmSrc->RdDevIDAndConfig();
        pParmSrc->SetStatusWnd(pPrevious);
    }
    if (bRead)
        ShowDeviceConfig();
    else
        AfxMessageBox("Fail reading Pelk ID and configuration.", MB_OK | MB_ICONEXCLAMATION);
    EnableItem(IDC_REFRESH, TRUE);
    EnableItem(IDC_UPDATE, TRUE);
}

void CKiv_DevSetup_PelkPg::OnTestButton() {}

void CKiv_DevSetup_PelkPg::OnReadEEVars()
{
    // The button is hidden; the stored-variable dump it served is not
    // offered.
}

void CKiv_DevSetup_PelkPg::OnReprogramLogger()
{
    if (AfxMessageBox("Quorix will\n\n1. Erase existing program in the Pelk.\n2. Erase existing data in the Pelk.\n3. "
                      "Synchronize the Pelk clock to PC clock.\n4. Reprogram the Pelk with current program.\n\nWould you "
                      "like to continue?",
                      MB_YESNO | MB_ICONQUESTION)
        != IDYES)
        return;
    HideSheet(TRUE);
    {
        CPelkPgProgress progress("Reprogram Pelk", "Quorix is reprogramming the Pelk...");
        CWrDevConfigContext context;
        context.m_pMsgDlg = progress.Get();
        if (m_pDataSrc != nullptr)
            m_pDataSrc->ProgramAttachedSensors(&context);
    }
    HideSheet(FALSE);
}

void CKiv_DevSetup_PelkPg::OnUpdateKS230Profile()
{
    CKorvaneConfig* pConfig = GetLoggerConfig();
    if (pConfig == nullptr)
        return;
    CFileDialog dialog(TRUE, "ks1", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST,
                       "KS230 Profile (*.ks1)|*.ks1|All Files (*.*)|*.*||", this);
    CString title;
    title.LoadString(IDS_KS230_PROFILE_TITLE);
    dialog.m_ofn.lpstrTitle = title.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    CKS230Profile profile;
    if (!profile.LoadFile(dialog.GetPathName(), CKS230Profile::PlaceInFileOrder)) {
        AfxMessageBox("Fail loading KS230 profile.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CKS230SensorCfgArray& sensors = pConfig->GetKS230SensorCfgArray();
    const CKS230SensorCfgArray& loaded = profile.GetSensorArray();
    if (loaded.GetSize() != sensors.GetSize()) {
        AfxMessageBox("Number of sensors in the KS230 profile does not match the number of existing sensors.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    sensors.m_strName = loaded.m_strName;
    for (int i = 0; i < loaded.GetSize(); ++i) {
        const CKS230SensorCfg* pLoaded = loaded.GetAt(i);
        CKS230SensorCfg* pMatch = nullptr;
        for (int j = 0; j < sensors.GetSize() && pMatch == nullptr; ++j)
            if (sensors.GetAt(j) != nullptr && sensors.GetAt(j)->HasSameId(*pLoaded))
                pMatch = sensors.GetAt(j);
        if (pMatch == nullptr) {
            CString message;
            message.Format("Sensor ID '%s' from the profile is not in the list of IDs from the existing KS230 string.",
                           pLoaded->FormatId().GetString());
            AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        pMatch->Copy(*pLoaded);
    }
    AfxMessageBox("Successfully updated KS230 profile.", MB_OK | MB_ICONINFORMATION);
}

void CKiv_DevSetup_PelkPg::OnResetEvaporation()
{
    if (!HasEvaporationParm()) {
        AfxMessageBox("No derived evaporation parameter detected.", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The derived totals start again from the stored records, which go
    // back to time 0 and value 0, marked valid.
    const CTimeStampData zero(0, CTime(0), 0.0);
    CBaseParmSrc* pParmSrc = m_pDataSrc->GetParmSrc();
    for (int i = 0; i < pParmSrc->GetParmDataCount(); ++i) {
        CParmData* pData = pParmSrc->GetParmData(i);
        if (pData == nullptr)
            continue;
        pData->SetSecondRec(zero);
        pData->SetMidnightRec(zero);
        pData->SetPrevRec(zero);
        pData->SetPrevAverage(zero);
    }
    AfxMessageBox("Done!", MB_OK | MB_ICONINFORMATION);
}
