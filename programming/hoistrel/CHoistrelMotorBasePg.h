#pragma once
// What the operation and calibration pages share: the winch motor's step,
// status and error code, read after every motor command and on each tick
// while the motor moves, and the motor controller's address (always 1).

#include "programming/hoistrel/CHoistrelBasePg.h"

class CHoistrelMotorBasePg : public CHoistrelBasePg {
    DECLARE_DYNAMIC(CHoistrelMotorBasePg)
public:
    static constexpr int IDC_STEP = 2846;
    static constexpr int IDC_STATUS = 2849;
    static constexpr int IDC_ERROR = 2848;
    static constexpr int IDC_STOP = 2842;
    static constexpr int IDC_HOME = 2847;
    static constexpr int IDC_UP = 2840;
    static constexpr int IDC_DOWN = 2841;
    static constexpr int IDC_REFRESH = 2850;

    CHoistrelMotorBasePg(UINT nIDTemplate, UINT nIDCaption);

    // Status 0 is Stop; 1 to 4 name the ways the motor moves.
    static CString MotorStatusText(DWORD nStatus);

    // Step, status and error code into the page; TRUE only when all three
    // reads succeeded and nothing stopped the sequence. A successful
    // status read sets m_bMotorRunning to whether the motor moves.
    BOOL ReadMotorStatus(CProgressDisplay* pBox = nullptr);

    CString m_strStep;
    CString m_strStatus;
    CString m_strError;
    int m_bMotorRunning = 0;
    BYTE m_nMotorAddr = 1;
    // The last step and status read.
    int m_nStep = 0;
    DWORD m_nStatus = 0;

protected:
    // Whether a request waiting for the next tick cuts the status read short.
    virtual BOOL RequestStopsRead() const { return HasPendingRequest(); }
    // Sends a motor command; the status is read from then on.
    void RunMotor(Motor cmd);
    // A pending STOP, sent before anything else the tick does.
    void SendPendingStop();
    void DoMotorExchange(CDataExchange* pDX);
};
