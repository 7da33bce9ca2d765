#include "programming/hoistrel/CHoistrelMotorBasePg.h"

#include "comm/CCommOrra.h"
#include "platform/ui/DDX.h"

#include <iterator>

namespace {

// String 62828: a value the logger did not give.
constexpr const char* kMotorUnknown = "???";

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelMotorBasePg, CHoistrelBasePg)

CHoistrelMotorBasePg::CHoistrelMotorBasePg(UINT nIDTemplate, UINT nIDCaption) : CHoistrelBasePg(nIDTemplate, nIDCaption)
{
}

CString CHoistrelMotorBasePg::MotorStatusText(DWORD nStatus)
{
    static const char* const kNames[] = {"Stop", "Down", "Up", "Ramp up", "Ramp down"};
    CString text;
    if (nStatus < std::size(kNames))
        text.Format("%d (%s)", static_cast<int>(nStatus), kNames[nStatus]);
    else
        text.Format("%d (Unknown)", static_cast<int>(nStatus));
    return text;
}

void CHoistrelMotorBasePg::DoMotorExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_STEP, m_strStep);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_ERROR, m_strError);
}

BOOL CHoistrelMotorBasePg::ReadMotorStatus(CProgressDisplay* pBox)
{
    CCommKorvane* pComm = Korvane();
    if (pComm == nullptr || !IsConnected() || GetParmSrc() == nullptr)
        return FALSE;
    const int nAddr = DevAddr();
    auto stopped = [&] { return (pBox != nullptr && pBox->CheckCancel()) || RequestStopsRead(); };
    if (stopped())
        return FALSE;
    DWORD value = 0;
    const BOOL bStep = pComm->RdHoistrelStep(value, m_nMotorAddr, nAddr);
    if (bStep) {
        m_nStep = static_cast<int>(value);
        m_strStep.Format("%d", m_nStep);
    } else {
        m_strStep = kMotorUnknown;
    }
    UpdateData(FALSE);
    if (stopped())
        return FALSE;
    const BOOL bStatus = pComm->RdHoistrelStatus(value, m_nMotorAddr, nAddr);
    if (bStatus) {
        m_nStatus = value;
        m_strStatus = MotorStatusText(value);
        m_bMotorRunning = value != 0 ? 1 : 0;
    } else {
        m_strStatus = kMotorUnknown;
    }
    UpdateData(FALSE);
    if (stopped())
        return FALSE;
    const BOOL bError = pComm->RdHoistrelErrorCode(value, m_nMotorAddr, nAddr);
    if (bError)
        m_strError.Format("%d", static_cast<int>(value));
    else
        m_strError = kMotorUnknown;
    UpdateData(FALSE);
    if (stopped())
        return FALSE;
    return bStep && bStatus && bError;
}

void CHoistrelMotorBasePg::RunMotor(Motor cmd)
{
    SendMotor(cmd, m_nMotorAddr);
    m_bMotorRunning = 1;
}

void CHoistrelMotorBasePg::SendPendingStop()
{
    if (TakePendingStop())
        RunMotor(Motor::Stop);
}
