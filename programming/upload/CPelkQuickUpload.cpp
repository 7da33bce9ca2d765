#include "programming/upload/CPelkQuickUpload.h"

#include "comm/CCommOrra.h"
#include "comm/CommChain.h"
#include "comm/ComPortProbe.h"
#include "comm/LoggerWallClock.h"
#include "comm/OrraSettings.h"
#include "comm/PelkLogRecordLayout.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "core/SleepWithMessages.h"
#include "core/ui/FileDialogs.h"
#include "platform/afx/AtomicReplace.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/upload/PelkLogRecordText.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"
#include "widgets/CUploadStatDlg.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <iterator>

namespace {

// One line of the CSV file and its line feed; FALSE when the write failed.
BOOL WriteCsvLine(CAtomicReplace& file, const CString& text)
{
    const CString line = text + "\n";
    return file.Write(line.GetString(), static_cast<size_t>(line.GetLength())) ? TRUE : FALSE;
}

constexpr int kQUBauds[] = {9600, 19200, 38400, 57600};

// The controls an operation locks, together.
constexpr int kQULockedControls[] = {
    CPelkQuickUpload::IDC_PORT,   CPelkQuickUpload::IDC_BAUD,   CPelkQuickUpload::IDC_ADDRESS,
    CPelkQuickUpload::IDC_FILE,   CPelkQuickUpload::IDC_BROWSE, CPelkQuickUpload::IDC_UPLOAD,
    CPelkQuickUpload::IDC_EXIT,   CPelkQuickUpload::IDC_ERASE,  CPelkQuickUpload::IDC_DISABLE_ROLLOVER};

constexpr BYTE kQUCmdUploadLog = 38;
constexpr BYTE kQUCmdMoveUploadPtr = 141;

constexpr int kQUStampSize = 4;
// A logger needs at least this long to gather a block of its log memory.
constexpr int kQUMinDataTimeoutMs = 3050;
constexpr int kQUDataTimingIndex = 7;
constexpr DWORD kQURetryWaitMs = 2000;
// The erase and the roll-over change are tried twice, this far apart.
constexpr DWORD kQUSecondTryWaitMs = 1313;
// The wait for the first record asks and polls at this pace.
constexpr DWORD kQUPollWaitMs = 1330;
// Reading starts this long after the record is due, and gives up this long
// after it was due.
constexpr long kQUFirstRecordGraceSec = 15;
constexpr long kQUFirstRecordGiveUpSec = 60;
constexpr long kQUClockWarningSec = 3600;
// The first request asks for everything from 2 January 1970 on, before
// any logged data.
constexpr long kQUUploadStartSec = 86400;
constexpr int kQULogMemStopWhenFull = 1;

constexpr const char* kQUBadPort = "Bad port selection.";
constexpr const char* kQUBadBaud = "Bad baud selection.";
constexpr const char* kQUEmptyFile = "Empty file name.";
constexpr const char* kQUOverwrite = "File '%s' already exists.  Do you want to overwrite it?";
constexpr const char* kQUOpenFailed = "Unable to open COM%d.";
constexpr const char* kQUBadRecordSize = "Bad data record size.";
constexpr const char* kQUWriteFailed = "Fail writing file '%s'.";

CComboBox* UploadCombo(CWnd* pDlg, int nID)
{
    return static_cast<CComboBox*>(pDlg->GetDlgItem(nID));
}

// The item whose data is the value; -1 when none.
int UploadFindItemByData(CComboBox* pCombo, DWORD_PTR value)
{
    for (int i = 0; i < pCombo->GetCount(); ++i)
        if (pCombo->GetItemData(i) == value)
            return i;
    return -1;
}

// Selects the item whose data is the value; when none has it, the first
// item, whose data then becomes the value.
void UploadSelectByData(CComboBox* pCombo, int& nValue)
{
    const int nItem = UploadFindItemByData(pCombo, static_cast<DWORD_PTR>(nValue));
    if (nItem >= 0) {
        pCombo->SetCurSel(nItem);
    } else if (pCombo->GetCount() > 0) {
        pCombo->SetCurSel(0);
        nValue = static_cast<int>(pCombo->GetItemData(0));
    }
}

// The six time bytes of a request: the fields of a time on the logger's
// clock, year modulo 100 first. FALSE for a time with no fields.
BOOL UploadTimeArgs(long nLoggerSec, BYTE* pArgs6)
{
    if (nLoggerSec < 0)
        return FALSE;
    const time_t seconds = nLoggerSec;
    struct tm fields {};
    if (gmtime_r(&seconds, &fields) == nullptr)
        return FALSE;
    pArgs6[0] = static_cast<BYTE>((fields.tm_year + 1900) % 100);
    pArgs6[1] = static_cast<BYTE>(fields.tm_mon + 1);
    pArgs6[2] = static_cast<BYTE>(fields.tm_mday);
    pArgs6[3] = static_cast<BYTE>(fields.tm_hour);
    pArgs6[4] = static_cast<BYTE>(fields.tm_min);
    pArgs6[5] = static_cast<BYTE>(fields.tm_sec);
    return TRUE;
}

// A time read from the logger's clock as seconds on that clock: its local
// fields read as UTC.
long UploadLoggerSeconds(const CTime& time)
{
    struct tm fields {};
    if (time.GetLocalTm(&fields) == nullptr)
        return -1;
    fields.tm_isdst = 0;
    const time_t seconds = timegm(&fields);
    return seconds < 0 || seconds > INT_MAX ? -1 : static_cast<long>(seconds);
}

BOOL UploadAskYesNo(LPCTSTR text)
{
    return AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

} // namespace

// Where the upload stands between blocks.
struct CPelkQuickUpload::UploadCursor {
    long nRequestSec = kQUUploadStartSec; // on the logger's clock
    long nLastWritten = 0;
    int nWrittenInBlock = 0;
    // Duplicate and out-of-order records since the last one written: a
    // logger that only repeats old records must not keep the upload going.
    int nStaleSinceWritten = 0;
    BOOL bWriteFailed = FALSE;
};

IMPLEMENT_DYNAMIC(CPelkQuickUpload, CDialog)

BEGIN_MESSAGE_MAP(CPelkQuickUpload, CDialog)
    ON_BN_CLICKED(CPelkQuickUpload::IDC_BROWSE, OnBrowse)
    ON_BN_CLICKED(CPelkQuickUpload::IDC_UPLOAD, OnUpload)
    ON_BN_CLICKED(CPelkQuickUpload::IDC_STOP, OnStop)
    ON_BN_CLICKED(CPelkQuickUpload::IDC_ERASE, OnEraseLogMemory)
    ON_BN_CLICKED(CPelkQuickUpload::IDC_DISABLE_ROLLOVER, OnDisableRollOver)
    ON_BN_CLICKED(CPelkQuickUpload::IDC_EXIT, OnExit)
END_MESSAGE_MAP()

CPelkQuickUpload::CPelkQuickUpload(CWnd* pParent) : CDialog(IDD, pParent), m_pComm(std::make_unique<CCommOrra>())
{
    // Enter and Escape leave the dialog open; the close box is Exit, which
    // is off while an upload runs.
    SetCloseBoxButton(IDC_EXIT);
    // A scheduled interrogation that finds the port taken names this window
    // by its caption.
    m_pComm->SetHolderName("Pelk Quick Data Upload");
}

CPelkQuickUpload::~CPelkQuickUpload()
{
    ClosePort();
    m_portInfo.SetMsgDlg(nullptr);
    m_pComm->SetStatusWnd(nullptr);
}

void CPelkQuickUpload::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADDRESS, m_nAddress);
    DDX_Text(pDX, IDC_FILE, m_strFile);
}

