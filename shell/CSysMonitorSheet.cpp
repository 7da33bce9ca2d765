#include "shell/CSysMonitorSheet.h"

#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

namespace sysmonpg {

constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerDay = 86400;
constexpr int kLastSecondOfDay = 86399;

constexpr const char* kScheduleDisabled = "Schedule is disable.";
constexpr const char* kNoSchedule = "WARNING: No interrogation schedule specified.";
constexpr const char* kInvalidTime = "Invalid time";
constexpr const char* kEmptyAddress = "Empty email address.";

CTime TodayAt(int nSecondsOfDay)
{
    const CTime now = CTime::GetCurrentTime();
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), nSecondsOfDay / 3600, nSecondsOfDay / 60 % 60,
                 nSecondsOfDay % 60);
}

// The picker's time of day in seconds; none when it holds no time.
bool ReadSecondsOfDay(const CDateTimeCtrl& picker, int& nSeconds)
{
    CTime time;
    if (picker.GetTime(time) != GDT_VALID)
        return false;
    nSeconds = time.GetHour() * 3600 + time.GetMinute() * 60 + time.GetSecond();
    return true;
}

} // namespace sysmonpg

// ---- CSysMonitorBasePg

IMPLEMENT_DYNAMIC(CSysMonitorBasePg, CPropertyPage)

BEGIN_MESSAGE_MAP(CSysMonitorBasePg, CPropertyPage)
    ON_BN_CLICKED(CSysMonitorBasePg::IDC_ENABLE, OnScheduleClicked)
    ON_BN_CLICKED(CSysMonitorBasePg::IDC_EVERY, OnScheduleClicked)
    ON_BN_CLICKED(CSysMonitorBasePg::IDC_AT, OnScheduleClicked)
END_MESSAGE_MAP()

CSysMonitorBasePg::CSysMonitorBasePg(UINT nIDTemplate) : CPropertyPage(nIDTemplate) {}

BOOL CSysMonitorBasePg::OnInitDialog()
{
    m_nIntervalMin = m_Setting.GetDailySch().GetInterval() / sysmonpg::kSecondsPerMinute;
    CPropertyPage::OnInitDialog();
    CreatePickers();
    const int nMode = m_Setting.GetDailySch().GetMode();
    CheckDlgButton(IDC_EVERY, nMode == CDailySch::kModeInterval ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_AT, nMode == CDailySch::kModeFixedTimes ? BST_CHECKED : BST_UNCHECKED);
    EnableScheduleControls();
    return TRUE;
}

void CSysMonitorBasePg::CreatePickers()
{
    const CDailySch& daily = m_Setting.GetDailySch();
    const int window[2] = {daily.GetWindowStart(), daily.GetWindowEnd()};
    for (int i = 0; i < 2; ++i) {
        const int nSeconds = (window[i] < 0 || window[i] > sysmonpg::kLastSecondOfDay) ? 0 : window[i];
        CreateDateTimeCtrlAt(this, IDC_WINDOW_START + i, m_WindowCtrls[i], sysmonpg::TodayAt(nSeconds), DTS_TIMEFORMAT);
    }
    for (int i = 0; i < CDailySch::kTimeCount; ++i) {
        const int nSeconds = daily.GetTime(i);
        CreateDateTimeCtrlAt(this, IDC_AT_FIRST + i, m_AtCtrls[i], sysmonpg::TodayAt(nSeconds < 0 ? 0 : nSeconds),
                             DTS_TIMEFORMAT | DTS_SHOWNONE);
        if (nSeconds < 0)
            m_AtCtrls[i].SetTime(nullptr);
    }
}

void CSysMonitorBasePg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    CDailySch& daily = m_Setting.GetDailySch();
    CString address = m_Setting.GetAddress();
    DDX_Text(pDX, IDC_ADDRESS, address);
    std::array<int, 7> marks{};
    for (std::size_t i = 0; i < kDayIDs.size(); ++i) {
        marks[i] = daily.GetDayMark(static_cast<int>(i)) != 0 ? 1 : 0;
        DDX_Check(pDX, kDayIDs[i], marks[i]);
    }
    DDX_Text(pDX, IDC_INTERVAL, m_nIntervalMin);
    DDV_MinMaxInt(pDX, m_nIntervalMin, 0, kMaxMinutes);
    long lOffset = daily.GetOffset();
    DDX_Text(pDX, IDC_OFFSET, lOffset);
    int bEnabled = m_Setting.IsEnabled() ? 1 : 0;
    DDX_Check(pDX, IDC_ENABLE, bEnabled);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_Setting.SetAddress(address);
    for (std::size_t i = 0; i < kDayIDs.size(); ++i)
        daily.SetDayMark(static_cast<int>(i), marks[i]);
    daily.SetMode(IsDlgButtonChecked(IDC_AT) == BST_CHECKED ? CDailySch::kModeFixedTimes : CDailySch::kModeInterval);
    daily.SetOffset(static_cast<int>(lOffset));
    m_Setting.SetEnabled(bEnabled);
}

