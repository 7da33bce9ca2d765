#include "programming/logger/CPelkProgMemPg.h"

#include "comm/CCommOrra.h"
#include "comm/CProgressDisplay.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "core/ui/ValidateSampLogIntervals.h"
#include "drivers/korvane/loggers/CKorvaneConfig.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkIntervalText.h"
#include "programming/logger/PelkPageHelpers.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"
#include "widgets/CUploadFlsDlg.h"

#include <cstdint>
#include <iterator>
#include <vector>

using pelkpages::Cancelled;
using pelkpages::Fail;
using pelkpages::Info;
using pelkpages::Twice;

namespace {

struct CodeEntry {
    const char* text;
    int code;
};
constexpr CodeEntry kMemModes[] = {{"Rollover", 0}, {"Stop", 1}};
constexpr CodeEntry kLogModes[] = {{"Time-base", 0},  {"Rain event", 1}, {"Host string", 2},   {"P0 string", 3},
                                   {"P1 string", 4},  {"P2 string", 5},  {"P3 string", 6},     {"P4 string", 7},
                                   {"P5 string", 8},  {"RDI Workhorse", 9}, {"Profiler", 10}};
constexpr const char* kFlashSizes[] = {"64 KB", "128 KB", "256 KB", "512 KB", "1 MB", "2 MB", "4 MB", "7 MB"};

struct CheckField {
    int nCheck;
    int nField;
};
constexpr CheckField kCheckFields[] = {
    {CPelkProgMemPg::IDC_LOG_INTV_CHECK, CPelkProgMemPg::IDC_LOG_INTV},
    {CPelkProgMemPg::IDC_SAMP_INTV_CHECK, CPelkProgMemPg::IDC_SAMP_INTV},
    {CPelkProgMemPg::IDC_INTV_OFFSET_CHECK, CPelkProgMemPg::IDC_INTV_OFFSET},
    {CPelkProgMemPg::IDC_MAINT_CHECK, CPelkProgMemPg::IDC_MAINT},
    {CPelkProgMemPg::IDC_MEM_MODE_CHECK, CPelkProgMemPg::IDC_MEM_MODE},
    {CPelkProgMemPg::IDC_LOG_MODE_CHECK, CPelkProgMemPg::IDC_LOG_MODE},
    {CPelkProgMemPg::IDC_LOG_MODE_CHECK, CPelkProgMemPg::IDC_TRIGGER},
    {CPelkProgMemPg::IDC_FLOW_LEVEL_CHECK, CPelkProgMemPg::IDC_FLOW_LEVEL},
};
constexpr int kLoggerControls[] = {CPelkProgMemPg::IDC_ERASE,           CPelkProgMemPg::IDC_SAMP_INTV_CHECK,
                                   CPelkProgMemPg::IDC_LOG_INTV_CHECK,  CPelkProgMemPg::IDC_INTV_OFFSET_CHECK,
                                   CPelkProgMemPg::IDC_MAINT_CHECK,     CPelkProgMemPg::IDC_MEM_MODE_CHECK,
                                   CPelkProgMemPg::IDC_LOG_MODE_CHECK,  CPelkProgMemPg::IDC_FLOW_LEVEL_CHECK,
                                   CPelkProgMemPg::IDC_RESET_FLOW,      CPelkProgMemPg::IDC_UPLOAD_FLASH};

constexpr WORD kFirstMaintHardware = 600;
constexpr WORD kFirstMaintFirmware = 607;
constexpr int kFlashStatusValid = 3;
constexpr int kTestBatch = 10;
constexpr int kTestTries = 3;
constexpr DWORD kRetryPauseMs = 997;
// The pages the upload offers when the flash information cannot be read.
constexpr int kUnknownPageCount = 9999;
constexpr int kUnknownPageSize = 999;
constexpr int kMaxListedBadPages = 10;

bool IsStringMode(int nCode)
{
    return nCode >= 2 && nCode <= 8;
}

} // namespace

