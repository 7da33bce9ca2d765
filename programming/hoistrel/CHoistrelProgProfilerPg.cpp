#include "programming/hoistrel/CHoistrelProgProfilerPg.h"

#include "comm/CCommOrra.h"
#include "comm/PelkErrors.h"
#include "platform/ui/DDX.h"
#include "programming/hoistrel/HoistrelEdits.h"

using hoistrel::FieldValue;

namespace {

constexpr int kProfilerControls[] = {CHoistrelProgProfilerPg::IDC_INTERVAL,       CHoistrelProgProfilerPg::IDC_OFFSET,
                                     CHoistrelProgProfilerPg::IDC_DWELL,          CHoistrelProgProfilerPg::IDC_WATER_DEPTH,
                                     CHoistrelProgProfilerPg::IDC_SPACE,          CHoistrelProgProfilerPg::IDC_HOME_DEPTH,
                                     CHoistrelProgProfilerPg::IDC_REFRESH_CONFIG, CHoistrelProgProfilerPg::IDC_UPDATE,
                                     CHoistrelProgProfilerPg::IDC_REFRESH_STATUS, 0};

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelProgProfilerPg, CHoistrelProfilingPg)

BEGIN_MESSAGE_MAP(CHoistrelProgProfilerPg, CHoistrelProfilingPg)
    ON_BN_CLICKED(CHoistrelProgProfilerPg::IDC_REFRESH_STATUS, OnRefreshStatus)
    ON_BN_CLICKED(CHoistrelProgProfilerPg::IDC_REFRESH_CONFIG, OnRefreshConfig)
    ON_BN_CLICKED(CHoistrelProgProfilerPg::IDC_UPDATE, OnUpdatePelk)
    ON_EN_CHANGE(CHoistrelProgProfilerPg::IDC_INTERVAL, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgProfilerPg::IDC_OFFSET, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgProfilerPg::IDC_DWELL, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgProfilerPg::IDC_WATER_DEPTH, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgProfilerPg::IDC_SPACE, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgProfilerPg::IDC_HOME_DEPTH, OnConfigEdit)
END_MESSAGE_MAP()

CHoistrelProgProfilerPg::CHoistrelProgProfilerPg() : CHoistrelProfilingPg(IDD, 0)
{
}

const int* CHoistrelProgProfilerPg::ConnectedControls() const
{
    return kProfilerControls;
}

void CHoistrelProgProfilerPg::DoDataExchange(CDataExchange* pDX)
{
    CHoistrelProfilingPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_INTERVAL, m_nInterval);
    DDV_MinMaxInt(pDX, m_nInterval, 0, 1440);
    DDX_Text(pDX, IDC_OFFSET, m_nOffset);
    DDV_MinMaxInt(pDX, m_nOffset, 0, 59);
    DDX_Text(pDX, IDC_DWELL, m_nDwell);
    DDV_MinMaxInt(pDX, m_nDwell, 0, 2500);
    DDX_Text(pDX, IDC_WATER_DEPTH, m_fWaterDepth);
    DDV_MinMaxFloat(pDX, m_fWaterDepth, 0, 13);
    DDX_Text(pDX, IDC_SPACE, m_fSpace);
    DDV_MinMaxFloat(pDX, m_fSpace, 0, 13);
    DDX_Text(pDX, IDC_HOME_DEPTH, m_fHomeDepth);
    DDX_Text(pDX, IDC_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_STATE, m_strState);
    DDX_Text(pDX, IDC_POSITION, m_strPosition);
    DDX_Text(pDX, IDC_RETRY, m_strRetry);
    DDX_Text(pDX, IDC_RETRY_STATE, m_strRetryState);
    DDX_Text(pDX, IDC_TIMER, m_strTimer);
    DDX_Text(pDX, IDC_ERROR, m_strError);
}

BOOL CHoistrelProgProfilerPg::OnInitDialog()
{
    CHoistrelProfilingPg::OnInitDialog();
    EnablePageControls(FALSE);
    ShowFields();
    return TRUE;
}