void CSysMonitorBasePg::OnScheduleClicked() { EnableScheduleControls(); }

void CSysMonitorBasePg::EnableScheduleControls()
{
    const BOOL bEnabled = IsDlgButtonChecked(IDC_ENABLE) == BST_CHECKED;
    const BOOL bEvery = IsDlgButtonChecked(IDC_EVERY) == BST_CHECKED;
    const auto enable = [this](int nID, BOOL bOn) {
        if (CWnd* pControl = GetDlgItem(nID))
            pControl->EnableWindow(bOn);
    };
    for (int nID : kDayIDs)
        enable(nID, bEnabled);
    enable(IDC_EVERY, bEnabled);
    enable(IDC_AT, bEnabled);
    enable(IDC_OFFSET, bEnabled);
    enable(IDC_INTERVAL, bEnabled && bEvery);
    enable(IDC_WINDOW_START, bEnabled && bEvery);
    enable(IDC_WINDOW_END, bEnabled && bEvery);
    for (int i = 0; i < CDailySch::kTimeCount; ++i)
        enable(IDC_AT_FIRST + i, bEnabled && !bEvery);
}

void CSysMonitorBasePg::OnOK()
{
    CPropertyPage::OnOK();
    if (!m_Setting.IsEnabled()) {
        AfxMessageBox(sysmonpg::kScheduleDisabled);
        return;
    }
    if (m_Setting.GetDailySch().GetMode() == CDailySch::kModeFixedTimes) {
        StoreFixedTimes();
    } else if (!StoreWindow()) {
        AfxMessageBox(sysmonpg::kInvalidTime);
        return;
    }
    if (m_Setting.GetAddress().IsEmpty())
        AfxMessageBox(sysmonpg::kEmptyAddress);
}

void CSysMonitorBasePg::StoreFixedTimes()
{
    std::array<int, CDailySch::kTimeCount> times{};
    bool bAny = false;
    for (std::size_t i = 0; i < times.size(); ++i) {
        int nSeconds = sysmonpg::kSecondsPerDay;
        if (sysmonpg::ReadSecondsOfDay(m_AtCtrls[i], nSeconds))
            bAny = true;
        else
            nSeconds = sysmonpg::kSecondsPerDay;
        times[i] = nSeconds;
    }
    if (!bAny)
        AfxMessageBox(sysmonpg::kNoSchedule);
    std::sort(times.begin(), times.end());
    CDailySch& daily = m_Setting.GetDailySch();
    for (std::size_t i = 0; i < times.size(); ++i)
        daily.SetTime(static_cast<int>(i), times[i] == sysmonpg::kSecondsPerDay ? CDailySch::kEmptyTime : times[i]);
}

BOOL CSysMonitorBasePg::StoreWindow()
{
    CDailySch& daily = m_Setting.GetDailySch();
    daily.SetIntervalSeconds(m_nIntervalMin * sysmonpg::kSecondsPerMinute);
    int nStart = 0;
    int nEnd = 0;
    if (!sysmonpg::ReadSecondsOfDay(m_WindowCtrls[0], nStart) || !sysmonpg::ReadSecondsOfDay(m_WindowCtrls[1], nEnd))
        return FALSE;
    if (nEnd < nStart)
        std::swap(nStart, nEnd);
    daily.SetWindow(nStart, nEnd);
    return TRUE;
}

// ---- CSysMonitorStatusPg

IMPLEMENT_DYNAMIC(CSysMonitorStatusPg, CSysMonitorBasePg)

CSysMonitorStatusPg::CSysMonitorStatusPg() : CSysMonitorBasePg(IDD) {}

// ---- CSysMonitorAlertPg

IMPLEMENT_DYNAMIC(CSysMonitorAlertPg, CSysMonitorBasePg)

