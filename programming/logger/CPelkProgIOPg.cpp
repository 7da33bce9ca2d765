#include "programming/logger/CPelkProgIOPg.h"

#include "comm/CCommOrra.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <cstdio>

using pelkpages::Fail;

namespace {

constexpr const char* kIOReadingText = "Reading Pelk IO status.";
constexpr const char* kOutput = "Output";
constexpr const char* kNotRead = "?";
constexpr const char* kNotReadClock = "???";

// A read that fails (and was not cancelled) is tried once more after its
// diagnostic line.
template <class F>
BOOL ReadWithRetry(CCommOrra& comm, const char* retryText, F&& read)
{
    if (read())
        return TRUE;
    if (comm.IsUserCancelled())
        return FALSE;
    GetDebugObj().DiagLine(retryText);
    return read();
}

} // namespace

IMPLEMENT_DYNAMIC(CPelkProgIOPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgIOPg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgIOPg::IDC_RESET_COUNTER, OnResetCounter)
    ON_BN_CLICKED(CPelkProgIOPg::IDC_CONTINUOUS, OnContinuousCheck)
    ON_BN_CLICKED(2671, OnChangeCheck)
    ON_BN_CLICKED(2672, OnChangeCheck)
    ON_BN_CLICKED(2673, OnChangeCheck)
    ON_BN_CLICKED(2674, OnChangeCheck)
    ON_EN_CHANGE(CPelkProgIOPg::IDC_IRD_INTERVAL, OnIridiumChange)
    ON_EN_CHANGE(CPelkProgIOPg::IDC_IRD_OFFSET, OnIridiumChange)
END_MESSAGE_MAP()

CPelkProgIOPg::CPelkProgIOPg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgIOPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    for (int i = 0; i < NumLines; ++i) {
        DDX_Text(pDX, IDC_DIR0 + i, m_strDir[i]);
        DDX_Check(pDX, IDC_CHANGE0 + i, m_bChangeDio[i]);
        DDX_CBIndex(pDX, IDC_STATE0 + i, m_nDioState[i]);
    }
    DDX_Check(pDX, IDC_CONTINUOUS, m_bContinuous);
    DDX_Text(pDX, IDC_COUNT, m_strCount);
    DDX_Text(pDX, IDC_TIME, m_strTime);
    DDX_Text(pDX, IDC_PER_TIP, m_strPerTip);
    DDX_Text(pDX, IDC_TIP_UNIT, m_strTipUnit);
    DDX_Text(pDX, IDC_IRD_INTERVAL, m_strIrdInterval);
    DDX_Text(pDX, IDC_IRD_OFFSET, m_strIrdOffset);
}

BOOL CPelkProgIOPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    EnableConnectedControls(FALSE);
    UpdateData(FALSE);
    return TRUE;
}

void CPelkProgIOPg::EnableConnectedControls(BOOL bConnected)
{
    for (int nID : {IDC_CONTINUOUS, IDC_RESET_COUNTER})
        GetDlgItem(nID)->EnableWindow(bConnected);
    for (int i = 0; i < NumLines; ++i) {
        GetDlgItem(IDC_STATE0 + i)->EnableWindow(bConnected);
        GetDlgItem(IDC_CHANGE0 + i)->EnableWindow(bConnected);
    }
}

// Only an output line can be changed, and its state only while its
// "Change" box is ticked.
void CPelkProgIOPg::UpdateLineControls()
{
    UpdateData(TRUE);
    BOOL bAnyChange = FALSE;
    for (int i = 0; i < NumLines; ++i) {
        const BOOL bOutput = m_strDir[i] == kOutput;
        if (!bOutput)
            m_bChangeDio[i] = 0;
        GetDlgItem(IDC_CHANGE0 + i)->EnableWindow(bOutput && IsConnected());
        GetDlgItem(IDC_STATE0 + i)->EnableWindow(bOutput && m_bChangeDio[i] && IsConnected());
        bAnyChange = bAnyChange || m_bChangeDio[i];
    }
    UpdateData(FALSE);
    SetModified(IsConnected() && bAnyChange);
}

void CPelkProgIOPg::OnChangeCheck()
{
    UpdateLineControls();
}

void CPelkProgIOPg::OnContinuousCheck()
{
    UpdateData(TRUE);
}

void CPelkProgIOPg::OnIridiumChange()
{
    SetModified(TRUE);
}

int CPelkProgIOPg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}

BOOL CPelkProgIOPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    EnableConnectedControls(IsConnected());
    if (IsConnected() && !m_bContinuous && m_bRefresh) {
        {
            CPelkReadFrame frame(*this, "Pelk Setup", kIOReadingText, TRUE);
            ReadPage();
        }
        m_bRefresh = 0;
    }
    UpdateData(FALSE);
    UpdateLineControls();
    return bResult;
}

BOOL CPelkProgIOPg::OnKillActive()
{
    m_bContinuous = 0;
    return CPelkBasePg::OnKillActive();
}