IMPLEMENT_DYNAMIC(CPelkProgMemPg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgMemPg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_LOG_INTV_CHECK, OnCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_SAMP_INTV_CHECK, OnCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_INTV_OFFSET_CHECK, OnCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_MAINT_CHECK, OnMaintSwitchCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_MEM_MODE_CHECK, OnCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_LOG_MODE_CHECK, OnCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_FLOW_LEVEL_CHECK, OnCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_ERASE, OnCheck)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_RESET_FLOW, OnCheck)
    ON_CBN_SELCHANGE(CPelkProgMemPg::IDC_LOG_MODE, OnLogModeChange)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_UPLOAD_FLASH, OnUploadFlash)
    ON_BN_CLICKED(CPelkProgMemPg::IDC_TEST_FLASH, OnTestFlash)
END_MESSAGE_MAP()

CPelkProgMemPg::CPelkProgMemPg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgMemPg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_ERASE, m_bEraseMem);
    DDX_Check(pDX, IDC_MAINT_CHECK, m_bMaintSwitch);
    DDX_CBIndex(pDX, IDC_MAINT, m_nMaintSwitch);
    DDX_Check(pDX, IDC_MEM_MODE_CHECK, m_bLogMemMode);
    DDX_Check(pDX, IDC_LOG_MODE_CHECK, m_bLogMode);
    DDX_Text(pDX, IDC_FLASH_SIZE, m_strFlashSize);
    DDX_Text(pDX, IDC_USAGE, m_strUsage);
    DDX_Text(pDX, IDC_PAGE_COUNT, m_strPageCount);
    DDX_Text(pDX, IDC_PAGE_SIZE, m_strPageSize);
    DDX_Text(pDX, IDC_ROLLED_OVER, m_strRolledOver);
    DDX_Text(pDX, IDC_REMAINING, m_strRemaining);
    DDX_Check(pDX, IDC_INTV_OFFSET_CHECK, m_bIntvOffset);
    DDX_Check(pDX, IDC_SAMP_INTV_CHECK, m_bSampIntv);
    DDX_Check(pDX, IDC_LOG_INTV_CHECK, m_bLogIntv);
    DDX_Text(pDX, IDC_INTV_OFFSET, m_nIntvOffset);
    DDX_Text(pDX, IDC_RECORD_SIZE, m_strRecordSize);
    DDX_Text(pDX, IDC_TRIGGER, m_strTrigger);
    DDX_Text(pDX, IDC_FLOW_LEVEL, m_fFlowResetLevel);
    DDX_Check(pDX, IDC_FLOW_LEVEL_CHECK, m_bFlowResetLevel);
    DDX_Check(pDX, IDC_RESET_FLOW, m_bResetFlow);
    DDX_Text(pDX, IDC_LOG_INTV, m_strLogIntv);
    DDX_Text(pDX, IDC_SAMP_INTV, m_strSampIntv);
}

BOOL CPelkProgMemPg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    FillCombos();
    FollowChecks();
    EnableLoggerControls(FALSE);
    UpdateData(FALSE);
    OnLogModeChange();
    return FALSE;
}

void CPelkProgMemPg::FillCombos()
{
    auto* pMem = static_cast<CComboBox*>(GetDlgItem(IDC_MEM_MODE));
    pMem->ResetContent();
    for (const CodeEntry& entry : kMemModes)
        pMem->SetItemData(pMem->AddString(entry.text), static_cast<DWORD_PTR>(entry.code));
    auto* pLog = static_cast<CComboBox*>(GetDlgItem(IDC_LOG_MODE));
    pLog->ResetContent();
    for (const CodeEntry& entry : kLogModes)
        pLog->SetItemData(pLog->AddString(entry.text), static_cast<DWORD_PTR>(entry.code));
}

void CPelkProgMemPg::FollowChecks()
{
    for (const CheckField& field : kCheckFields)
        GetDlgItem(field.nField)->EnableWindow(IsDlgButtonChecked(field.nCheck) == BST_CHECKED);
}

void CPelkProgMemPg::EnableLoggerControls(BOOL bEnable)
{
    for (int nID : kLoggerControls)
        GetDlgItem(nID)->EnableWindow(bEnable);
}

void CPelkProgMemPg::UpdateModified()
{
    SetModified(IsConnected() && (m_bSampIntv || m_bLogIntv || m_bIntvOffset || m_bLogMode || m_bLogMemMode ||
                                  m_bEraseMem || m_bMaintSwitch || m_bFlowResetLevel || m_bResetFlow));
}

void CPelkProgMemPg::OnCheck()
{
    UpdateData(TRUE);
    FollowChecks();
    UpdateModified();
    UpdateData(FALSE);
}