BOOL CPelkQuickUpload::OnInitDialog()
{
    CDialog::OnInitDialog();
    auto* pBox = new CMsgDlg(this);
    if (pBox->CreateDlg()) {
        m_pMsgDlg = std::make_unique<CMsgDlgProgressBox>(pBox);
        m_pMsgDlg->ShowProgressWindow(FALSE);
    } else {
        delete pBox;
    }
    FillBaudCombo();
    FillComPortCombo(UploadCombo(this, IDC_PORT));
    LoadPortDefaults();
    UpdateData(FALSE);
    ShowStatusLine(FALSE);
    GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
    GetDlgItem(IDC_ADDRESS)->SetFocus();
    return TRUE;
}

void CPelkQuickUpload::FillBaudCombo()
{
    CComboBox* pCombo = UploadCombo(this, IDC_BAUD);
    CString text;
    for (int nBaud : kQUBauds) {
        text.Format("%d", nBaud);
        pCombo->SetItemData(pCombo->AddString(text), static_cast<DWORD_PTR>(nBaud));
    }
}

void CPelkQuickUpload::LoadPortDefaults()
{
    CCommPortInfo savedPort;
    CCommOption savedOption;
    if (LoadDefCommOpt(savedPort, savedOption)) {
        m_portInfo.Copy(savedPort);
        m_commOption.Copy(savedOption);
    } else {
        m_portInfo.SetDefaultsLogger(0);
    }
    m_portInfo.SetMsgDlg(m_pMsgDlg.get());
    if (m_pMsgDlg != nullptr)
        m_pMsgDlg->ResetCancel();
    int nPort = m_portInfo.GetPortIndex();
    UploadSelectByData(UploadCombo(this, IDC_PORT), nPort);
    m_portInfo.SetPortIndex(nPort);
    int nBaud = m_portInfo.GetBaudRate();
    UploadSelectByData(UploadCombo(this, IDC_BAUD), nBaud);
    m_portInfo.SetBaudRate(nBaud);
}