void CPelkProgIOPg::ReadPage()
{
    UpdateData(TRUE);
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return;
    CCommOrra& comm = *pComm;
    const int nAddr = DevAddr();
    for (int i = 0; i < NumLines; ++i) {
        m_strDir[i] = kNotRead;
        m_nDioState[i] = -1;
    }
    m_strCount = m_strTipUnit = m_strPerTip = kNotRead;

    BYTE directions = 0;
    if (ReadWithRetry(comm, "Retry reading IO direction...", [&] { return comm.RdDIODirection(15, directions, nAddr); }))
        for (int i = 0; i < NumLines; ++i)
            m_strDir[i] = (directions & (1 << i)) ? kOutput : "Input";
    BYTE states = 0;
    if (!comm.IsUserCancelled() &&
        ReadWithRetry(comm, "Retry reading IO pin...", [&] { return comm.RdDIOPins(15, states, nAddr); }))
        for (int i = 0; i < NumLines; ++i)
            m_nDioState[i] = (states >> i) & 1;
    WORD nCount = 0;
    BYTE perTip = 0;
    BYTE unit = 0;
    if (!comm.IsUserCancelled() && ReadWithRetry(comm, "Retry reading rain counter...", [&] {
            return comm.RdPulseCounter(nCount, perTip, unit, nAddr);
        }))
        m_strCount.Format("%d", static_cast<int>(nCount));
    double fVolume = 0;
    int nUnit = 0;
    if (!comm.IsUserCancelled() && comm.RdRainPerTip(fVolume, nUnit, nAddr)) {
        m_strTipUnit = nUnit != 0 ? "in" : "mm";
        m_strPerTip.Format("%1.3f", fVolume);
    }
    CTime time;
    if (ReadWithRetry(comm, "Retry reading Pelk RTC...", [&] { return comm.ReadClock(time, nAddr); }))
        m_strTime = time.Format(GetAppProfile().m_strTimeFormat);
    else
        m_strTime = kNotReadClock;
    int nValue = 0;
    if (!comm.IsUserCancelled() && ReadWithRetry(comm, "Retry reading Iridium transmit interval...", [&] {
            return comm.RdIridiumTxInterval(nValue, nAddr);
        })) {
        m_nIrdInterval = static_cast<WORD>(nValue);
        m_strIrdInterval.Format("%u", static_cast<unsigned>(m_nIrdInterval));
    } else {
        m_strIrdInterval = kNotReadClock;
    }
    if (!comm.IsUserCancelled() && ReadWithRetry(comm, "Retry reading Iridium transmit offset...", [&] {
            return comm.RdIridiumTxOffset(nValue, nAddr);
        })) {
        m_nIrdOffset = static_cast<WORD>(nValue);
        m_strIrdOffset.Format("%u", static_cast<unsigned>(m_nIrdOffset));
    } else {
        m_strIrdOffset = kNotReadClock;
    }
    UpdateData(FALSE);
    UpdateLineControls();
}

BOOL CPelkProgIOPg::WriteOutputs(CCommOrra& comm, int nAddr)
{
    BYTE mask = 0;
    BYTE value = 0;
    for (int i = 0; i < NumLines; ++i) {
        if (!m_bChangeDio[i])
            continue;
        if (m_nDioState[i] == 0 || m_nDioState[i] == 1) {
            mask |= static_cast<BYTE>(1 << i);
            if (m_nDioState[i] == 1)
                value |= static_cast<BYTE>(1 << i);
        }
        m_bChangeDio[i] = 0;
    }
    if (mask == 0)
        return TRUE;
    if (pelkpages::Twice([&] { return comm.SetDIOOutput(mask, value, nAddr); }))
        return TRUE;
    return Fail("Fail to change DIO output.");
}

// The value is remembered once the logger took it, so a value that could
// not be written is sent again by the next write.
BOOL CPelkProgIOPg::WriteIridium(CCommOrra& comm, int nAddr, const CString& text, WORD& nLast, BOOL bInterval)
{
    int nValue = 0;
    char extra = 0;
    if (std::sscanf(text.GetString(), "%d %c", &nValue, &extra) != 1)
        return Fail(bInterval ? "Invalid Iridium transmit interval." : "Invalid Iridium transmit offset.");
    const WORD nWord = static_cast<WORD>(nValue & 0xFFFF);
    if (nWord == nLast)
        return TRUE;
    const BOOL bSent = bInterval ? comm.SetIridiumTxInterval(nWord, nAddr) : comm.SetIridiumTxOffset(nWord, nAddr);
    if (!bSent)
        return Fail(bInterval ? "Fail to write Iridium transmit interval." : "Fail to write Iridium transmit offset.");
    nLast = nWord;
    return TRUE;
}

BOOL CPelkProgIOPg::WritePage()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    const int nAddr = DevAddr();
    BOOL bAll = WriteOutputs(*pComm, nAddr);
    bAll = WriteIridium(*pComm, nAddr, m_strIrdInterval, m_nIrdInterval, TRUE) && bAll;
    bAll = WriteIridium(*pComm, nAddr, m_strIrdOffset, m_nIrdOffset, FALSE) && bAll;
    return bAll;
}

BOOL CPelkProgIOPg::OnApply()
{
    m_bWriteRequest = TRUE;
    return CPelkBasePg::OnApply();
}

void CPelkProgIOPg::OnSheetTimer()
{
    if (GetSafeHwnd() == nullptr)
        return;
    UpdateData(TRUE);
    if (m_bWriteRequest) {
        m_bWriteRequest = FALSE;
        WritePage();
        UpdateData(FALSE);
        ReadPage();
    }
    if (m_bContinuous)
        ReadPage();
}

void CPelkProgIOPg::FlushPendingWrite()
{
    if (!m_bWriteRequest || GetSafeHwnd() == nullptr)
        return;
    m_bWriteRequest = FALSE;
    UpdateData(TRUE);
    WritePage();
}

void CPelkProgIOPg::OnResetCounter()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return;
    const int nAddr = DevAddr();
    double fTotal = 0;
    int nUnit = 0;
    if (!pComm->ResetRainCounter(fTotal, nUnit, nAddr)) {
        GetDebugObj().DiagLine("Retry reseting rain counter...");
        if (!pComm->ResetRainCounter(fTotal, nUnit, nAddr))
            Fail("Fail to reset rain counter.");
    }
    ReadPage();
}
