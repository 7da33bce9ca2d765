#include "programming/logger/CPelkProgPwrPg.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/afx/CTime.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"

#include <algorithm>
#include <cmath>

using pelkpages::Fail;
using pelkpages::Twice;

namespace {

constexpr const char* kPwrReadingText = "Reading Pelk power schedule.";
constexpr const char* kDurationRange = "Duration must be between 0 to 1439 minutes.";
constexpr const char* kIntervalRange = "Interval must be between 0 to 1439 minutes.";
constexpr const char* kScheduleFailed = "Fail to program the Pelk power schedule.";
constexpr int kMaxMinutes = 1439;
constexpr float kMinThreshold = 6.0f;
constexpr float kMaxThreshold = 15.0f;

constexpr int kScheduleControls[] = {1552, 1550, 1551, 1495, 1388, 1405, 1496, 1497, 1392, 1499, 1498,
                                     CPelkProgPwrPg::IDC_MODE_CONTINUOUS, CPelkProgPwrPg::IDC_MODE_FIX,
                                     CPelkProgPwrPg::IDC_MODE_PERIODIC};
constexpr int kHiddenControls[] = {CPelkProgPwrPg::IDC_CONTINUOUS_POWER, 1594, 1354, CPelkProgPwrPg::IDC_APPLY_CHANGE,
                                   CPelkProgPwrPg::IDC_CONTINUOUS};



} // namespace

IMPLEMENT_DYNAMIC(CPelkProgPwrPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgPwrPg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgPwrPg::IDC_MODE_CONTINUOUS, OnModeClick)
    ON_BN_CLICKED(CPelkProgPwrPg::IDC_MODE_FIX, OnModeClick)
    ON_BN_CLICKED(CPelkProgPwrPg::IDC_MODE_PERIODIC, OnModeClick)
    ON_EN_CHANGE(CPelkProgPwrPg::IDC_HIGH_BATT, OnValueChange)
    ON_EN_CHANGE(CPelkProgPwrPg::IDC_LOW_BATT, OnValueChange)
    ON_EN_CHANGE(CPelkProgPwrPg::IDC_PER_DURATION, OnValueChange)
    ON_EN_CHANGE(CPelkProgPwrPg::IDC_PER_INTERVAL, OnValueChange)
    ON_EN_CHANGE(1497, OnValueChange)
    ON_EN_CHANGE(1392, OnValueChange)
    ON_EN_CHANGE(1499, OnValueChange)
    ON_EN_CHANGE(1498, OnValueChange)
    ON_EN_CHANGE(CPelkProgPwrPg::IDC_SCHED_OFFSET, OnValueChange)
    ON_BN_CLICKED(CPelkProgPwrPg::IDC_CONTINUOUS, OnContinuousCheck)
    ON_BN_CLICKED(CPelkProgPwrPg::IDC_APPLY_CHANGE, OnApplyChange)
END_MESSAGE_MAP()

CPelkProgPwrPg::CPelkProgPwrPg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgPwrPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i) {
        DDX_Control(pDX, kPickerIds[i], m_pickers[i]);
        DDX_Text(pDX, kDurationIds[i], m_nDuration[i]);
    }
    DDX_Check(pDX, IDC_CONTINUOUS_POWER, m_bContinuousPower);
    DDX_Check(pDX, IDC_CONTINUOUS, m_bContinuous);
    DDX_Text(pDX, IDC_PER_DURATION, m_nPerDuration);
    DDX_Text(pDX, IDC_PER_INTERVAL, m_nPerInterval);
    DDX_Radio(pDX, IDC_MODE_CONTINUOUS, m_nMode);
    DDX_Text(pDX, IDC_LOW_BATT, m_fLowBatt);
    DDX_Text(pDX, IDC_HIGH_BATT, m_fHighBatt);
    DDX_Text(pDX, IDC_SCHED_OFFSET, m_nSchedOffset);
}

BOOL CPelkProgPwrPg::OnInitDialog()
{
    m_bLoading = TRUE;
    CPelkBasePg::OnInitDialog();
    ScheduleToMembers();
    EnableConnectedControls(FALSE);
    UpdateData(FALSE);
    m_bLoading = FALSE;
    return TRUE;
}

void CPelkProgPwrPg::EnableConnectedControls(BOOL bConnected)
{
    for (int nID : kScheduleControls)
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(bConnected);
    for (int nID : kHiddenControls)
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(bConnected);
}

void CPelkProgPwrPg::UpdateModeControls()
{
    m_bLoading = TRUE;
    UpdateData(TRUE);
    const BOOL bFix = m_nMode == 1;
    const BOOL bPeriodic = m_nMode == 2;
    for (int i = 0; i < 4; ++i) {
        GetDlgItem(kPickerIds[i])->EnableWindow(bFix);
        GetDlgItem(kDurationIds[i])->EnableWindow(bFix);
    }
    GetDlgItem(IDC_PER_INTERVAL)->EnableWindow(bPeriodic);
    GetDlgItem(IDC_PER_DURATION)->EnableWindow(bPeriodic);
    UpdateData(FALSE);
    m_bLoading = FALSE;
}

