#pragma once
// The base of the Hoistrel sheet's work pages. The winch hangs on a Pelk
// logger, so a winch page is a logger page whose connection lookups ask the
// Hoistrel sheet's connection page; outside that sheet a page is not
// connected, has no parameter source and address -1.
//
// Buttons only request a command; the sheet's next timer tick carries it
// out. A tick takes the request before acting, so a click that arrives
// while it waits for the logger is kept for the next tick. A STOP is kept
// apart from the other requests: it drops a motion requested before it, no
// later click replaces it, and the next tick sends it before anything else.

#include "programming/logger/CPelkBasePg.h"
#include "widgets/CMsgDlgProgressBox.h"

class CCommKorvane;
class CProgressDisplay;

class CHoistrelBasePg : public CPelkBasePg {
    DECLARE_DYNAMIC(CHoistrelBasePg)
public:
    CHoistrelBasePg(UINT nIDTemplate, UINT nIDCaption);

    BOOL IsConnected() override;
    CPelkParmSrc* GetParmSrc() override;
    int GetLoggerAddr() override;
    void SetLoggerAddr(int nAddr) override;

    // The command the next tick carries out; 0 = none.
    int m_nPendingCmd = 0;
    // A STOP the next tick sends first.
    BOOL m_bStopPending = FALSE;

    // Whether a click waits for the next tick.
    BOOL HasPendingRequest() const { return m_nPendingCmd != 0 || m_bStopPending; }

    // The motor commands, sent to the logger's winch with the motor
    // controller's address; a failure leaves a diagnostic text only.
    enum class Motor { Stop, Down, Up, Home };
    BOOL SendMotor(Motor cmd, BYTE nMotorAddr);
    BOOL SendGotoDepth(float fMetres, BYTE nMotorAddr);

protected:
    // Records a button's command for the next tick.
    void RequestCmd(int nCode) { m_nPendingCmd = nCode; }
    // A STOP takes the place of any motion requested before it.
    void RequestStop()
    {
        m_bStopPending = TRUE;
        m_nPendingCmd = 0;
    }
    // Takes what the tick is to carry out and clears the request.
    int TakePendingCmd();
    BOOL TakePendingStop();

    // No link, a cancelled box or a logger whose configuration is not a
    // Korvane logger's: FALSE.
    BOOL CheckLinkBase(CProgressDisplay* pBox);
    // The page's activation: base activation, the controls enabled by the
    // connection, and on the first activation after connecting the read
    // inside the "Hoistrel Setup" frame.
    template <class F>
    BOOL ActivateWithRead(F&& read)
    {
        if (!CPelkBasePg::OnSetActive())
            return FALSE;
        EnablePageControls(IsConnected());
        if (IsConnected() && m_bRefresh) {
            CPelkReadFrame frame(*this, "Hoistrel Setup", "Reading Hoistrel status.", FALSE);
            read(frame.GetBox());
        }
        UpdateData(FALSE);
        return TRUE;
    }
    void EnablePageControls(BOOL bEnable);
    // The controls enabled only while connected, ending with 0.
    virtual const int* ConnectedControls() const = 0;
    // The parameter source's device address.
    int DevAddr();
    CCommKorvane* Korvane();
};
