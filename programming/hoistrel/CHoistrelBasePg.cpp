#include "programming/hoistrel/CHoistrelBasePg.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "programming/hoistrel/CHoistrelProgSheet.h"

IMPLEMENT_DYNAMIC(CHoistrelBasePg, CPelkBasePg)

CHoistrelBasePg::CHoistrelBasePg(UINT nIDTemplate, UINT nIDCaption) : CPelkBasePg(nIDTemplate, nIDCaption)
{
}

BOOL CHoistrelBasePg::IsConnected()
{
    CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().IsConnected() : FALSE;
}

CPelkParmSrc* CHoistrelBasePg::GetParmSrc()
{
    CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetParmSrc() : nullptr;
}

int CHoistrelBasePg::GetLoggerAddr()
{
    CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->GetConnPage().GetAddrEditValue() : -1;
}

void CHoistrelBasePg::SetLoggerAddr(int nAddr)
{
    if (CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this))
        pSheet->GetConnPage().SetLoggerAddr(nAddr);
}

int CHoistrelBasePg::TakePendingCmd()
{
    const int nCmd = m_nPendingCmd;
    m_nPendingCmd = 0;
    return nCmd;
}

BOOL CHoistrelBasePg::TakePendingStop()
{
    const BOOL bStop = m_bStopPending;
    m_bStopPending = FALSE;
    return bStop;
}

int CHoistrelBasePg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}

CCommKorvane* CHoistrelBasePg::Korvane()
{
    return GetCommOrra();
}

BOOL CHoistrelBasePg::CheckLinkBase(CProgressDisplay* pBox)
{
    if (GetCommOrra() == nullptr)
        return FALSE;
    if (pBox != nullptr)
        pBox->ResetCancel();
    if (pBox != nullptr && pBox->CheckCancel())
        return FALSE;
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr && dynamic_cast<CKorvaneConfig*>(pSrc->GetDevConfig()) != nullptr;
}

void CHoistrelBasePg::EnablePageControls(BOOL bEnable)
{
    for (const int* pID = ConnectedControls(); *pID != 0; ++pID)
        EnableControl(*pID, bEnable);
}

BOOL CHoistrelBasePg::SendMotor(Motor cmd, BYTE nMotorAddr)
{
    CCommKorvane* pComm = Korvane();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    const int nAddr = DevAddr();
    BOOL bOk = FALSE;
    const char* failure = "";
    switch (cmd) {
    case Motor::Stop:
        bOk = pComm->HoistrelStop(nMotorAddr, nAddr);
        failure = "Fail winch stop.";
        break;
    case Motor::Down:
        bOk = pComm->HoistrelDown(nMotorAddr, nAddr);
        failure = "Fail winch go DOWN.";
        break;
    case Motor::Up:
        bOk = pComm->HoistrelUp(nMotorAddr, nAddr);
        failure = "Fail winch go UP.";
        break;
    case Motor::Home:
        bOk = pComm->HoistrelHome(nMotorAddr, nAddr);
        failure = "Fail winch go HOME.";
        break;
    }
    if (!bOk)
        GetDebugObj().DiagPrintf("%s\r\n", failure);
    return bOk;
}

BOOL CHoistrelBasePg::SendGotoDepth(float fMetres, BYTE nMotorAddr)
{
    CCommKorvane* pComm = Korvane();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    return pComm->HoistrelGotoDepth(fMetres, nMotorAddr, DevAddr());
}
