#pragma once
// The "Profiler" tab: the profiling schedule (interval, offset, dwell) and
// depths of the winch's profiling record, and the run status the logger
// reports.

#include "programming/hoistrel/CHoistrelProfilingPg.h"

class CHoistrelProgProfilerPg : public CHoistrelProfilingPg {
    DECLARE_DYNAMIC(CHoistrelProgProfilerPg)
public:
    static constexpr UINT IDD = 23274;
    static constexpr int IDC_INTERVAL = 2855;
    static constexpr int IDC_OFFSET = 2860;
    static constexpr int IDC_DWELL = 2858;
    static constexpr int IDC_WATER_DEPTH = 2871;
    static constexpr int IDC_SPACE = 2857;
    static constexpr int IDC_HOME_DEPTH = 2864;
    static constexpr int IDC_STATUS = 2867;
    static constexpr int IDC_STATE = 2851;
    static constexpr int IDC_POSITION = 2852;
    static constexpr int IDC_RETRY = 2859;
    static constexpr int IDC_RETRY_STATE = 2853;
    static constexpr int IDC_TIMER = 1407;
    static constexpr int IDC_ERROR = 2856;
    static constexpr int IDC_REFRESH_CONFIG = 2865;
    static constexpr int IDC_UPDATE = 2866;
    static constexpr int IDC_REFRESH_STATUS = 2861;
    enum : int { CmdRefreshStatus = 6 };

    CHoistrelProgProfilerPg();

    BOOL StoreFields(HoistrelProfilerRecord& record, BOOL bReport = TRUE) override;
    void LoadFields(const HoistrelProfilerRecord& record) override;
    BOOL ReadStatus();
    BOOL CheckLink(CProgressDisplay* pBox) { return CheckLinkBase(pBox); }

    int m_nInterval = 0;
    int m_nOffset = 0;
    int m_nDwell = 0;
    float m_fWaterDepth = 0;
    float m_fSpace = 0;
    float m_fHomeDepth = 0;
    CString m_strStatus;
    CString m_strState;
    CString m_strPosition;
    CString m_strRetry;
    CString m_strRetryState;
    CString m_strTimer;
    CString m_strError;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    const int* ConnectedControls() const override;
    BOOL ReadEditsQuietly() override;
    void RunCommand(int nCmd) override;

    afx_msg void OnRefreshStatus() { RequestCmd(CmdRefreshStatus); }
    afx_msg void OnRefreshConfig() { RequestCmd(CmdRefreshConfig); }
    afx_msg void OnUpdatePelk() { RequestCmd(CmdUpdatePelk); }
    DECLARE_MESSAGE_MAP()
};
