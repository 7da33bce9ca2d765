#pragma once
// The "Advanced" tab: the sampling at each profiling position, the Kesta
// port and address and the motor controller's address in the winch's
// profiling record; and the run controls: cancel the run, start one now,
// send the winch to a depth or home.

#include "programming/hoistrel/CHoistrelProfilingPg.h"

class CHoistrelProgAdvPg : public CHoistrelProfilingPg {
    DECLARE_DYNAMIC(CHoistrelProgAdvPg)
public:
    static constexpr UINT IDD = 23275;
    static constexpr int IDC_KESTA_PORT = 2869;
    static constexpr int IDC_KESTA_ADDR = 2873;
    static constexpr int IDC_MOTOR_ADDR = 2872;
    static constexpr int IDC_SAMPLES = 2870;
    static constexpr int IDC_SAMPLE_GAP = 2871;
    static constexpr int IDC_MAX_TIME = 2874;
    static constexpr int IDC_GOTO_DEPTH = 2854;
    static constexpr int IDC_GOTO = 2853;
    static constexpr int IDC_HOME = 2847;
    static constexpr int IDC_CANCEL_RUN = 2863;
    static constexpr int IDC_START_NOW = 2868;
    static constexpr int IDC_REFRESH_CONFIG = 2865;
    static constexpr int IDC_UPDATE = 2866;
    enum : int { CmdHome = 1, CmdGoto = 2, CmdCancel = 3, CmdStartNow = 4 };

    CHoistrelProgAdvPg();

    BOOL StoreFields(HoistrelProfilerRecord& record, BOOL bReport = TRUE) override;
    void LoadFields(const HoistrelProfilerRecord& record) override;
    void CancelProfiling();
    void StartProfilingNow();
    BOOL CheckLink(CProgressDisplay* pBox) { return CheckLinkBase(pBox); }

    int m_nKestaPort = -1;
    int m_nKestaAddr = -1;
    int m_nMotorAddr = 1;
    int m_nSamples = -1;
    int m_nSampleGap = -1;
    int m_nMaxTime = -1;
    float m_fGotoDepth = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    const int* ConnectedControls() const override;
    BOOL ReadEditsQuietly() override;
    void RunCommand(int nCmd) override;

    afx_msg void OnHome() { RequestCmd(CmdHome); }
    afx_msg void OnGoto() { RequestCmd(CmdGoto); }
    afx_msg void OnCancelRun() { RequestCmd(CmdCancel); }
    afx_msg void OnStartNow() { RequestCmd(CmdStartNow); }
    afx_msg void OnRefreshConfig() { RequestCmd(CmdRefreshConfig); }
    afx_msg void OnUpdatePelk() { RequestCmd(CmdUpdatePelk); }
    DECLARE_MESSAGE_MAP()
};
