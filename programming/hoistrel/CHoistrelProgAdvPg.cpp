#include "programming/hoistrel/CHoistrelProgAdvPg.h"

#include "comm/CCommOrra.h"
#include "comm/PelkErrors.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "programming/hoistrel/HoistrelEdits.h"

namespace {

constexpr int kAdvControls[] = {CHoistrelProgAdvPg::IDC_REFRESH_CONFIG, CHoistrelProgAdvPg::IDC_UPDATE,
                                CHoistrelProgAdvPg::IDC_CANCEL_RUN,     CHoistrelProgAdvPg::IDC_START_NOW,
                                CHoistrelProgAdvPg::IDC_GOTO,           CHoistrelProgAdvPg::IDC_GOTO_DEPTH,
                                CHoistrelProgAdvPg::IDC_HOME,           CHoistrelProgAdvPg::IDC_KESTA_PORT,
                                CHoistrelProgAdvPg::IDC_KESTA_ADDR,     CHoistrelProgAdvPg::IDC_MOTOR_ADDR,
                                CHoistrelProgAdvPg::IDC_SAMPLES,        CHoistrelProgAdvPg::IDC_SAMPLE_GAP,
                                CHoistrelProgAdvPg::IDC_MAX_TIME,       0};

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelProgAdvPg, CHoistrelProfilingPg)

BEGIN_MESSAGE_MAP(CHoistrelProgAdvPg, CHoistrelProfilingPg)
    ON_BN_CLICKED(CHoistrelProgAdvPg::IDC_HOME, OnHome)
    ON_BN_CLICKED(CHoistrelProgAdvPg::IDC_GOTO, OnGoto)
    ON_BN_CLICKED(CHoistrelProgAdvPg::IDC_CANCEL_RUN, OnCancelRun)
    ON_BN_CLICKED(CHoistrelProgAdvPg::IDC_START_NOW, OnStartNow)
    ON_BN_CLICKED(CHoistrelProgAdvPg::IDC_REFRESH_CONFIG, OnRefreshConfig)
    ON_BN_CLICKED(CHoistrelProgAdvPg::IDC_UPDATE, OnUpdatePelk)
    ON_EN_CHANGE(CHoistrelProgAdvPg::IDC_KESTA_PORT, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgAdvPg::IDC_KESTA_ADDR, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgAdvPg::IDC_MOTOR_ADDR, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgAdvPg::IDC_SAMPLES, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgAdvPg::IDC_SAMPLE_GAP, OnConfigEdit)
    ON_EN_CHANGE(CHoistrelProgAdvPg::IDC_MAX_TIME, OnConfigEdit)
END_MESSAGE_MAP()

CHoistrelProgAdvPg::CHoistrelProgAdvPg() : CHoistrelProfilingPg(IDD, 0)
{
}

const int* CHoistrelProgAdvPg::ConnectedControls() const
{
    return kAdvControls;
}

void CHoistrelProgAdvPg::DoDataExchange(CDataExchange* pDX)
{
    CHoistrelProfilingPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_KESTA_PORT, m_nKestaPort);
    DDX_Text(pDX, IDC_KESTA_ADDR, m_nKestaAddr);
    DDX_Text(pDX, IDC_MOTOR_ADDR, m_nMotorAddr);
    DDX_Text(pDX, IDC_SAMPLES, m_nSamples);
    DDX_Text(pDX, IDC_SAMPLE_GAP, m_nSampleGap);
    DDX_Text(pDX, IDC_MAX_TIME, m_nMaxTime);
    DDX_Text(pDX, IDC_GOTO_DEPTH, m_fGotoDepth);
    DDV_MinMaxFloat(pDX, m_fGotoDepth, 0, 13);
}

BOOL CHoistrelProgAdvPg::OnInitDialog()
{
    CHoistrelProfilingPg::OnInitDialog();
    EnablePageControls(FALSE);
    ShowFields();
    return TRUE;
}