void CPelkQuickUpload::OnExit()
{
    UpdateData(TRUE);
    TakePortBaud();
    SaveDefCommOpt(m_portInfo, &m_commOption);
    EndDialog(IDOK);
}

void CPelkQuickUpload::OnBrowse()
{
    UpdateData(TRUE);
    const CString chosen = PromptCsvFile(FALSE, 0, nullptr, m_strFile);
    if (!chosen.IsEmpty())
        m_strFile = chosen;
    UpdateData(FALSE);
}

void CPelkQuickUpload::EnableControls(BOOL bEnable)
{
    for (int nID : kQULockedControls)
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(bEnable);
}

void CPelkQuickUpload::ShowStatusLine(BOOL bShow)
{
    GetDlgItem(IDC_STATUS)->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CPelkQuickUpload::SetStatusText(LPCTSTR text)
{
    GetDlgItem(IDC_STATUS)->SetWindowText(text);
}

BOOL CPelkQuickUpload::CheckPortBaud()
{
    if (UploadCombo(this, IDC_PORT)->GetCurSel() < 0)
        return pelkpages::Fail(kQUBadPort);
    if (UploadCombo(this, IDC_BAUD)->GetCurSel() < 0)
        return pelkpages::Fail(kQUBadBaud);
    TakePortBaud();
    return TRUE;
}

void CPelkQuickUpload::TakePortBaud()
{
    CComboBox* pPort = UploadCombo(this, IDC_PORT);
    if (pPort->GetCurSel() >= 0)
        m_portInfo.SetPortIndex(static_cast<int>(pPort->GetItemData(pPort->GetCurSel())));
    CComboBox* pBaud = UploadCombo(this, IDC_BAUD);
    if (pBaud->GetCurSel() >= 0)
        m_portInfo.SetBaudRate(static_cast<int>(pBaud->GetItemData(pBaud->GetCurSel())));
}

BOOL CPelkQuickUpload::OpenPort()
{
    m_bStop = 0;
    if (m_pMsgDlg != nullptr) {
        m_pMsgDlg->ResetCancel();
        m_pMsgDlg->ResetStop();
    }
    m_pComm->ResetProgressCancel();
    m_pComm->ResetStopRequest();
    if (OpenCommLink(m_pComm.get(), &m_commOption, m_portInfo, nullptr))
        return TRUE;
    CString text;
    text.Format(kQUOpenFailed, m_portInfo.GetPortIndex() + 1);
    return pelkpages::Fail(text);
}

void CPelkQuickUpload::ClosePort()
{
    while (m_pComm->IsOpen() && m_pComm->Close() != 0) {
    }
}

BOOL CPelkQuickUpload::IsStopRequested()
{
    return m_bStop || m_pComm->IsUserCancelled() || m_pComm->IsStopRequested();
}

// ---------------------------------------------------------------- upload

void CPelkQuickUpload::OnUpload()
{
    EnableControls(FALSE);
    GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
    UpdateData(TRUE);
    CPelkChannelList records;
    auto finish = [this, &records] {
        EnableControls(TRUE);
        GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
        m_bBusy = 0;
        records.RemoveAll();
        UpdateData(FALSE);
    };
    if (!CheckPortBaud()) {
        finish();
        return;
    }
    m_strFile.Trim();
    if (m_strFile.IsEmpty()) {
        pelkpages::Fail(kQUEmptyFile);
        finish();
        return;
    }
    // A bare file name lands in the program folder, as the program's other
    // files do.
    const CString path = MakeProgramPath(m_strFile, 0);
    CString question;
    question.Format(kQUOverwrite, m_strFile.GetString());
    if (FileExists(path) && !UploadAskYesNo(question)) {
        finish();
        return;
    }
    m_bBusy = 1;
    if (!OpenPort()) {
        finish();
        return;
    }
    SetStatusText("Reading Pelk ID... Please wait.");
    ShowStatusLine(TRUE);
    WORD nDeviceID = 0;
    WORD nModel = 0;
    WORD nFirmware = 0;
    WORD nHardware = 0;
    const BOOL bIdentified = m_pComm->IdentifyDevice(nDeviceID, nModel, nFirmware, nHardware, m_nAddress);
    if (!bIdentified)
        pelkpages::Fail("Fail reading Pelk ID.");
    SetStatusText("Reading Pelk program... Please wait.");
    BOOL bProgram = FALSE;
    if (bIdentified) {
        bProgram = ReadProgRecs(records);
        if (!bProgram)
            pelkpages::Fail("Fail reading Pelk program.");
    }
    if (bIdentified && bProgram) {
        UploadStats stats;
        UploadData(stats, path, CTime(kQUUploadStartSec), records);
        m_lastStats = stats;
        ShowUploadStats(stats);
    }
    ShowStatusLine(FALSE);
    ClosePort();
    finish();
}

BOOL CPelkQuickUpload::ReadProgRecs(CPelkChannelList& records)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagLine("RdProgRec...");
    if (!m_pComm->RdProgRecs(records, m_nAddress)) {
        debug.DiagLine("Fail reading AD program.");
        return FALSE;
    }
    for (int i = 0; i < records.GetSize(); ++i) {
        const CPelkChannelCfg* pRecord = records.GetAt(i);
        if (pRecord == nullptr) {
            debug.DiagPrintf("Progrec #%d: empty.\r\n", i);
            continue;
        }
        debug.DiagPrintf("Progrec #%d: NID=0x%08x, ch=0x%02x, logval=%d,  res=%f, type=%d, const1=%f, const2=%f\r\n",
                         i, static_cast<unsigned>(pRecord->GetNID()), static_cast<unsigned>(pRecord->channelCode),
                         static_cast<int>(pRecord->sensorKind), pRecord->resolution, pRecord->adType,
                         pRecord->const1, pRecord->const2);
    }
    return TRUE;
}

