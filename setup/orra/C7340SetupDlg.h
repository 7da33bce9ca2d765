#pragma once
// The 7340 spread-spectrum radio module on a COM port: the family's
// identity, clock, address and baud, the radio's switched-power schedule
// (up to four daily windows, or continuous power) and two power-cycle
// tests. The schedule is read at every identification.

#include "datasrc/CCellSch.h"
#include "platform/ui/CCommonCtrls.h"
#include "setup/orra/COrraSetupDlgBase.h"

#include <array>

class C7340SetupDlg : public COrraSetupDlgBase {
    DECLARE_DYNAMIC(C7340SetupDlg)
public:
    enum { IDD = 23039 };
    enum {
        IDC_COUNTER = 1558,
        IDC_CONTINUOUS = 1384,
        IDC_WRITE_SCHEDULE = 1261,
        IDC_DELAY_CYCLE_TEST = 1594,
        IDC_CYCLE_TEST = 1354,
    };
    enum {
        kPendingWriteSchedule = 8,
        kPendingCycleTest = 9,
        kPendingDelayCycleTest = 10,
    };
    static constexpr int kWindowCount = CCellSch::kWindowCount;
    static constexpr std::array<int, kWindowCount> kStartIDs = {1495, 1388, 1405, 1496};
    static constexpr std::array<int, kWindowCount> kDurationIDs = {1497, 1392, 1499, 1498};
    static constexpr std::array<int, 13> kScheduleControlIDs = {1552, 1550, 1551, 1495, 1497, 1388, 1392,
                                                                1405, 1499, 1496, 1498, 1384, 1261};
    static constexpr int kMaxDurationMin = 1440;
    // A start that sorts after every real one: a window not in use.
    static constexpr int kNoStart = 86400;
    // The starred "7340-Pelk (Spread spectrum radio)*" hop.
    static constexpr int kConnectionType = 17;

    static constexpr const char* kScheduleFailed = "Fail programmed switched power schedule.";
    static constexpr const char* kCycleFailed = "Fail cycle switched power.";
    static constexpr const char* kDelayCycleFailed = "Fail changing switch power cycle timer.";

    explicit C7340SetupDlg(CWnd* pParent = nullptr);

    // The schedule the controls describe: each window's start in seconds of
    // the day (kNoStart when its picker shows none) and duration in
    // minutes; continuous power empties every window. Windows are sorted by
    // start, unused ones last, and the mode is the one chosen: windows, or
    // always on.
    static void BuildSchedule(CCellSch& schedule, const std::array<int, kWindowCount>& starts,
                              const std::array<int, kWindowCount>& durationsMin, BOOL bContinuous);

    std::array<int, kWindowCount> m_durationsMin{1, 1, 1, 1};
    BOOL m_bContinuous = FALSE;
    CCellSch m_Schedule;
    BOOL m_bReadFailed = FALSE;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void DoPendingCommand() override;
    void ReadDeviceSettings() override;
    void UpdateStatusText() override;

    afx_msg void OnWriteSchedule();
    afx_msg void OnCycleTest();
    afx_msg void OnDelayCycleTest();
    DECLARE_MESSAGE_MAP()

private:
    // One exchange with a retry: the first failure counts and tries again.
    template <class Exchange>
    BOOL WithRetry(Exchange exchange);
    void ShowSchedule();
    void WriteSchedule();
    void RunTest(BOOL bCycle);

    std::array<CDateTimeCtrl, kWindowCount> m_TimeCtrls;
    BOOL m_bInitialized = FALSE;
};
