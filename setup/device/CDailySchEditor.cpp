#include "setup/device/CDailySchEditor.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

#include <algorithm>

namespace {

constexpr int kDailyEditorDaySeconds = 86400;
// A time of day in the none state sorts after every set one.
constexpr int kDailyEditorNoTime = kDailyEditorDaySeconds;

void EnableDailyEditorControl(CWnd& wnd, int nID, BOOL bEnable)
{
    if (CWnd* pControl = wnd.GetDlgItem(nID))
        pControl->EnableWindow(bEnable);
}

} // namespace

CTime CDailySchEditor::OnToday(int nSecondsOfDay)
{
    const CTime now = CTime::GetCurrentTime();
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), nSecondsOfDay / 3600, nSecondsOfDay % 3600 / 60,
                 nSecondsOfDay % 60);
}

void CDailySchEditor::Load(CWnd& wnd)
{
    const CDailySch& daily = m_Work.GetDailySch();
    for (int i = 0; i < kTimeCount; ++i) {
        const int nTime = daily.GetTime(i);
        if (CreateDateTimeCtrlAt(&wnd, IDC_TIME1 + i, TimePicker(i), OnToday(std::max(nTime, 0)),
                                 DTS_TIMEFORMAT | DTS_SHOWNONE) &&
            nTime < 0)
            TimePicker(i).SetTime(nullptr);
    }
    const int window[2] = {daily.GetWindowStart(), daily.GetWindowEnd()};
    for (int i = 0; i < 2; ++i) {
        const int nTime = window[i] >= 0 && window[i] < kDailyEditorDaySeconds ? window[i] : 0;
        CreateDateTimeCtrlAt(&wnd, i == 0 ? IDC_WINDOW_START : IDC_WINDOW_END, WindowPicker(i), OnToday(nTime),
                             DTS_TIMEFORMAT | DTS_UPDOWN);
    }
    m_nIntervalMin = daily.GetInterval() / 60;
}

void CDailySchEditor::Exchange(CDataExchange* pDX)
{
    CDailySch& daily = m_Work.GetDailySch();
    for (int d = 0; d < CDailySch::kDayCount; ++d) {
        int nMark = daily.GetDayMark(d);
        DDX_Check(pDX, DayID(d), nMark);
        daily.SetDayMark(d, nMark);
    }
    int nMode = daily.GetMode();
    DDX_Radio(pDX, IDC_EVERY, nMode);
    daily.SetMode(nMode);
    int nOffset = daily.GetOffset();
    DDX_Text(pDX, IDC_OFFSET, nOffset);
    daily.SetOffset(nOffset);
    int nEnabled = m_Work.IsEnabled() ? 1 : 0;
    DDX_Check(pDX, IDC_ENABLE, nEnabled);
    m_Work.SetEnabled(nEnabled);
    DDX_Text(pDX, IDC_INTERVAL, m_nIntervalMin);
    DDV_MinMaxInt(pDX, m_nIntervalMin, 0, kMaxIntervalMinutes);
}

void CDailySchEditor::EnableModeControls(CWnd& wnd)
{
    const BOOL bEvery = m_Work.GetDailySch().GetMode() == CDailySch::kModeInterval ? TRUE : FALSE;
    for (int nID : {static_cast<int>(IDC_INTERVAL), static_cast<int>(IDC_WINDOW_START),
                    static_cast<int>(IDC_WINDOW_END)})
        EnableDailyEditorControl(wnd, nID, bEvery);
    for (int i = 0; i < kTimeCount; ++i)
        EnableDailyEditorControl(wnd, IDC_TIME1 + i, !bEvery);
}

void CDailySchEditor::EnableByEnableFlag(CWnd& wnd)
{
    const BOOL bEnabled = m_Work.IsEnabled() ? TRUE : FALSE;
    for (int d = 0; d < CDailySch::kDayCount; ++d)
        EnableDailyEditorControl(wnd, DayID(d), bEnabled);
    for (int nID : {static_cast<int>(IDC_EVERY), static_cast<int>(IDC_INTERVAL), static_cast<int>(IDC_WINDOW_START),
                    static_cast<int>(IDC_WINDOW_END), static_cast<int>(IDC_AT), static_cast<int>(IDC_OFFSET),
                    static_cast<int>(IDC_FILTER)})
        EnableDailyEditorControl(wnd, nID, bEnabled);
    for (int i = 0; i < kTimeCount; ++i)
        EnableDailyEditorControl(wnd, IDC_TIME1 + i, bEnabled);
    if (bEnabled)
        EnableModeControls(wnd);
}

BOOL CDailySchEditor::StorePickers()
{
    CDailySch& daily = m_Work.GetDailySch();
    if (daily.GetMode() == CDailySch::kModeFixedTimes) {
        std::array<int, kTimeCount> times{};
        bool bAnySet = false;
        for (int i = 0; i < kTimeCount; ++i) {
            CTime t;
            const bool bSet = TimePicker(i).GetSafeHwnd() != nullptr && TimePicker(i).GetTime(t) == GDT_VALID;
            times.at(static_cast<std::size_t>(i)) = bSet ? SecondsOfDay(t) : kDailyEditorNoTime;
            bAnySet = bAnySet || bSet;
        }
        if (!bAnySet)
            AfxMessageBox(kNoTimeWarning, MB_OK);
        std::sort(times.begin(), times.end());
        for (int i = 0; i < kTimeCount; ++i) {
            const int nTime = times.at(static_cast<std::size_t>(i));
            daily.SetTime(i, nTime == kDailyEditorNoTime ? CDailySch::kEmptyTime : nTime);
        }
        return TRUE;
    }
    daily.SetIntervalSeconds(m_nIntervalMin * 60);
    CTime start;
    CTime end;
    if (WindowPicker(0).GetSafeHwnd() == nullptr || WindowPicker(1).GetSafeHwnd() == nullptr ||
        WindowPicker(0).GetTime(start) != GDT_VALID || WindowPicker(1).GetTime(end) != GDT_VALID) {
        AfxMessageBox(kInvalidTime, MB_OK);
        return FALSE;
    }
    int nStart = SecondsOfDay(start);
    int nEnd = SecondsOfDay(end);
    if (nEnd < nStart)
        std::swap(nStart, nEnd);
    daily.SetWindow(nStart, nEnd);
    return TRUE;
}