void CPelkQuickUpload::ShowUploadStats(const UploadStats& stats)
{
    CUploadStatDlg dlg(this);
    dlg.m_strNumRecords.Format("%d", stats.nRecords);
    if (stats.nRecords > 0) {
        dlg.m_strFirstRecord = stats.firstTime.Format("%x %X");
        dlg.m_strLastRecord = stats.lastTime.Format("%x %X");
    } else {
        dlg.m_strFirstRecord = "NA";
        dlg.m_strLastRecord = "NA";
    }
    dlg.DoModal();
}

// Records are taken in time order: a record no later than the last one
// written is a duplicate or out of order and is not written. A time stamp
// that gives no time is reported, never written into the file: the file
// holds records only.
void CPelkQuickUpload::TakeBlock(const BYTE* pData, int nLength, int nRecordSize, const std::vector<BYTE>& sizes,
                                 UploadStats& stats, UploadCursor& cursor, CAtomicReplace& file)
{
    CDebugObj& debug = GetDebugObj();
    CString text;
    cursor.nWrittenInBlock = 0;
    for (int nOffset = 0; nOffset + nRecordSize <= nLength; nOffset += nRecordSize) {
        const BYTE* pRecord = pData + nOffset;
        const long nStamp = PelkRecordStamp(pRecord);
        CTime time;
        if (nStamp < 0 || !LoggerStampToLocalTime(nStamp, time)) {
            text.Format("Bad timet %d", static_cast<int>(nStamp));
            debug.DiagLine(text);
            SetStatusText(text);
            continue;
        }
        if (nStamp > cursor.nLastWritten) {
            if (!WriteCsvLine(file, FormatPelkRecordLine(time, pRecord, nRecordSize, sizes))) {
                cursor.bWriteFailed = TRUE;
                return;
            }
            ++stats.nRecords;
            cursor.nRequestSec = nStamp;
            SetStatusText(time.Format("%x %X"));
            if (stats.nRecords == 1)
                stats.firstTime = time;
            stats.lastTime = time;
            cursor.nLastWritten = nStamp;
            ++cursor.nWrittenInBlock;
            cursor.nStaleSinceWritten = 0;
        } else if (nStamp == cursor.nLastWritten) {
            ++stats.nDuplicates;
            ++cursor.nStaleSinceWritten;
            debug.DiagLine("Duplicate sample.");
        } else {
            ++stats.nOutOfOrder;
            ++cursor.nStaleSinceWritten;
            debug.DiagLine("Sample out of order.");
            ++cursor.nRequestSec;
        }
    }
}