BOOL CHoistrelProgProfilerPg::StoreFields(HoistrelProfilerRecord& record, BOOL bReport)
{
    using HPR = HoistrelProfilerRecord;
    return Put(record, HPR::Interval, TRUE, hoistrel::Plain(m_nInterval, 0xFFFF, "Interval (min)"), bReport) &&
           Put(record, HPR::IntervalOffset, FALSE, hoistrel::Plain(m_nOffset, 0xFF, "Offset (min)"), bReport) &&
           Put(record, HPR::DwellTime, FALSE, hoistrel::TensOfSeconds(m_nDwell, 0xFF, "Dwell Time (sec)"), bReport) &&
           Put(record, HPR::WaterDepth, TRUE, hoistrel::TenthsOfMetre(m_fWaterDepth, 0xFFFF, "Water depth (m)"),
               bReport) &&
           Put(record, HPR::Space, FALSE, hoistrel::TenthsOfMetre(m_fSpace, 0xFF, "Space (m)"), bReport) &&
           Put(record, HPR::HomeDepth, FALSE, hoistrel::TenthsOfMetre(m_fHomeDepth, 0xFF, "Home depth (m)"), bReport);
}

void CHoistrelProgProfilerPg::LoadFields(const HoistrelProfilerRecord& record)
{
    using HPR = HoistrelProfilerRecord;
    m_nInterval = record.Word(HPR::Interval);
    m_nOffset = record.Byte(HPR::IntervalOffset);
    m_nDwell = record.Byte(HPR::DwellTime) * 10;
    m_fWaterDepth = static_cast<float>(record.Word(HPR::WaterDepth)) / 10.0F;
    m_fSpace = static_cast<float>(record.Byte(HPR::Space)) / 10.0F;
    m_fHomeDepth = static_cast<float>(record.Byte(HPR::HomeDepth)) / 10.0F;
}

BOOL CHoistrelProgProfilerPg::ReadEditsQuietly()
{
    return hoistrel::EditInt(*this, IDC_INTERVAL, m_nInterval) && hoistrel::EditInt(*this, IDC_OFFSET, m_nOffset) &&
           hoistrel::EditInt(*this, IDC_DWELL, m_nDwell) && hoistrel::EditFloat(*this, IDC_WATER_DEPTH, m_fWaterDepth) &&
           hoistrel::EditFloat(*this, IDC_SPACE, m_fSpace) && hoistrel::EditFloat(*this, IDC_HOME_DEPTH, m_fHomeDepth);
}

void CHoistrelProgProfilerPg::RunCommand(int nCmd)
{
    if (nCmd == CmdRefreshStatus && UpdateData(TRUE))
        ReadStatus();
}

BOOL CHoistrelProgProfilerPg::ReadStatus()
{
    using HPR = HoistrelProfilerRecord;
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    HoistrelProfilerRecord status;
    if (!pComm->RdProfilerCfg(status.bytes.data(), DevAddr()))
        return FALSE;
    const int nState = status.Byte(HPR::State);
    m_strState.Format("%d (%s)", nState, hoistrel::StateName(nState).GetString());
    m_strPosition.Format("%d of %d", status.Byte(HPR::Position), status.Byte(HPR::PositionsPlusOne) - 1);
    const int nRetry = status.Byte(HPR::Retry);
    m_strRetry.Format("%d", 3 - (nRetry & 0x0F));
    m_strRetryState.Format("%d (%s)", nRetry >> 4, hoistrel::StateName(nRetry >> 4).GetString());
    const int nFailure = status.Byte(HPR::StepFailure);
    m_strStatus.Format("%d (%s)", nFailure, hoistrel::StepFailureName(nFailure).GetString());
    const int nError = status.Word(HPR::ErrorNumber);
    m_strError.Format("%d (%s)", nError, GetPelkErrorName(nError).GetString());
    short nTimer = 0;
    m_strTimer = pComm->RdProfilerState(nTimer, DevAddr()) ? hoistrel::TimerText(nTimer) : CString("?");
    ShowFields();
    return TRUE;
}
