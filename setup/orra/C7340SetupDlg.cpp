#include "setup/orra/C7340SetupDlg.h"

#include "comm/CCellPowerWindows.h"
#include "comm/CCommConnection.h"
#include "comm/CCommKorvane.h"
#include "platform/afx/CTime.h"
#include "platform/ui/DDX.h"
#include "widgets/DateTimeCtrlAt.h"

#include <memory>

IMPLEMENT_DYNAMIC(C7340SetupDlg, COrraSetupDlgBase)

BEGIN_MESSAGE_MAP(C7340SetupDlg, COrraSetupDlgBase)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_SYNC_CLOCK, OnSyncClock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_PORT_SETUP, OnPortSettings)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CHANGE_ADDRESS, OnChangeAddress)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_NEW_DEVICE, OnNewDevice)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_CHANGE_BAUD, OnChangeBaud)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_ADDRESS_UNLOCK, OnAddressUnlock)
    ON_BN_CLICKED(COrraSetupDlgBase::IDC_BAUD_UNLOCK, OnBaudUnlock)
    ON_BN_CLICKED(C7340SetupDlg::IDC_WRITE_SCHEDULE, OnWriteSchedule)
    ON_BN_CLICKED(C7340SetupDlg::IDC_CYCLE_TEST, OnCycleTest)
    ON_BN_CLICKED(C7340SetupDlg::IDC_DELAY_CYCLE_TEST, OnDelayCycleTest)
END_MESSAGE_MAP()

namespace {

constexpr int kRadioDaySeconds = 86400;

CTime RadioTimeOnToday(int nSecondsOfDay)
{
    const CTime now = CTime::GetCurrentTime();
    return CTime(now.GetYear(), now.GetMonth(), now.GetDay(), nSecondsOfDay / 3600, nSecondsOfDay % 3600 / 60,
                 nSecondsOfDay % 60);
}

CCellPowerWindows RadioWindowsOf(const CCellSch& schedule)
{
    CCellPowerWindows windows;
    windows.nMode = schedule.GetMode();
    for (int i = 0; i < CCellPowerWindows::NumWindows; ++i) {
        windows.nStart[i] = schedule.GetStart(i);
        windows.nDuration[i] = schedule.GetDuration(i);
    }
    return windows;
}

void RadioScheduleFrom(CCellSch& schedule, const CCellPowerWindows& windows)
{
    schedule.SetMode(windows.nMode);
    for (int i = 0; i < CCellPowerWindows::NumWindows; ++i)
        schedule.SetWindow(i, windows.nStart[i], windows.nDuration[i]);
}

} // namespace

C7340SetupDlg::C7340SetupDlg(CWnd* pParent) : COrraSetupDlgBase(IDD, pParent, std::make_unique<CCommKorvane>())
{
    m_CommOption.SetSingleConnection(new CCommConnection(kConnectionType));
}

void C7340SetupDlg::BuildSchedule(CCellSch& schedule, const std::array<int, kWindowCount>& starts,
                                  const std::array<int, kWindowCount>& durationsMin, BOOL bContinuous)
{
    std::array<int, kWindowCount> start{};
    std::array<int, kWindowCount> duration{};
    for (int i = 0; i < kWindowCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        start.at(n) = bContinuous ? kNoStart : starts.at(n);
        duration.at(n) = bContinuous ? 0 : durationsMin.at(n) * 60;
    }
    // An exchange sort: a later entry moves up only when its start is
    // strictly smaller, its duration with it.
    for (std::size_t i = 0; i < start.size(); ++i)
        for (std::size_t j = i + 1; j < start.size(); ++j)
            if (start.at(j) < start.at(i)) {
                std::swap(start.at(i), start.at(j));
                std::swap(duration.at(i), duration.at(j));
            }
    for (int i = 0; i < kWindowCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        schedule.SetWindow(i, start.at(n) >= kNoStart ? CCellSch::kEmptyStart : start.at(n), duration.at(n));
    }
    // The mode chosen goes out with the windows: one kept from a periodic
    // read would send only the first window as a period.
    schedule.SetMode(bContinuous ? CCellSch::kModeAlwaysOn : CCellSch::kModeWindows);
}

void C7340SetupDlg::DoDataExchange(CDataExchange* pDX)
{
    COrraSetupDlgBase::DoDataExchange(pDX);
    ExchangeStandardControls(pDX, 0, TRUE);
    for (int i = 0; i < kWindowCount; ++i) {
        int& nMinutes = m_durationsMin.at(static_cast<std::size_t>(i));
        DDX_Text(pDX, kDurationIDs.at(static_cast<std::size_t>(i)), nMinutes);
        DDV_MinMaxInt(pDX, nMinutes, 0, kMaxDurationMin);
    }
    DDX_Check(pDX, IDC_CONTINUOUS, m_bContinuous);
}