BOOL CHoistrelProgAdvPg::StoreFields(HoistrelProfilerRecord& record, BOOL bReport)
{
    using HPR = HoistrelProfilerRecord;
    return Put(record, HPR::KestaPort, FALSE, hoistrel::Plain(m_nKestaPort, 0xFF, "Kesta Port"), bReport) &&
           Put(record, HPR::KestaAddr, FALSE, hoistrel::Plain(m_nKestaAddr, 0xFF, "Kesta Address"), bReport) &&
           Put(record, HPR::MotorAddr, FALSE, hoistrel::Plain(m_nMotorAddr, 0xFF, "Motor controller Modbus Addr"),
               bReport) &&
           Put(record, HPR::Samples, FALSE, hoistrel::Plain(m_nSamples, 0xFF, "Num samples at each position"),
               bReport) &&
           Put(record, HPR::SampleGap, FALSE,
               hoistrel::TensOfSeconds(m_nSampleGap, 0xFF, "Time between samples (sec)"), bReport) &&
           Put(record, HPR::MaxTimeAtPos, FALSE,
               hoistrel::TensOfSeconds(m_nMaxTime, 0xFF, "Max time at each position (sec)"), bReport);
}

void CHoistrelProgAdvPg::LoadFields(const HoistrelProfilerRecord& record)
{
    using HPR = HoistrelProfilerRecord;
    m_nKestaPort = record.Byte(HPR::KestaPort);
    m_nKestaAddr = record.Byte(HPR::KestaAddr);
    m_nMotorAddr = record.Byte(HPR::MotorAddr);
    m_nSamples = record.Byte(HPR::Samples);
    m_nSampleGap = record.Byte(HPR::SampleGap) * 10;
    m_nMaxTime = record.Byte(HPR::MaxTimeAtPos) * 10;
}

BOOL CHoistrelProgAdvPg::ReadEditsQuietly()
{
    return hoistrel::EditInt(*this, IDC_KESTA_PORT, m_nKestaPort) &&
           hoistrel::EditInt(*this, IDC_KESTA_ADDR, m_nKestaAddr) &&
           hoistrel::EditInt(*this, IDC_MOTOR_ADDR, m_nMotorAddr) && hoistrel::EditInt(*this, IDC_SAMPLES, m_nSamples) &&
           hoistrel::EditInt(*this, IDC_SAMPLE_GAP, m_nSampleGap) && hoistrel::EditInt(*this, IDC_MAX_TIME, m_nMaxTime);
}

void CHoistrelProgAdvPg::RunCommand(int nCmd)
{
    switch (nCmd) {
    case CmdHome:
        if (UpdateData(TRUE))
            SendMotor(Motor::Home, static_cast<BYTE>(m_nMotorAddr));
        break;
    case CmdGoto:
        if (UpdateData(TRUE))
            SendGotoDepth(m_fGotoDepth, static_cast<BYTE>(m_nMotorAddr));
        break;
    case CmdCancel:
        CancelProfiling();
        break;
    case CmdStartNow:
        StartProfilingNow();
        break;
    default:
        break;
    }
}

void CHoistrelProgAdvPg::CancelProfiling()
{
    if (AfxMessageBox("Are you sure you want to cancel current profiling run?", MB_YESNO) != IDYES)
        return;
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return;
    if (pComm->CancelProfiling(DevAddr()))
        AfxMessageBox("Successfully cancelled current profiling run.", MB_OK | MB_ICONINFORMATION);
    else
        AfxMessageBox("Fail to cancel current profiling run.", MB_OK | MB_ICONEXCLAMATION);
}

void CHoistrelProgAdvPg::StartProfilingNow()
{
    if (AfxMessageBox("Are you sure you want to immediately start a profiling run using the existing configuration in "
                      "the Pelk?",
                      MB_YESNO) != IDYES)
        return;
    ReadEditsQuietly();
    if (IsConfigChanged() &&
        AfxMessageBox("You have made changes to the profiling configuration but have not saved the changes to the "
                      "Pelk.  Do you want to continue anyway?",
                      MB_YESNO) != IDYES)
        return;
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return;
    const int nResult = pComm->StartProfiling(DevAddr());
    if (nResult == 0) {
        AfxMessageBox("Successfully started a profiling run.", MB_OK | MB_ICONINFORMATION);
    } else if (nResult < 0) {
        AfxMessageBox("Fail to start profiling for unknown reason.", MB_OK | MB_ICONEXCLAMATION);
    } else {
        CString text;
        text.Format("Fail to start a profiling run. ERROR: %s", GetPelkErrorName(nResult).GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
}