void CPelkProgPwrPg::SetPicker(int nWindow, int nStartSec)
{
    if (m_pickers[nWindow].GetSafeHwnd() == nullptr)
        return;
    if (nStartSec < 0) {
        m_pickers[nWindow].SetTime(nullptr);
        return;
    }
    const CTime now = CTime::GetCurrentTime();
    const CTime time(now.GetYear(), now.GetMonth(), now.GetDay(), nStartSec / 3600, nStartSec % 3600 / 60,
                     nStartSec % 60);
    m_pickers[nWindow].SetTime(&time);
}

int CPelkProgPwrPg::PickerSeconds(int nWindow)
{
    CTime time;
    if (m_pickers[nWindow].GetSafeHwnd() == nullptr || m_pickers[nWindow].GetTime(time) != GDT_VALID)
        return -1;
    return time.GetHour() * 3600 + time.GetMinute() * 60 + time.GetSecond();
}

void CPelkProgPwrPg::ScheduleToMembers()
{
    if (m_bSchedReadFailed) {
        std::fill(std::begin(m_nDuration), std::end(m_nDuration), 0);
        m_nPerDuration = m_nPerInterval = 0;
        return;
    }
    m_nMode = m_sch.nMode;
    if (m_nMode == 2) {
        m_nPerDuration = m_sch.nDuration[0] / 60;
        m_nPerInterval = m_sch.nStart[0] / 60;
        return;
    }
    for (int i = 0; i < 4; ++i) {
        m_nDuration[i] = m_sch.nDuration[i] / 60;
        SetPicker(i, m_sch.nStart[i]);
    }
}

BOOL CPelkProgPwrPg::BuildSchedule(int nMode, const int* pDurationMin, const int* pStartSec, int nPerDurationMin,
                                   int nPerIntervalMin, CCellPowerWindows& sch)
{
    sch = CCellPowerWindows();
    sch.nMode = nMode;
    if (nMode == 2) {
        if (nPerDurationMin < 0 || nPerDurationMin > kMaxMinutes)
            return Fail(kDurationRange);
        if (nPerIntervalMin < 0 || nPerIntervalMin > kMaxMinutes)
            return Fail(kIntervalRange);
        sch.nDuration[0] = nPerDurationMin * 60;
        sch.nStart[0] = nPerIntervalMin * 60;
        return TRUE;
    }
    for (int i = 0; i < 4; ++i) {
        if (nMode == 0) {
            sch.nStart[i] = NoStart;
            sch.nDuration[i] = 0;
            continue;
        }
        if (pDurationMin[i] < 0 || pDurationMin[i] > kMaxMinutes)
            return Fail(kDurationRange);
        sch.nDuration[i] = pDurationMin[i] * 60;
        sch.nStart[i] = pStartSec[i] < 0 ? NoStart : pStartSec[i];
    }
    // Earliest first, so that the empty windows go last.
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) {
            if (sch.nStart[j] < sch.nStart[i]) {
                std::swap(sch.nStart[i], sch.nStart[j]);
                std::swap(sch.nDuration[i], sch.nDuration[j]);
            }
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (sch.nStart[i] == NoStart) {
            sch.nStart[i] = CCellPowerWindows::Unused;
            sch.nDuration[i] = 0;
        }
    }
    return TRUE;
}

BOOL CPelkProgPwrPg::ThresholdsValid(float fLow, float fHigh)
{
    if (fLow == 0.0f && fHigh == 0.0f)
        return TRUE;
    if (fLow < kMinThreshold || fLow > kMaxThreshold || fHigh < kMinThreshold || fHigh > kMaxThreshold)
        return Fail("The threshold voltage must be between 6 to 15V.");
    if (fLow >= fHigh)
        return Fail("Low battery threshold must be less than high battery threshold.");
    return TRUE;
}

void CPelkProgPwrPg::OnModeClick()
{
    if (IsConnected())
        SetModified(TRUE);
    m_bDirty = TRUE;
    UpdateModeControls();
}

void CPelkProgPwrPg::OnValueChange()
{
    if (m_bLoading)
        return;
    SetModified(TRUE);
    m_bDirty = TRUE;
}

void CPelkProgPwrPg::OnContinuousCheck()
{
    UpdateData(TRUE);
}

void CPelkProgPwrPg::OnApplyChange()
{
    UpdateData(TRUE);
    m_nTestCmd = 1;
}

int CPelkProgPwrPg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}

BOOL CPelkProgPwrPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    EnableConnectedControls(IsConnected());
    if (IsConnected() && !m_bContinuous && m_bRefresh) {
        {
            CPelkReadFrame frame(*this, "Pelk Setup", kPwrReadingText, TRUE);
            ReadPage();
        }
        m_bRefresh = 0;
    }
    m_bLoading = TRUE;
    UpdateData(FALSE);
    m_bLoading = FALSE;
    UpdateModeControls();
    return bResult;
}