void CPelkProgMemPg::OnMaintSwitchCheck()
{
    UpdateData(TRUE);
    CKorvaneConfig* pConfig = Config();
    if (m_bMaintSwitch && pConfig != nullptr && pConfig->IsConfigValid()) {
        if (pConfig->m_wFirmware < kFirstMaintHardware) {
            Fail("This Pelk hardware revision does not support maintenance switch.");
            m_bMaintSwitch = 0;
        }
        if (pConfig->m_wFirmware < kFirstMaintFirmware) {
            Fail("This Pelk firmware does not support maintenance switch.");
            m_bMaintSwitch = 0;
        }
        UpdateData(FALSE);
    }
    OnCheck();
}

BOOL CPelkProgMemPg::SelectedCode(int nID, int& nCode) const
{
    const auto* pCombo = static_cast<const CComboBox*>(GetDlgItem(nID));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0)
        return FALSE;
    nCode = static_cast<int>(pCombo->GetItemData(nItem));
    return TRUE;
}

void CPelkProgMemPg::SelectCode(int nID, int nCode)
{
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(nID));
    pCombo->SetCurSel(-1);
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (static_cast<int>(pCombo->GetItemData(i)) == nCode)
            pCombo->SetCurSel(i);
}

void CPelkProgMemPg::OnLogModeChange()
{
    UpdateData(TRUE);
    int nCode = 0;
    if (!SelectedCode(IDC_LOG_MODE, nCode))
        return;
    const int nShow = IsStringMode(nCode) ? SW_SHOW : SW_HIDE;
    GetDlgItem(IDC_TRIGGER_LABEL)->ShowWindow(nShow);
    GetDlgItem(IDC_TRIGGER)->ShowWindow(nShow);
}

CKorvaneConfig* CPelkProgMemPg::Config()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? dynamic_cast<CKorvaneConfig*>(pSrc->GetDevConfig()) : nullptr;
}

int CPelkProgMemPg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}

BOOL CPelkProgMemPg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    EnableLoggerControls(IsConnected());
    if (IsConnected() && m_bRefresh) {
        ReadWithProgress();
        m_bRefresh = 0;
    }
    return bResult;
}

void CPelkProgMemPg::OnSheetTimer()
{
    m_bBusy = 1;
    m_bBusy = 0;
}

void CPelkProgMemPg::ReadWithProgress()
{
    if (!IsConnected())
        return;
    auto* pBox = new CMsgDlg(this);
    CMsgDlgProgressBox* pProgress = nullptr;
    if (pBox->CreateDlg()) {
        pProgress = new CMsgDlgProgressBox(pBox);
        pProgress->SetMsg(0, "Pelk Log");
        pProgress->SetMsg(2, "Reading Pelk logging configuration.");
        pProgress->SetMsg(1, "Please wait.");
        pProgress->ShowProgressWindow(TRUE);
    } else {
        delete pBox;
    }
    CWnd* pSheet = SheetWindow();
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    ReadLoggingConfig(pProgress);
    if (pSheet != nullptr)
        pSheet->EnableWindow(TRUE);
    delete pProgress;
}