int CPelkQuickUpload::UploadData(UploadStats& stats, LPCTSTR fileName, const CTime& startTime,
                                 const CPelkChannelList& records)
{
    CDebugObj& debug = GetDebugObj();
    std::vector<BYTE> sizes;
    const int nValueBytes = CalcLogRecordLayout(records, &sizes, m_pComm->GetModelCode());
    if (nValueBytes < 1) {
        debug.DiagLine("Bad calculated data record size.");
        return 0;
    }
    const int nRecordSize = kQUStampSize + nValueBytes;
    // Written beside the file and renamed over it once whole: the file never
    // holds a cut line, and an existing one is replaced only by a whole upload.
    CAtomicReplace file(fileName);
    CString text;
    if (!file.Begin()) {
        text.Format(kQUWriteFailed, fileName);
        pelkpages::Fail(text);
        return 0;
    }
    const CAppProfile& profile = GetAppProfile();
    const int nTimeout = std::max(m_pComm->GetTimingValue(kQUDataTimingIndex), kQUMinDataTimeoutMs);
    const int nRetries = std::max(profile.m_nNumQuickUploadRetry, 1);
    const int nStaleLimit = profile.m_nNumQuickUploadBadTimestampRetry;
    const BOOL bAlwaysTime = profile.m_bPelkUploadAlwaysSendTime;
    UploadCursor cursor;
    cursor.nRequestSec = UploadLoggerSeconds(startTime);
    int nTriesLeft = nRetries;
    BOOL bLastOk = TRUE;
    BOOL bFirst = TRUE;
    BOOL bPositionByTime = FALSE;
    BOOL bLastHadArgs = FALSE;
    BOOL bEnd = FALSE;
    while (!bEnd && (bLastOk || nTriesLeft > 0) && !IsStopRequested()) {
        CPelkPacket packet;
        packet.SetCmd(kQUCmdUploadLog);
        if (bFirst || bPositionByTime || bAlwaysTime) {
            BYTE args[6] = {};
            if (!UploadTimeArgs(cursor.nRequestSec, args))
                break;
            packet.SetArgs(args, 6);
            bFirst = bPositionByTime = FALSE;
            bLastHadArgs = TRUE;
        } else {
            if (!bLastHadArgs) {
                // The pointer moves once per acknowledged command: a repeat
                // after a lost acknowledgement would skip a block.
                CPacketTriesScope singleTry(*m_pComm, 1);
                CPelkPacket move;
                move.SetCmd(kQUCmdMoveUploadPtr);
                m_pComm->PrepPacket(move, m_nAddress);
                if (!m_pComm->Transact(move)) {
                    debug.DiagLine("Failed to move upload ptr.");
                    bPositionByTime = TRUE;
                    continue;
                }
            }
            bLastHadArgs = FALSE;
        }
        packet.SetTimeout(nTimeout);
        m_pComm->PrepPacket(packet, m_nAddress);
        if (!m_pComm->Transact(packet)) {
            bLastOk = FALSE;
            if (!IsStopRequested() && nTriesLeft > 0) {
                text.Format("Retry %d of %d...", nRetries - nTriesLeft + 1, nRetries);
                SetStatusText(text);
                SleepWithMessages(kQURetryWaitMs);
                --nTriesLeft;
                bPositionByTime = TRUE;
            }
            continue;
        }
        bLastOk = TRUE;
        nTriesLeft = nRetries;
        const int nLength = packet.GetRespArgLen();
        if (nLength == 0) {
            debug.DiagLine("No more data.");
            GetOrraSettings().SetAcquireResult(COrraSettings::AcquireNoMoreData);
            bEnd = TRUE;
            break;
        }
        if (nLength % nRecordSize != 0) {
            bLastOk = FALSE;
            if (stats.nRecords == 0)
                stats.nRecords = -1;
            pelkpages::Fail(kQUBadRecordSize);
            nTriesLeft = 0;
            continue;
        }
        TakeBlock(packet.GetRespArgs(), nLength, nRecordSize, sizes, stats, cursor, file);
        if (cursor.bWriteFailed)
            break;
        ++cursor.nRequestSec;
        if (cursor.nWrittenInBlock == 0 && nStaleLimit != 0 && cursor.nStaleSinceWritten > nStaleLimit) {
            // Nothing but old records for longer than the setting allows:
            // asking again would only bring more of them.
            debug.DiagLine("Too many duplicate or out-of-order samples.");
            bLastOk = FALSE;
            nTriesLeft = 0;
        }
    }
    if (cursor.bWriteFailed || !file.Commit()) {
        file.Discard();
        text.Format(kQUWriteFailed, fileName);
        debug.DiagLine(text);
        pelkpages::Fail(text);
        return 0;
    }
    return stats.nRecords;
}