CSysMonitorAlertPg::CSysMonitorAlertPg() : CSysMonitorBasePg(IDD) {}

CQuorixDoc* CSysMonitorAlertPg::GetDocument() const
{
    auto* pSheet = dynamic_cast<CSysMonitorSheet*>(GetSheet());
    return pSheet != nullptr ? pSheet->m_pDoc : nullptr;
}

BOOL CSysMonitorAlertPg::OnInitDialog()
{
    m_nDataAgeMin = m_Setting.GetDataAgeSec() / sysmonpg::kSecondsPerMinute;
    m_DeviceCheck.SubclassDlgItem(IDC_DEVICE_CHECK, this);
    CSysMonitorBasePg::OnInitDialog();
    FillDeviceCheck();
    return TRUE;
}

void CSysMonitorAlertPg::FillDeviceCheck()
{
    m_DataSrcIndexes.clear();
    const CQuorixDoc* pDoc = GetDocument();
    if (pDoc == nullptr)
        return;
    for (int i = 0; i < pDoc->GetDataSrcCount(); ++i) {
        const CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(i);
        if (pDataSrc == nullptr || !pDataSrc->IsEnabled() || pDataSrc->IsDeleted())
            continue;
        const int nItem = m_DeviceCheck.AddString(pDataSrc->GetNameWithID());
        if (nItem < 0)
            continue;
        m_DeviceCheck.SetCheck(nItem, !pDataSrc->IsExcludedFromMonitor());
        m_DataSrcIndexes.push_back(i);
    }
}

void CSysMonitorAlertPg::DoDataExchange(CDataExchange* pDX)
{
    CSysMonitorBasePg::DoDataExchange(pDX);
    int bCheckDataAge = m_Setting.GetCheckDataAge();
    int bCheckFail = m_Setting.GetCheckFailCount();
    int nFailCount = m_Setting.GetFailCount();
    int bCheckPost = m_Setting.GetCheckPostFail();
    int nPostCount = m_Setting.GetPostFailCount();
    int bCheckFlags = m_Setting.GetCheckDataFlags();
    DDX_Check(pDX, IDC_CHECK_DATA_AGE, bCheckDataAge);
    DDX_Text(pDX, IDC_DATA_AGE, m_nDataAgeMin);
    DDV_MinMaxInt(pDX, m_nDataAgeMin, 0, kMaxMinutes);
    DDX_Check(pDX, IDC_CHECK_FAIL, bCheckFail);
    DDX_Text(pDX, IDC_FAIL_COUNT, nFailCount);
    DDX_Check(pDX, IDC_CHECK_POST, bCheckPost);
    DDX_Text(pDX, IDC_POST_COUNT, nPostCount);
    DDX_Check(pDX, IDC_CHECK_DATA_FLAGS, bCheckFlags);
    if (!pDX->m_bSaveAndValidate)
        return;
    m_Setting.SetCheckDataAge(bCheckDataAge);
    m_Setting.SetCheckFailCount(bCheckFail);
    m_Setting.SetFailCount(nFailCount);
    m_Setting.SetCheckPostFail(bCheckPost);
    m_Setting.SetPostFailCount(nPostCount);
    m_Setting.SetCheckDataFlags(bCheckFlags);
}

void CSysMonitorAlertPg::OnOK()
{
    m_Setting.SetDataAgeSec(m_nDataAgeMin * sysmonpg::kSecondsPerMinute);
    if (CQuorixDoc* pDoc = GetDocument()) {
        for (std::size_t i = 0; i < m_DataSrcIndexes.size(); ++i) {
            CBaseDataSrc* pDataSrc = pDoc->GetDataSrc(m_DataSrcIndexes[i]);
            if (pDataSrc != nullptr)
                pDataSrc->SetOptionBit(CBaseDataSrc::kOptionExcludedFromMonitor,
                                       !m_DeviceCheck.GetCheck(static_cast<int>(i)));
        }
    }
    CSysMonitorBasePg::OnOK();
}

// ---- CSysMonitorSheet

IMPLEMENT_DYNAMIC(CSysMonitorSheet, CPropertySheet)

CSysMonitorSheet::CSysMonitorSheet(CQuorixDoc* pDoc, CWnd* pParent)
    : CPropertySheet(IDS_CAPTION, pParent, 0), m_pDoc(pDoc)
{
    AddPage(&m_StatusPg);
    AddPage(&m_AlertPg);
}