BOOL CPelkProgMemPg::ReadLoggingConfig(CProgressDisplay* pBox)
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return FALSE;
    if (pBox != nullptr)
        pBox->ResetCancel();
    CPelkParmSrc* pSrc = GetParmSrc();
    if (!IsConnected() || pSrc == nullptr)
        return Fail("Not connected.");
    CCommOrra& comm = *pComm;
    const int nAddr = DevAddr();
    CKorvaneConfig* pConfig = Config();
    if (pConfig == nullptr)
        return FALSE;
    if (pConfig->m_wFirmware == 0 && !pSrc->PollDevIDEx(nullptr, pBox))
        return Fail("Fail to read device ID.");
    if (Cancelled(pBox))
        return FALSE;

    if (pConfig->m_wFirmware >= kFirstMaintFirmware) {
        BYTE enable = 0;
        BYTE line = 0;
        if (!comm.RdMaintSwitch(enable, line, nAddr))
            m_nMaintSwitch = -1;
        else
            m_nMaintSwitch = (enable & 1) ? line + 1 : 0;
        UpdateData(FALSE);
        if (Cancelled(pBox))
            return FALSE;
    }

    if (!comm.RdSampLogIntv(m_nSampIntvSec, m_nLogIntvSec, nAddr)) {
        if (pSrc->rdDevIntervals(pBox)) {
            m_nLogIntvSec = pConfig->GetLogInterval();
            m_nSampIntvSec = static_cast<long>(pConfig->GetSampleInterval());
        } else {
            m_nSampIntvSec = m_nLogIntvSec = -1;
        }
    }
    m_strSampIntv = pelkinterval::FormatText(m_nSampIntvSec);
    m_strLogIntv = pelkinterval::FormatText(m_nLogIntvSec);
    GetDebugObj().DiagPrintf("SampIntvSec=%ld; LogIntvSec=%ld", m_nSampIntvSec, m_nLogIntvSec);
    UpdateData(FALSE);
    if (Cancelled(pBox))
        return FALSE;

    int nOffset = 0;
    m_nIntvOffset = comm.RdIntervalOffset(nOffset, nAddr) ? nOffset : -1;
    UpdateData(FALSE);
    if (Cancelled(pBox))
        return FALSE;

    int nMemMode = 0;
    int nRolledOver = 0;
    if (comm.RdLogMemMode(nMemMode, nRolledOver, nAddr)) {
        SelectCode(IDC_MEM_MODE, nMemMode);
        m_strRolledOver = nRolledOver ? "Yes" : "No";
    }
    GetDebugObj().DiagPrintf("Rolled-over: %d", nRolledOver);
    UpdateData(FALSE);
    if (Cancelled(pBox))
        return FALSE;

    int nLogMode = 0;
    if (comm.RdLogMode(nLogMode, m_strTrigger, nAddr))
        SelectCode(IDC_LOG_MODE, nLogMode);
    UpdateData(FALSE);
    OnLogModeChange();
    if (Cancelled(pBox))
        return FALSE;

    float fLevel = 0;
    if (comm.RdTotalFlow(fLevel, nAddr))
        m_fFlowResetLevel = fLevel;
    UpdateData(FALSE);
    if (Cancelled(pBox))
        return FALSE;

    ReadFlash(comm, nAddr);
    UpdateData(FALSE);
    return !Cancelled(pBox);
}

CPelkProgMemPg::FlashTexts CPelkProgMemPg::FormatFlash(const BYTE* pInfo9, int nUsedPages, const BYTE* pStatus16,
                                                       int nLogMode, long nLogIntvSec)
{
    FlashTexts texts;
    const int nSizeCode = pInfo9[0];
    const int nPageSize = GetLE16(pInfo9 + 1);
    const int nPageCount = GetLE16(pInfo9 + 3);
    if (nSizeCode >= static_cast<int>(std::size(kFlashSizes))) {
        texts.size = texts.pageSize = texts.pageCount = "?";
    } else {
        texts.size = kFlashSizes[nSizeCode];
        texts.pageSize.Format("%d bytes", nPageSize);
        texts.pageCount.Format("%d", nPageCount);
    }
    if (pStatus16[0] != kFlashStatusValid) {
        texts.usage = texts.remaining = "?";
        return texts;
    }
    const int nRecordSize = pStatus16[1];
    // A logger that reports no pages gives no usage to divide by.
    if (nPageCount == 0) {
        texts.usage = "-";
        texts.remaining = "?";
    } else {
        texts.usage.Format("%d %%", static_cast<int>(static_cast<int64_t>(nUsedPages) * 100 / nPageCount));
    }
    if (nRecordSize == 0) {
        texts.remaining = texts.recordSize = "-";
        return texts;
    }
    texts.recordSize.Format("%d bytes", nRecordSize);
    if (nPageCount == 0)
        return texts;
    // 64 bits: a large flash at a long interval passes 2^31 seconds.
    const int64_t nRecords = static_cast<int64_t>(nPageCount - nUsedPages) * (nPageSize / nRecordSize);
    if (nLogMode > 0) {
        texts.remaining.Format("%lld events", static_cast<long long>(nRecords));
    } else if (nLogIntvSec <= 0) {
        texts.remaining.Format("%lld rec", static_cast<long long>(nRecords));
    } else {
        const int64_t nSeconds = nRecords * nLogIntvSec;
        const long long nDays = nSeconds / 86400;
        const long long nHours = nSeconds % 86400 / 3600;
        const long long nMinutes = nSeconds % 3600 / 60;
        if (nDays != 0 && nHours != 0)
            texts.remaining.Format("%lld days %lld hrs", nDays, nHours);
        else if (nDays != 0)
            texts.remaining.Format("%lld days", nDays);
        else if (nHours != 0)
            texts.remaining.Format("%lld hours", nHours);
        else
            texts.remaining.Format("%lld minutes", nMinutes);
    }
    return texts;
}

