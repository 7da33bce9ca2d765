#include "alarms/expression/ui/CQLVAlarmSchDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CQLVAlarmSchDlg, CDialog)

BEGIN_MESSAGE_MAP(CQLVAlarmSchDlg, CDialog)
    ON_BN_CLICKED(CQLVAlarmSchDlg::IDC_EVERY, OnModeChanged)
    ON_BN_CLICKED(CQLVAlarmSchDlg::IDC_AT, OnModeChanged)
END_MESSAGE_MAP()

namespace {

constexpr int kDaySeconds = 86400;
// A fixed time in the none state sorts after every set one.
constexpr int kNoTime = kDaySeconds;
constexpr DWORD kTimePicker = DTS_TIMEFORMAT;
constexpr DWORD kOptionalTimePicker = DTS_TIMEFORMAT | DTS_SHOWNONE;

// A time of day shown on today's date.
CTime OnToday(int nSecondsOfDay)
{
    const CTime now = CTime::GetCurrentTime();
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), nSecondsOfDay / 3600, nSecondsOfDay / 60 % 60,
                 nSecondsOfDay % 60);
}

int SecondsOfDay(const CTime& t)
{
    return t.GetHour() * 3600 + t.GetMinute() * 60 + t.GetSecond();
}

} // namespace

CQLVAlarmSchDlg::CQLVAlarmSchDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CQLVAlarmSchDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ENABLE, m_bEnable);
    DDX_Radio(pDX, IDC_EVERY, m_nMode);
    DDX_Text(pDX, IDC_INTERVAL, m_nInterval);
    DDV_MinMaxInt(pDX, m_nInterval, 0, kMaxInterval);
    DDX_Text(pDX, IDC_OFFSET, m_nOffset);
    for (int d = 0; d < kDayCount; ++d)
        DDX_Check(pDX, kDayIDs.at(static_cast<std::size_t>(d)), m_days.at(static_cast<std::size_t>(d)));
}

BOOL CQLVAlarmSchDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CreatePickers();
    const CDailySch& daily = m_Sch.GetDailySch();
    m_nMode = daily.GetMode() == CDailySch::kModeFixedTimes ? 1 : 0;
    m_nInterval = daily.GetInterval();
    m_nOffset = daily.GetOffset();
    m_bEnable = m_Sch.IsEnabled() ? 1 : 0;
    for (int d = 0; d < kDayCount; ++d)
        m_days.at(static_cast<std::size_t>(d)) = daily.GetDayMark(d) != 0 ? 1 : 0;
    UpdateData(FALSE);
    EnableModeControls();
    return TRUE;
}

void CQLVAlarmSchDlg::CreatePickers()
{
    const CDailySch& daily = m_Sch.GetDailySch();
    for (int i = 0; i < kTimeCount; ++i) {
        const int nTime = daily.GetTime(i);
        CDateTimeCtrl& picker = GetTimePicker(i);
        if (CreateDateTimeCtrlAt(this, IDC_TIME1 + i, picker, OnToday(std::max(nTime, 0)), kOptionalTimePicker) &&
            nTime < 0)
            picker.SetTime(nullptr);
    }
    const int window[2] = {daily.GetWindowStart(), daily.GetWindowEnd()};
    for (int i = 0; i < 2; ++i) {
        const int nTime = window[i] >= 0 && window[i] < kDaySeconds ? window[i] : 0;
        CreateDateTimeCtrlAt(this, i == 0 ? IDC_WINDOW_START : IDC_WINDOW_END, GetWindowPicker(i), OnToday(nTime),
                             kTimePicker);
    }
}

void CQLVAlarmSchDlg::EnableModeControls()
{
    const BOOL bEvery = m_nMode == 0 ? TRUE : FALSE;
    for (int id : {static_cast<int>(IDC_INTERVAL), static_cast<int>(IDC_WINDOW_START), static_cast<int>(IDC_WINDOW_END)})
        if (CWnd* pControl = GetDlgItem(id))
            pControl->EnableWindow(bEvery);
    for (int i = 0; i < kTimeCount; ++i)
        if (CWnd* pControl = GetDlgItem(IDC_TIME1 + i))
            pControl->EnableWindow(!bEvery);
}

void CQLVAlarmSchDlg::OnModeChanged()
{
    UpdateData(TRUE);
    // A field that did not read (its message shown) still lets the mode
    // follow the button the user chose.
    m_nMode = IsDlgButtonChecked(IDC_AT) ? 1 : 0;
    EnableModeControls();
}

std::array<int, CQLVAlarmSchDlg::kTimeCount> CQLVAlarmSchDlg::ReadFixedTimes()
{
    std::array<int, kTimeCount> times{};
    for (int i = 0; i < kTimeCount; ++i) {
        CTime t;
        times.at(static_cast<std::size_t>(i)) =
            GetTimePicker(i).GetTime(t) == GDT_VALID ? SecondsOfDay(t) : kNoTime;
    }
    if (std::all_of(times.begin(), times.end(), [](int t) { return t == kNoTime; }))
        AfxMessageBox(kNoTimeWarning, MB_OK | MB_ICONWARNING);
    std::sort(times.begin(), times.end());
    for (int& t : times)
        if (t == kNoTime)
            t = CDailySch::kEmptyTime;
    return times;
}

BOOL CQLVAlarmSchDlg::ReadWindow(int& nStart, int& nEnd)
{
    CTime start;
    CTime end;
    if (GetWindowPicker(0).GetTime(start) != GDT_VALID || GetWindowPicker(1).GetTime(end) != GDT_VALID)
        return FALSE;
    nStart = SecondsOfDay(start);
    nEnd = SecondsOfDay(end);
    if (nEnd < nStart)
        std::swap(nStart, nEnd);
    return TRUE;
}

void CQLVAlarmSchDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CDailySch& daily = m_Sch.GetDailySch();
    if (m_nMode == 1) {
        const std::array<int, kTimeCount> times = ReadFixedTimes();
        daily.SetMode(CDailySch::kModeFixedTimes);
        for (int i = 0; i < kTimeCount; ++i)
            daily.SetTime(i, times.at(static_cast<std::size_t>(i)));
    } else {
        int nStart = 0;
        int nEnd = 0;
        if (!ReadWindow(nStart, nEnd)) {
            AfxMessageBox(kInvalidTime, MB_OK);
            return;
        }
        daily.SetMode(CDailySch::kModeInterval);
        daily.SetIntervalSeconds(m_nInterval);
        daily.SetWindow(nStart, nEnd);
    }
    for (int d = 0; d < kDayCount; ++d)
        daily.SetDayMark(d, m_days.at(static_cast<std::size_t>(d)));
    daily.SetOffset(m_nOffset);
    m_Sch.SetEnabled(m_bEnable != 0 ? TRUE : FALSE);
    EndDialog(IDOK);
}
