#pragma once
// The power schedule page: when the logger powers its communication device
// (always, up to four daily windows, or periodically), the offset of that
// schedule, and the battery levels below which the device is switched off
// and above which it is switched on again. Apply writes the page when a
// value changed; a part that was not written (a refused schedule or pair
// of thresholds, a failed write) is reported and keeps the page changed,
// so that the next Apply tries again.

#include "comm/CCellPowerWindows.h"
#include "platform/ui/CCommonCtrls.h"
#include "programming/logger/CPelkBasePg.h"

class CCommOrra;

class CPelkProgPwrPg : public CPelkBasePg {
    DECLARE_DYNAMIC(CPelkProgPwrPg)
public:
    static constexpr UINT IDD = 23154;
    static constexpr int IDC_CONTINUOUS_POWER = 1384;
    static constexpr int IDC_APPLY_CHANGE = 1261;
    static constexpr int IDC_PER_DURATION = 1685;
    static constexpr int IDC_HIGH_BATT = 1686;
    static constexpr int IDC_SCHED_OFFSET = 1687;
    static constexpr int IDC_MODE_CONTINUOUS = 2409;
    static constexpr int IDC_MODE_FIX = 2410;
    static constexpr int IDC_MODE_PERIODIC = 2411;
    static constexpr int IDC_PER_INTERVAL = 2412;
    static constexpr int IDC_LOW_BATT = 2717;
    static constexpr int IDC_CONTINUOUS = 2321;
    static constexpr int kPickerIds[4] = {1495, 1388, 1405, 1496};
    static constexpr int kDurationIds[4] = {1497, 1392, 1499, 1498};
    // A start of the day's end marks an empty window until the sort.
    static constexpr int NoStart = 86400;

    CPelkProgPwrPg();

    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void OnSheetTimer() override;

    // The schedule the members describe; FALSE after the message that
    // names the value out of range. Windows without a start (-1) go last.
    static BOOL BuildSchedule(int nMode, const int* pDurationMin, const int* pStartSec, int nPerDurationMin,
                              int nPerIntervalMin, CCellPowerWindows& sch);
    // Whether a pair of thresholds may be written: 0 and 0 (the feature
    // off), or both 6 to 15 V with low below high. FALSE after the message.
    static BOOL ThresholdsValid(float fLow, float fHigh);

    void ReadPage();
    // TRUE when every part was written.
    BOOL WritePage();

    int m_nDuration[4] = {1, 1, 1, 1};
    int m_bContinuousPower = 0;
    int m_bContinuous = 0;
    int m_nPerDuration = 1;
    int m_nPerInterval = 1;
    int m_nMode = 0;
    float m_fLowBatt = -1.0f;
    float m_fHighBatt = -1.0f;
    int m_nSchedOffset = -1;
    CCellPowerWindows m_sch;
    BOOL m_bSchedReadFailed = FALSE;
    BOOL m_bBattReadFailed = FALSE;
    int m_nTestCmd = 0;
    BOOL m_bDirty = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnModeClick();
    afx_msg void OnValueChange();
    afx_msg void OnContinuousCheck();
    afx_msg void OnApplyChange();

    DECLARE_MESSAGE_MAP()

private:
    void EnableConnectedControls(BOOL bConnected);
    void UpdateModeControls();
    void ScheduleToMembers();
    void SetPicker(int nWindow, int nStartSec);
    int PickerSeconds(int nWindow);
    BOOL WriteSchedule(CCommOrra& comm, int nAddr);
    BOOL WriteThresholds(CCommOrra& comm, int nAddr);
    int DevAddr();

    CDateTimeCtrl m_pickers[4];
    // The members as last exchanged, to tell a change from a refresh.
    BOOL m_bLoading = FALSE;
};