void CPelkQuickUpload::OnStop()
{
    if (!m_bBusy) {
        m_bStop = 1;
        return;
    }
    if (UploadAskYesNo("Are you sure you want to cancel current data upload?")) {
        m_bStop = 1;
        SetStatusText("Cancelling upload... Please wait.");
    }
}

// ---------------------------------------------------------------- erase and roll-over

template <class F>
BOOL CPelkQuickUpload::TryTwice(LPCTSTR retryText, F&& operation)
{
    if (operation())
        return TRUE;
    GetDebugObj().DiagLine(retryText);
    SleepWithMessages(kQUSecondTryWaitMs);
    return operation();
}

void CPelkQuickUpload::OnEraseLogMemory()
{
    UpdateData(TRUE);
    if (!UploadAskYesNo("Are you sure you want to erase the Pelk logging memory?"))
        return;
    EnableControls(FALSE);
    if (!CheckPortBaud() || !OpenPort()) {
        EnableControls(TRUE);
        return;
    }
    SetStatusText("Erasing Pelk log memory... Please wait.");
    ShowStatusLine(TRUE);
    const BOOL bErased = TryTwice("Retrying to erase Pelk log memory...",
                                  [this] { return m_pComm->EraseLogMemory(m_nAddress); });
    if (!bErased) {
        pelkpages::Fail("Fail to erase Pelk logging memory.");
    } else if (UploadAskYesNo("Successfully erased Pelk logging memory.  Would you like to wait for the first log data "
                        "record?")) {
        GetDlgItem(IDC_STOP)->EnableWindow(TRUE);
        WaitFirstRecord();
        GetDlgItem(IDC_STOP)->EnableWindow(FALSE);
    }
    ShowStatusLine(FALSE);
    ClosePort();
    EnableControls(TRUE);
}