BOOL C7340SetupDlg::OnInitDialog()
{
    if (!COrraSetupDlgBase::OnInitDialog())
        return FALSE;
    for (int i = 0; i < kWindowCount; ++i) {
        const int nStart = m_Schedule.GetStart(i);
        CDateTimeCtrl& picker = m_TimeCtrls.at(static_cast<std::size_t>(i));
        if (CreateDateTimeCtrlAt(this, kStartIDs.at(static_cast<std::size_t>(i)), picker,
                                 RadioTimeOnToday(nStart >= 0 && nStart < kRadioDaySeconds ? nStart : 0),
                                 DTS_TIMEFORMAT | DTS_SHOWNONE) &&
            nStart < 0)
            picker.SetTime(nullptr);
    }
    for (int i = 0; i < kWindowCount; ++i)
        m_durationsMin.at(static_cast<std::size_t>(i)) = m_Schedule.GetDuration(i) / 60;
    for (int nID : kScheduleControlIDs)
        if (CWnd* pControl = GetDlgItem(nID)) {
            pControl->ShowWindow(SW_SHOW);
            pControl->EnableWindow(TRUE);
        }
    m_bInitialized = TRUE;
    UpdateData(FALSE);
    return TRUE;
}

template <class Exchange>
BOOL C7340SetupDlg::WithRetry(Exchange exchange)
{
    if (Count(exchange()))
        return TRUE;
    return Count(exchange());
}

void C7340SetupDlg::ReadDeviceSettings()
{
    m_bReadFailed = FALSE;
    CCellPowerWindows windows;
    if (WithRetry([&] { return m_pComm->RdCommDevPower(windows, m_nCurAddress); }))
        RadioScheduleFrom(m_Schedule, windows);
    else
        m_bReadFailed = TRUE;
    if (m_bInitialized)
        ShowSchedule();
}

void C7340SetupDlg::ShowSchedule()
{
    if (m_bReadFailed) {
        m_durationsMin.fill(1);
        UpdateData(FALSE);
        return;
    }
    for (int i = 0; i < kWindowCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        const int nStart = m_Schedule.GetStart(i);
        m_durationsMin.at(n) = m_Schedule.GetDuration(i) / 60;
        CDateTimeCtrl& picker = m_TimeCtrls.at(n);
        if (picker.GetSafeHwnd() == nullptr)
            continue;
        if (nStart < 0 || nStart >= kRadioDaySeconds) {
            const CTime midnight = RadioTimeOnToday(0);
            picker.SetTime(&midnight);
            picker.SetTime(nullptr);
        } else {
            const CTime start = RadioTimeOnToday(nStart);
            picker.SetTime(&start);
        }
    }
    UpdateData(FALSE);
}

void C7340SetupDlg::OnWriteSchedule()
{
    if (UpdateData(TRUE))
        RequestIfConnected(kPendingWriteSchedule);
}

void C7340SetupDlg::OnCycleTest()
{
    if (UpdateData(TRUE))
        RequestIfConnected(kPendingCycleTest);
}

void C7340SetupDlg::OnDelayCycleTest()
{
    if (UpdateData(TRUE))
        RequestIfConnected(kPendingDelayCycleTest);
}

void C7340SetupDlg::DoPendingCommand()
{
    switch (m_nPendingAction) {
    case kPendingWriteSchedule:
        WriteSchedule();
        break;
    case kPendingCycleTest:
        RunTest(TRUE);
        break;
    case kPendingDelayCycleTest:
        RunTest(FALSE);
        break;
    default:
        return;
    }
    m_nPendingAction = kPendingNone;
}

void C7340SetupDlg::WriteSchedule()
{
    std::array<int, kWindowCount> starts{};
    for (int i = 0; i < kWindowCount; ++i) {
        const auto n = static_cast<std::size_t>(i);
        CTime time;
        const CDateTimeCtrl& picker = m_TimeCtrls.at(n);
        starts.at(n) = picker.GetSafeHwnd() != nullptr && picker.GetTime(time) == GDT_VALID
                           ? time.GetHour() * 3600 + time.GetMinute() * 60 + time.GetSecond()
                           : kNoStart;
    }
    BuildSchedule(m_Schedule, starts, m_durationsMin, m_bContinuous);
    const CCellPowerWindows windows = RadioWindowsOf(m_Schedule);
    BOOL bDone = m_pComm->SetCommDevPower(windows, m_nCurAddress);
    // A declined power-off sent nothing: it counts neither way and is not
    // reported as done.
    if (m_pComm->WasCommDevPowerDeclined()) {
        ShowSchedule();
        return;
    }
    if (!Count(bDone))
        bDone = Count(m_pComm->SetCommDevPower(windows, m_nCurAddress));
    ShowSchedule();
    if (bDone)
        ShowDone();
    else
        ShowFailure(kScheduleFailed);
}

void C7340SetupDlg::RunTest(BOOL bCycle)
{
    const BOOL bDone = WithRetry([&] {
        return bCycle ? m_pComm->WrSwPwrSchedule(0, 3, m_nCurAddress) : m_pComm->CycleSwPwr(1, m_nCurAddress);
    });
    if (bDone)
        ShowDone();
    else
        ShowFailure(bCycle ? kCycleFailed : kDelayCycleFailed);
}

void C7340SetupDlg::UpdateStatusText()
{
    SetDlgItemText(IDC_CLOCK, m_strClock);
    SetDlgItemText(IDC_COUNTER, m_strCounter);
}