BOOL CPelkProgPwrPg::OnKillActive()
{
    m_bContinuous = 0;
    return CPelkBasePg::OnKillActive();
}

void CPelkProgPwrPg::ReadPage()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return;
    m_bLoading = TRUE;
    UpdateData(TRUE);
    const int nAddr = DevAddr();
    CCellPowerWindows sch;
    BOOL bRead = pComm->RdCommDevPower(sch, nAddr);
    if (!bRead) {
        GetDebugObj().DiagLine("Retry reading power schedule...");
        bRead = pComm->RdCommDevPower(sch, nAddr);
    }
    m_bSchedReadFailed = !bRead;
    if (bRead)
        m_sch = sch;
    ScheduleToMembers();

    double fLow = -1;
    double fHigh = -1;
    BOOL bBatt = pComm->RdBatteryThresholds(fLow, fHigh, nAddr);
    if (!bBatt) {
        GetDebugObj().DiagLine("Retry reading battery threhold...");
        bBatt = pComm->RdBatteryThresholds(fLow, fHigh, nAddr);
    }
    m_bBattReadFailed = !bBatt;
    m_fLowBatt = bBatt ? static_cast<float>(fLow) : -1.0f;
    m_fHighBatt = bBatt ? static_cast<float>(fHigh) : -1.0f;

    BYTE offset = 0;
    if (pComm->RdSchedOffset(offset, nAddr))
        m_nSchedOffset = offset;
    else
        GetDebugObj().DiagLine("Fail reading schedule offset.");
    UpdateData(FALSE);
    m_bLoading = FALSE;
}

BOOL CPelkProgPwrPg::WriteSchedule(CCommOrra& comm, int nAddr)
{
    int starts[4];
    for (int i = 0; i < 4; ++i)
        starts[i] = PickerSeconds(i);
    CCellPowerWindows sch;
    BOOL bSent = FALSE;
    if (BuildSchedule(m_nMode, m_nDuration, starts, m_nPerDuration, m_nPerInterval, sch)) {
        bSent = Twice([&] { return comm.SetCommDevPower(sch, nAddr); });
        if (bSent)
            m_sch = sch;
        else
            AfxMessageBox(kScheduleFailed, MB_OK | MB_ICONEXCLAMATION);
    }
    m_bSchedReadFailed = FALSE;
    ScheduleToMembers();
    return bSent;
}

BOOL CPelkProgPwrPg::WriteThresholds(CCommOrra& comm, int nAddr)
{
    if (m_fLowBatt < 0 || m_fHighBatt < 0) {
        GetDebugObj().DiagLine("Skip updating voltage threshold.");
        return TRUE;
    }
    if (!ThresholdsValid(m_fLowBatt, m_fHighBatt))
        return FALSE;
    // The edits hold floats: 11.2 is 11.1999998, which the command's tenths,
    // cut off, would make 11.1 V. The tenth typed is the tenth sent.
    const double fLow = std::round(m_fLowBatt * 10.0) / 10.0;
    const double fHigh = std::round(m_fHighBatt * 10.0) / 10.0;
    if (!Twice([&] { return comm.WrBatteryThresholds(fLow, fHigh, nAddr); }))
        return Fail("Fail programmed battery threshold.");
    return TRUE;
}

BOOL CPelkProgPwrPg::WritePage()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    const int nAddr = DevAddr();
    const BOOL bSchedule = WriteSchedule(*pComm, nAddr);
    BOOL bOffset = m_nSchedOffset >= 0 && m_nSchedOffset <= 255;
    if (bOffset)
        bOffset = Twice([&] { return pComm->WrSchedOffset(static_cast<BYTE>(m_nSchedOffset), nAddr); });
    if (!bOffset)
        AfxMessageBox(kScheduleFailed, MB_OK | MB_ICONEXCLAMATION);
    const BOOL bThresholds = WriteThresholds(*pComm, nAddr);
    m_bLoading = TRUE;
    UpdateData(FALSE);
    m_bLoading = FALSE;
    if (!(bSchedule && bOffset && bThresholds))
        return FALSE;
    AfxMessageBox("Successfully updating the Pelk power settings.", MB_OK | MB_ICONINFORMATION);
    return TRUE;
}

BOOL CPelkProgPwrPg::OnApply()
{
    if (IsConnected() && m_bDirty) {
        m_bLoading = TRUE;
        const BOOL bTaken = UpdateData(TRUE);
        m_bLoading = FALSE;
        // What was not written stays changed for the next Apply.
        if (bTaken && WritePage()) {
            SetModified(FALSE);
            m_bDirty = FALSE;
        }
    }
    return CPelkBasePg::OnApply();
}

void CPelkProgPwrPg::OnSheetTimer()
{
    if (m_nTestCmd == 1) {
        UpdateData(TRUE);
        WritePage();
    }
    m_nTestCmd = 0;
    if (m_bContinuous)
        ReadPage();
}