void CPelkQuickUpload::OnDisableRollOver()
{
    UpdateData(TRUE);
    EnableControls(FALSE);
    if (!CheckPortBaud() || !OpenPort()) {
        EnableControls(TRUE);
        return;
    }
    const BOOL bDone = TryTwice("Retrying to disable Pelk memory roll-over...",
                                [this] { return m_pComm->SetLogMemMode(kQULogMemStopWhenFull, m_nAddress); });
    if (bDone)
        pelkpages::Info("Successfully disabled Pelk memory roll-over.");
    else
        pelkpages::Fail("Fail to disable Pelk memory roll-over.");
    ClosePort();
    EnableControls(TRUE);
}

template <class F>
BOOL CPelkQuickUpload::ReadWithRetry(LPCTSTR retryQuestion, F&& read)
{
    while (!read()) {
        if (IsStopRequested() || !UploadAskYesNo(retryQuestion))
            return FALSE;
        SleepWithMessages(kQUPollWaitMs);
    }
    return !IsStopRequested();
}

// Waits until the logger's first record after an erase is due by its own
// clock, then asks for it until it comes or a minute has passed.
void CPelkQuickUpload::WaitFirstRecord()
{
    m_bStop = 0;
    CString text;
    SetStatusText("Reading Pelk log interval...");
    BYTE nMinutes = 0;
    if (!ReadWithRetry("Fail to read Pelk log interval.  Would you like to retry?",
                       [&] { return m_pComm->RdLogInterval(nMinutes, m_nAddress); }))
        return;
    if (nMinutes == 0) {
        pelkpages::Fail("Pelk log interval is 0.");
        return;
    }
    SetStatusText("Reading Pelk real-time clock...");
    CTime loggerClock;
    if (!ReadWithRetry("Fail to read Pelk real-time clock.  Would you like to retry?",
                       [&] { return m_pComm->ReadClock(loggerClock, m_nAddress); }))
        return;
    const long nPcNow = static_cast<long>(std::time(nullptr));
    const long nLoggerReal = static_cast<long>(loggerClock.GetTime());
    if (nPcNow - nLoggerReal > kQUClockWarningSec) {
        text.Format("Warning: your computer clock is %d minutes faster than the Pelk real-time clock.",
                    static_cast<int>((nPcNow - nLoggerReal) / 60));
        pelkpages::Info(text);
    } else if (nLoggerReal - nPcNow > kQUClockWarningSec) {
        text.Format("Warning: the Pelk real-time clock is is %d minutes faster than your computer clock .",
                    static_cast<int>((nLoggerReal - nPcNow) / 60));
        pelkpages::Info(text);
    }
    const long nLoggerSec = UploadLoggerSeconds(loggerClock);
    const long nInterval = static_cast<long>(nMinutes) * 60;
    const long nNextLog = nInterval * (nLoggerSec / nInterval + 1);
    const long nDue = nPcNow + (nNextLog - nLoggerSec);
    const long nStartReading = nDue + kQUFirstRecordGraceSec;
    const int nTimeout = std::max(m_pComm->GetTimingValue(kQUDataTimingIndex), kQUMinDataTimeoutMs);
    BOOL bGot = FALSE;
    for (;;) {
        if (IsStopRequested())
            return;
        const long nNow = static_cast<long>(std::time(nullptr));
        if (nNow - nDue > kQUFirstRecordGiveUpSec)
            break;
        if (nNow < nStartReading) {
            text.Format("First data record in %d seconds.", static_cast<int>(nStartReading - nNow));
            SetStatusText(text);
        } else {
            SetStatusText("Reading data...");
            BYTE args[6] = {};
            CPelkPacket packet;
            packet.SetCmd(kQUCmdUploadLog);
            if (UploadTimeArgs(nNextLog, args))
                packet.SetArgs(args, 6);
            packet.SetTimeout(nTimeout);
            m_pComm->PrepPacket(packet, m_nAddress);
            if (m_pComm->Transact(packet) && packet.GetRespArgLen() > 0) {
                bGot = TRUE;
                break;
            }
        }
        SleepWithMessages(kQUPollWaitMs);
    }
    if (IsStopRequested())
        return;
    if (bGot)
        pelkpages::Info("Successfully got first logged data record.");
    else
        pelkpages::Fail("Fail to get first logged data record.");
}