void CPelkProgMemPg::ReadFlash(CCommOrra& comm, int nAddr)
{
    BYTE info[9] = {};
    WORD nUsed = 0;
    BYTE status1[16] = {};
    BYTE status2[16] = {};
    if (!comm.RdFlashInfo(info, nUsed, status1, status2, nAddr)) {
        m_strFlashSize = m_strPageSize = m_strPageCount = m_strUsage = m_strRemaining = m_strRecordSize = "?";
        return;
    }
    int nLogMode = -1;
    SelectedCode(IDC_LOG_MODE, nLogMode);
    const CString recordSize = m_strRecordSize;
    const FlashTexts texts = FormatFlash(info, nUsed, status1, nLogMode, m_nLogIntvSec);
    m_strFlashSize = texts.size;
    m_strPageSize = texts.pageSize;
    m_strPageCount = texts.pageCount;
    m_strUsage = texts.usage;
    m_strRemaining = texts.remaining;
    m_strRecordSize = texts.recordSize.IsEmpty() ? recordSize : texts.recordSize;
}

// ---------------------------------------------------------------------------
// Apply

BOOL CPelkProgMemPg::OnApply()
{
    if (!IsConnected())
        return CPelkBasePg::OnApply();
    UpdateData(TRUE);
    if (m_bEraseMem && AfxMessageBox("Are you sure you want to erase the Pelk logging memory? ",
                                     MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    struct Step {
        BOOL (CPelkProgMemPg::*run)(CCommOrra&, int);
        int CPelkProgMemPg::*armed;
        int CPelkProgMemPg::*alsoArmed;
    };
    static constexpr Step kSteps[] = {
        {&CPelkProgMemPg::WriteSampLogIntv, &CPelkProgMemPg::m_bSampIntv, &CPelkProgMemPg::m_bLogIntv},
        {&CPelkProgMemPg::WriteIntervalOffset, &CPelkProgMemPg::m_bIntvOffset, nullptr},
        {&CPelkProgMemPg::WriteMaintSwitch, &CPelkProgMemPg::m_bMaintSwitch, nullptr},
        {&CPelkProgMemPg::WriteLogMemMode, &CPelkProgMemPg::m_bLogMemMode, nullptr},
        {&CPelkProgMemPg::WriteLogMode, &CPelkProgMemPg::m_bLogMode, nullptr},
        {&CPelkProgMemPg::EraseLogMemory, &CPelkProgMemPg::m_bEraseMem, nullptr},
        {&CPelkProgMemPg::ResetTotalFlow, &CPelkProgMemPg::m_bResetFlow, nullptr},
        {&CPelkProgMemPg::WriteTotalFlowResetLevel, &CPelkProgMemPg::m_bFlowResetLevel, nullptr},
    };
    for (const Step& step : kSteps) {
        const BOOL bArmed = this->*step.armed || (step.alsoArmed != nullptr && this->*step.alsoArmed);
        if (!bArmed)
            continue;
        CCommOrra* pComm = GetCommOrra();
        if (pComm == nullptr || !(this->*step.run)(*pComm, DevAddr())) {
            UpdateData(FALSE);
            return FALSE;
        }
        this->*step.armed = 0;
        if (step.alsoArmed != nullptr)
            this->*step.alsoArmed = 0;
    }
    UpdateData(FALSE);
    FollowChecks();
    UpdateModified();
    return CPelkBasePg::OnApply();
}

BOOL CPelkProgMemPg::WriteSampLogIntv(CCommOrra& comm, int nAddr)
{
    m_nLogIntvSec = pelkinterval::ParseText(m_strLogIntv);
    m_nSampIntvSec = pelkinterval::ParseText(m_strSampIntv);
    if (!ValidateSampLogIntervals(m_nSampIntvSec, m_nLogIntvSec))
        return FALSE;
    CCommKorvane::SampLogIntv record;
    record.nSampleSec = m_nSampIntvSec;
    record.nLogSec = m_nLogIntvSec;
    record.nAddress = nAddr;
    if (!Twice([&] { return comm.SetSampLogIntv(record); }))
        return Fail("Fail to change sample and log interval.");
    return TRUE;
}

BOOL CPelkProgMemPg::WriteIntervalOffset(CCommOrra& comm, int nAddr)
{
    if (!Twice([&] { return comm.SetIntervalOffset(m_nIntvOffset, nAddr); }))
        return Fail("Fail to change sample/log interval offset.");
    return TRUE;
}

BOOL CPelkProgMemPg::WriteMaintSwitch(CCommOrra& comm, int nAddr)
{
    if (m_nMaintSwitch < 0)
        return FALSE;
    const BOOL bOn = m_nMaintSwitch == 1 || m_nMaintSwitch == 2;
    const BYTE line = bOn ? static_cast<BYTE>(m_nMaintSwitch - 1) : 0;
    if (!Twice([&] { return comm.SetMaintSwitch(bOn ? 1 : 0, line, nAddr); }))
        return Fail("Fail to change maintenance switch configuration.");
    return TRUE;
}

BOOL CPelkProgMemPg::WriteLogMemMode(CCommOrra& comm, int nAddr)
{
    int nCode = 0;
    if (!SelectedCode(IDC_MEM_MODE, nCode))
        return FALSE;
    if (!comm.SetLogMemMode(nCode, nAddr))
        return Fail("FAIL changing the Pelk log memory mode.");
    return Info("Successfully changed Pelk log memory mode.");
}

BOOL CPelkProgMemPg::WriteLogMode(CCommOrra& comm, int nAddr)
{
    int nCode = 0;
    if (!SelectedCode(IDC_LOG_MODE, nCode))
        return FALSE;
    if (IsStringMode(nCode) && (m_strTrigger.IsEmpty() || m_strTrigger.GetLength() > MaxTriggerChars))
        return Fail("Invalid watch string.");
    if (!comm.SetLogMode(nCode, m_strTrigger, nAddr))
        return Fail("FAIL changing the Pelk log mode.");
    return Info("Successfully changed Pelk log mode.");
}

BOOL CPelkProgMemPg::EraseLogMemory(CCommOrra& comm, int nAddr)
{
    if (!Twice([&] { return comm.EraseLogMemory(nAddr); }))
        return Fail("Fail to erase logging memory.");
    return TRUE;
}

BOOL CPelkProgMemPg::ResetTotalFlow(CCommOrra& comm, int nAddr)
{
    if (!Twice([&] { return comm.ResetTotalFlow(nAddr); }))
        return Fail("Fail to reset total flow variables.");
    return TRUE;
}

BOOL CPelkProgMemPg::WriteTotalFlowResetLevel(CCommOrra& comm, int nAddr)
{
    if (!Twice([&] { return comm.SetTotalFlowResetLevel(m_fFlowResetLevel, nAddr); }))
        return Fail("Fail to change total flow reset level.");
    return TRUE;
}

// ---------------------------------------------------------------------------
// Flash upload and test

int CPelkProgMemPg::UploadPages(CCommOrra& comm, int nAddr, const CString& path, int nFirst, int nCount,
                                CProgressDisplay* pBox, BOOL& bCancelled)
{
    bCancelled = FALSE;
    for (int i = 0; i < nCount; ++i) {
        const int nPage = nFirst + i;
        if (Cancelled(pBox)) {
            bCancelled = TRUE;
            return nPage;
        }
        CString line;
        line.Format("Page %d of %d", i + 1, nCount);
        if (pBox != nullptr)
            pBox->SetMsg(1, line);
        if (comm.UploadFlash(path, nPage, 1, nAddr))
            continue;
        if (Cancelled(pBox))
            return nPage;
        if (pBox != nullptr)
            pBox->SetMsg(1, "Retry");
        SleepWithMessages(kRetryPauseMs);
        if (!comm.UploadFlash(path, nPage, 1, nAddr)) {
            if (pBox != nullptr)
                pBox->SetMsg(1, "Fail");
            return nPage;
        }
    }
    return -1;
}

void CPelkProgMemPg::OnUploadFlash()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    if (!IsConnected() || GetParmSrc() == nullptr) {
        Fail("Not connected.");
        return;
    }
    const int nAddr = DevAddr();
    if (Config() == nullptr)
        return;
    auto enableButtons = [this](BOOL bEnable) {
        GetDlgItem(IDC_UPLOAD_FLASH)->EnableWindow(bEnable);
        GetDlgItem(IDC_TEST_FLASH)->EnableWindow(bEnable);
    };
    enableButtons(FALSE);
    BYTE info[9] = {};
    WORD nUsed = 0;
    BYTE status1[16] = {};
    BYTE status2[16] = {};
    int nPageCount = kUnknownPageCount;
    int nPageSize = kUnknownPageSize;
    if (pComm->RdFlashInfo(info, nUsed, status1, status2, nAddr)) {
        nPageSize = GetLE16(info + 1);
        nPageCount = GetLE16(info + 3);
    } else if (AfxMessageBox("Fail reading flash info.  Do you want to continue anyway?",
                             MB_YESNO | MB_ICONQUESTION) != IDYES) {
        enableButtons(TRUE);
        return;
    }
    CUploadFlsDlg dlg(this);
    dlg.m_nFirstPage = 0;
    dlg.m_nNumPages = nPageCount;
    dlg.m_nTotalPages = nPageCount;
    dlg.m_nOutputMode = CUploadFlsDlg::kOverwrite;
    dlg.m_nRange = CUploadFlsDlg::kFull;
    if (dlg.DoModal() != IDOK) {
        enableButtons(TRUE);
        return;
    }
    // The pages go, as they arrive, into a temporary file beside the chosen
    // one, which takes its name once every page is there: a failed or
    // cancelled upload leaves the file as it was. "Append" starts the
    // temporary with the file's old content, "Overwrite" empty.
    CAtomicReplace dump(dlg.m_strFileName.GetString());
    const bool bStarted = dlg.m_nOutputMode == CUploadFlsDlg::kAppend ? dump.BeginAppending() : dump.Begin();
    if (!bStarted) {
        enableButtons(TRUE);
        return;
    }

    auto* pMsg = new CMsgDlg(this);
    CMsgDlgProgressBox* pBox = nullptr;
    if (pMsg->CreateDlg()) {
        pBox = new CMsgDlgProgressBox(pMsg);
        pBox->SetMsg(0, "Upload Flash Memory");
        pBox->SetMsg(2, "Uploading Pelk flash memory.");
        pBox->SetMsg(1, "Please wait.");
        pBox->ShowProgressWindow(TRUE);
        pBox->ResetCancel();
    } else {
        delete pMsg;
    }
    CWnd* pSheet = SheetWindow();
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    m_strPageSize.Format("%d bytes", nPageSize);
    UpdateData(FALSE);
    BOOL bCancelled = FALSE;
    const int nStopped = UploadPages(*pComm, nAddr, dump.TemporaryPath().c_str(), dlg.m_nFirstPage, dlg.m_nNumPages,
                                     pBox, bCancelled);
    if (pSheet != nullptr)
        pSheet->EnableWindow(TRUE);
    delete pBox;

    CString text;
    if (nStopped < 0 && !dump.Commit()) {
        Fail(dump.GetErrorText().c_str());
    } else if (nStopped >= 0 && bCancelled) {
        text.Format("Flash upload cancelled at page %d.", nStopped);
        Fail(text);
    } else if (nStopped >= 0) {
        text.Format("Fail uploading page %d.", nStopped);
        Fail(text);
    } else if (dlg.m_nRange == CUploadFlsDlg::kFull) {
        Info("Successfully uploaded the complete flash memory image.");
    } else if (dlg.m_nNumPages == 1) {
        text.Format("Successfully uploaded flash memory page %d.", dlg.m_nFirstPage);
        Info(text);
    } else {
        text.Format("Successfully uploaded flash memory page %d to %d.", dlg.m_nFirstPage,
                    dlg.m_nFirstPage + dlg.m_nNumPages - 1);
        Info(text);
    }
    enableButtons(TRUE);
}

void CPelkProgMemPg::OnTestFlash()
{
    CCommOrra* pComm = GetCommOrra();
    if (pComm == nullptr)
        return;
    if (!IsConnected() || GetParmSrc() == nullptr) {
        Fail("Not connected.");
        return;
    }
    if (AfxMessageBox("WARNING: Flash memory test is destructive.  It will destroy all existing data stored in the "
                      "Pelk.  Do you want to continue with this test?",
                      MB_YESNO | MB_ICONQUESTION) != IDYES ||
        AfxMessageBox("Are you sure you want to continue with this DESTRUCTIVE test?", MB_YESNO | MB_ICONQUESTION) !=
            IDYES)
        return;
    const int nAddr = DevAddr();
    auto enableButtons = [this](BOOL bEnable) {
        GetDlgItem(IDC_UPLOAD_FLASH)->EnableWindow(bEnable);
        GetDlgItem(IDC_TEST_FLASH)->EnableWindow(bEnable);
    };
    enableButtons(FALSE);
    BYTE info[9] = {};
    WORD nUsed = 0;
    BYTE status1[16] = {};
    BYTE status2[16] = {};
    if (!pComm->RdFlashInfo(info, nUsed, status1, status2, nAddr)) {
        Fail("Fail reading flash info.  Please erase logging memory before retry.");
        enableButtons(TRUE);
        return;
    }
    const int nPageCount = GetLE16(info + 3);
    auto* pMsg = new CMsgDlg(this);
    CMsgDlgProgressBox* pBox = nullptr;
    if (pMsg->CreateDlg()) {
        pBox = new CMsgDlgProgressBox(pMsg);
        pBox->SetMsg(0, "Test Flash Memory");
        pBox->SetMsg(2, "Testing Pelk flash memory.");
        pBox->SetMsg(1, "Please wait.");
        pBox->ShowProgressWindow(TRUE);
        pBox->ResetCancel();
    } else {
        delete pMsg;
    }
    CWnd* pSheet = SheetWindow();
    if (pSheet != nullptr)
        pSheet->EnableWindow(FALSE);
    m_strPageSize.Format("%d bytes", GetLE16(info + 1));
    m_strPageCount.Format("%d", nPageCount);
    UpdateData(FALSE);

    std::vector<int> badPages;
    int nStart = 0;
    int nTries = kTestTries;
    while (nStart < nPageCount && nTries > 0) {
        if (Cancelled(pBox))
            break;
        const int nBatch = std::min(kTestBatch, nPageCount - nStart);
        CString line;
        line.Format("Pages %d to %d of %d", nStart, nStart + nBatch - 1, nPageCount);
        if (pBox != nullptr)
            pBox->SetMsg(1, line);
        int nErrno = 0;
        int nPage = 0;
        if (pComm->TestFlashMemory(nErrno, nPage, nStart, nBatch, nAddr)) {
            nTries = kTestTries;
            nStart += nBatch;
            continue;
        }
        if (Cancelled(pBox))
            break;
        if (nErrno != 0) {
            badPages.push_back(nPage);
            nTries = kTestTries;
            nStart = nPage + 1;
            continue;
        }
        if (--nTries == 0) {
            CString text;
            text.Format("Fail testing at page %d.", nStart);
            Fail(text);
            break;
        }
        if (pBox != nullptr)
            pBox->SetMsg(1, "Retry");
        SleepWithMessages(kRetryPauseMs);
    }
    delete pBox;

    const BOOL bCompleted = nStart >= nPageCount;
    CString list;
    if (!badPages.empty()) {
        list.Format(badPages.size() == 1 ? "%d bad page: %d" : "%d bad pages: %d", static_cast<int>(badPages.size()),
                    badPages[0]);
        for (size_t i = 1; i < badPages.size() && i < kMaxListedBadPages; ++i)
            list.AppendFormat(", %d", badPages[i]);
        if (badPages.size() > kMaxListedBadPages)
            list += "...";
        if (badPages.size() == 1)
            list += ".";
    }
    CString text;
    if (!bCompleted && !badPages.empty())
        text = "Test fail to complete with " + list + "\n\nPlease erase logging memory.";
    else if (!bCompleted)
        text = "Test fail to complete.\n\nPlease erase logging memory.";
    else if (!badPages.empty())
        text = "Test finished with " + list + "\n\nPlease erase logging memory.";
    if (text.IsEmpty())
        Info("Test finished successfully.\n\nPlease erase logging memory.");
    else
        AfxMessageBox(text, MB_OK);
    if (pSheet != nullptr)
        pSheet->EnableWindow(TRUE);
    enableButtons(TRUE);
}
