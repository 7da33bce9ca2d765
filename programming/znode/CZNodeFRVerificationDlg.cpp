#include "programming/znode/CZNodeFRVerificationDlg.h"

#include "comm/CAx485Modbus.h"
#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CTime.h"
#include "platform/ui/CListCtrl.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "programming/znode/ZNodeFRPort.h"
#include "settings/ui/PortSettingsEditor.h"
#include "widgets/CMsgDlg.h"
#include "widgets/CMsgDlgProgressBox.h"

#include <cstdio>

namespace {

constexpr const char* kVerifyCloseFailed = "Fail closed communication channel.";
constexpr const char* kVerifyOpenFailed = "Fail established communication.";
constexpr const char* kVerifyArraysMismatch = "FATAL ERROR: Mismatched array size sizes.";
constexpr const char* kVerifyEmptyString = "Empty Z-Node FR string.";
constexpr const char* kVerifyNoTechnician = "Please enter technician name.";
constexpr const char* kVerifyEmptyNote = "Empty note.  Do you want to continue?";
constexpr const char* kVerifyCaption = "Z-Node FR Verification";
constexpr const char* kVerifyOpening = "Openning connection...";
constexpr const char* kVerifyPleaseWait = "Please wait.";
constexpr const char* kVerifyNoReference = "Please enter reference temperature.";
constexpr const char* kVerifyBadReference = "Bad reference temperature.";
constexpr const char* kVerifyOpenOutputFailed = "Fail to open file '%s'.";
constexpr const char* kVerifyWriteFailed = "Fail to write to file.";
constexpr const char* kVerifyLogged = "Finished loging data!";
constexpr const char* kVerifyAskExit = "Do you want to exit?";
constexpr const char* kVerifyProcessing = "Data processing is underconstruction.";
constexpr const char* kVerifyListMismatch = "Mismatched serial no and modbus address array sizes.";
constexpr const char* kVerifyTimeFormat = "%m/%d/%Y %H:%M:%S";
constexpr const char* kVerifyOutputFormatLine = "; Format: mm/dd/yyyy hh:mm:ss,serialno,temp,reftemp,status";
constexpr const char* kVerifyCrLf = "\r\n";

// Every wait of a broadcast conversion: the nodes need it before their new
// counts can be read.
constexpr DWORD kVerifyConvertMs = 1200;
constexpr DWORD kVerifyBroadcastWriteMs = 200;
constexpr int kVerifyReadTries = 3;
constexpr int kVerifyRetryTiming = 0;
constexpr int kVerifyRxCharTiming = 4;
constexpr WORD kVerifyRegAdcCount = 0x0000;
// Function 4 to every node: register 0x0006, two registers; the nodes
// convert and answer nothing.
constexpr BYTE kVerifyConvertBroadcast[8] = {0x00, 0x04, 0x00, 0x06, 0x00, 0x02, 0x90, 0x1B};

// Columns: heading and tenths of the width.
struct VerifyColumn {
    const char* heading;
    double tenths;
};
constexpr VerifyColumn kVerifyColumns[] = {
    {"Idx", 1.0}, {"SN", 2.0}, {"Addr", 1.0}, {"Temp (C)", 2.0}, {"Status", 2.0}, {"ErrCnt", 1.8},
};

const char* StatusText(BYTE status)
{
    switch (status) {
    case znodefr::StatusPass:
        return "pass";
    case znodefr::StatusFail075:
    case znodefr::StatusFail015:
        return "FAIL";
    case znodefr::StatusComm:
        return "COMM";
    default:
        return "";
    }
}

// Appends text to a file; FALSE when it cannot be opened (pOpened FALSE) or
// written.
BOOL AppendToFile(const CString& path, const std::string& text, BOOL& bOpened)
{
    std::FILE* pFile = std::fopen(path.GetString(), "ab");
    bOpened = pFile != nullptr;
    if (pFile == nullptr)
        return FALSE;
    const bool bWritten = std::fwrite(text.data(), 1, text.size(), pFile) == text.size();
    const bool bClosed = std::fclose(pFile) == 0;
    return bWritten && bClosed ? TRUE : FALSE;
}

BOOL ReadReference(const CString& text, float& value)
{
    return AfxParseFloat(text, value) ? TRUE : FALSE;
}

} // namespace

IMPLEMENT_DYNAMIC(CZNodeFRVerificationDlg, CDialog)

BEGIN_MESSAGE_MAP(CZNodeFRVerificationDlg, CDialog)
    ON_BN_CLICKED(znodeport::IDC_PORT_SETTINGS, OnPortSettings)
    ON_CBN_SELCHANGE(znodeport::IDC_PC_PORT, OnPortChange)
    ON_BN_CLICKED(CZNodeFRVerificationDlg::IDC_RUN, OnRun)
    ON_BN_CLICKED(CZNodeFRVerificationDlg::IDC_LOG_DATA, OnLogData)
    ON_EN_CHANGE(CZNodeFRVerificationDlg::IDC_REF_TEMP, OnRefTempChange)
    ON_BN_CLICKED(CZNodeFRVerificationDlg::IDC_PROCESS, OnProcess)
    ON_BN_CLICKED(CZNodeFRVerificationDlg::IDC_EXIT, OnExit)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CZNodeFRVerificationDlg::CZNodeFRVerificationDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
}

CZNodeFRVerificationDlg::~CZNodeFRVerificationDlg()
{
    if (m_comm.IsOpen())
        m_comm.Close();
}

void CZNodeFRVerificationDlg::AddNode(DWORD serial, BYTE modbusAddr)
{
    m_serials.push_back(serial);
    m_addrs.push_back(modbusAddr);
    m_temps.push_back(0.0f);
    m_status.push_back(znodefr::StatusNone);
    m_errCounts.push_back(0);
    m_lastCounts.push_back(0);
    m_newReading.push_back(0);
}

void CZNodeFRVerificationDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, znodeport::IDC_PORT_DESC, m_strPortDesc);
    DDX_Text(pDX, IDC_REF_TEMP, m_strRefTemp);
    DDX_Text(pDX, IDC_FAIL_075, m_nFail075);
    DDX_Text(pDX, IDC_FAIL_01, m_nFail01);
    DDX_Text(pDX, IDC_FAIL_015, m_nFail015);
    DDX_Text(pDX, IDC_TECHNICIAN, m_strTechnician);
    DDX_Text(pDX, IDC_NOTE, m_strNote);
    DDX_Text(pDX, IDC_READINGS, m_nReadings);
    DDX_Text(pDX, IDC_COMM_ERRORS, m_nCommErrors);
    DDX_Text(pDX, IDC_OUTPUT_FILE, m_strOutputFile);
    DDX_Text(pDX, IDC_RAW_FILE, m_strRawFile);
}

BOOL CZNodeFRVerificationDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_strPortDesc = znodeport::InitPort(*this, m_portInfo, m_commOption);
    auto* pBox = new CMsgDlg(this);
    if (pBox->CreateDlg()) {
        m_pProgress = std::make_unique<CMsgDlgProgressBox>(pBox);
        m_pProgress->ShowProgressWindow(FALSE);
    } else {
        delete pBox;
    }
    m_portInfo.SetMsgDlg(m_pProgress.get());
    BuildList();
    EnableSetupControls(TRUE);
    UpdateData(FALSE);
    SetTimer(TimerID, TimerMs);
    m_bTimerEnabled = TRUE;
    if (CWnd* pNote = GetDlgItem(IDC_NOTE))
        pNote->SetFocus();
    return FALSE;
}

void CZNodeFRVerificationDlg::BuildList()
{
    auto* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_NODE_LIST));
    if (pList == nullptr)
        return;
    pList->SetExtendedStyle(pList->GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    CRect rect;
    pList->GetClientRect(&rect);
    for (int i = 0; i < static_cast<int>(std::size(kVerifyColumns)); ++i)
        pList->InsertColumn(i, kVerifyColumns[i].heading, LVCFMT_LEFT,
                            static_cast<int>(rect.Width() * kVerifyColumns[i].tenths / 10.0));
    if (m_serials.size() != m_addrs.size()) {
        pelkpages::Fail(kVerifyListMismatch);
        return;
    }
    CString text;
    for (size_t i = 0; i < m_serials.size(); ++i) {
        text.Format("%d", static_cast<int>(i));
        const int nItem = pList->InsertItem(static_cast<int>(i), text);
        pList->SetItemData(nItem, static_cast<DWORD_PTR>(i));
        text.Format("%05d", static_cast<int>(m_serials[i]));
        pList->SetItemText(nItem, 1, text);
        text.Format("%d", static_cast<int>(m_addrs[i]));
        pList->SetItemText(nItem, 2, text);
    }
    RefreshRows();
}

void CZNodeFRVerificationDlg::RefreshRows()
{
    auto* pList = static_cast<CListCtrl*>(GetDlgItem(IDC_NODE_LIST));
    if (pList == nullptr)
        return;
    CString text;
    for (int nItem = 0; nItem < pList->GetItemCount(); ++nItem) {
        const size_t i = static_cast<size_t>(pList->GetItemData(nItem));
        if (i >= m_serials.size()) {
            GetDebugObj().DiagLine("Bad actual item index.");
            continue;
        }
        if (m_status[i] == znodefr::StatusComm)
            text.Empty();
        else
            text.Format("%1.3f", static_cast<double>(m_temps[i]));
        pList->SetItemText(nItem, 3, text);
        pList->SetItemText(nItem, 4, StatusText(m_status[i]));
        text.Format("%d", static_cast<int>(m_errCounts[i]));
        pList->SetItemText(nItem, 5, text);
    }
}

void CZNodeFRVerificationDlg::OnPortSettings()
{
    UpdateData(TRUE);
    if (EditPortSettingsCopy(m_portInfo, this))
        m_strPortDesc = m_portInfo.GetDescription();
    UpdateData(FALSE);
}

void CZNodeFRVerificationDlg::OnPortChange()
{
    UpdateData(TRUE);
    m_strPortDesc = znodeport::TakeSelectedPort(*this, m_portInfo);
    UpdateData(FALSE);
}

void CZNodeFRVerificationDlg::EnableSetupControls(BOOL bEnable)
{
    for (int nID : {znodeport::IDC_PC_PORT, znodeport::IDC_PORT_SETTINGS, IDC_CLEAR, IDC_TECHNICIAN, IDC_NOTE,
                    IDC_EXIT, IDC_PROCESS}) {
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(bEnable);
    }
    for (int nID : {IDC_REF_TEMP, IDC_LOG_DATA}) {
        if (CWnd* pCtrl = GetDlgItem(nID))
            pCtrl->EnableWindow(!bEnable);
    }
}

void CZNodeFRVerificationDlg::OnRun()
{
    // A step in progress finishes first; the timer stops the run after it.
    if (m_bInTimer) {
        m_bStopRequest = TRUE;
        return;
    }
    UpdateData(TRUE);
    if (m_bRunning)
        StopRun();
    else
        StartRun();
}

void CZNodeFRVerificationDlg::StopRun()
{
    CWnd* pButton = GetDlgItem(IDC_RUN);
    pButton->EnableWindow(FALSE);
    // The link was opened once by RUN: it is closed unless the close failed.
    m_comm.Close();
    if (m_comm.IsOpen())
        pelkpages::Fail(kVerifyCloseFailed);
    m_bRunning = FALSE;
    EnableSetupControls(TRUE);
    pButton->SetWindowText("RUN");
    pButton->EnableWindow(TRUE);
}

BOOL CZNodeFRVerificationDlg::CheckStartInput()
{
    const size_t nNodes = m_serials.size();
    if (m_addrs.size() != nNodes || m_temps.size() != nNodes || m_status.size() != nNodes
        || m_errCounts.size() != nNodes || m_lastCounts.size() != nNodes || m_newReading.size() != nNodes)
        return pelkpages::Fail(kVerifyArraysMismatch);
    if (nNodes == 0)
        return pelkpages::Fail(kVerifyEmptyString);
    if (m_bTestMode)
        return TRUE;
    CString technician = m_strTechnician;
    if (technician.Trim().IsEmpty())
        return pelkpages::Fail(kVerifyNoTechnician);
    CString note = m_strNote;
    if (note.Trim().IsEmpty() && AfxMessageBox(kVerifyEmptyNote, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    return TRUE;
}

void CZNodeFRVerificationDlg::StartRun()
{
    if (!CheckStartInput())
        return;
    CWnd* pParent = GetParent();
    EnableWindow(FALSE);
    if (pParent != nullptr)
        pParent->EnableWindow(FALSE);
    if (m_pProgress) {
        m_pProgress->SetMsg(0, kVerifyCaption);
        m_pProgress->SetMsg(2, kVerifyOpening);
        m_pProgress->SetMsg(1, kVerifyPleaseWait);
        m_pProgress->ShowProgressWindow(TRUE);
    }
    if (znodeport::OpenLink(m_comm, m_commOption, m_portInfo)) {
        m_bRunning = TRUE;
        EnableSetupControls(FALSE);
        m_nReadings = 0;
        m_bLogPending = FALSE;
        m_bLogging = FALSE;
        UpdateData(FALSE);
        GetDlgItem(IDC_RUN)->SetWindowText("STOP");
        znodeport::RememberPort(m_portInfo);
        for (size_t i = 0; i < m_serials.size(); ++i) {
            m_status[i] = znodefr::StatusNone;
            m_errCounts[i] = 0;
            m_lastCounts[i] = 0;
            m_newReading[i] = 0;
        }
    } else {
        pelkpages::Fail(kVerifyOpenFailed);
    }
    if (m_pProgress)
        m_pProgress->ShowProgressWindow(FALSE);
    EnableWindow(TRUE);
    if (pParent != nullptr)
        pParent->EnableWindow(TRUE);
}

void CZNodeFRVerificationDlg::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != TimerID || !m_bTimerEnabled || !m_bRunning || m_bStopRequest || m_bLogging || m_bInTimer) {
        CDialog::OnTimer(nIDEvent);
        return;
    }
    m_bInTimer = TRUE;
    TimerStep();
    RefreshRows();
    m_bInTimer = FALSE;
    if (m_bStopRequest) {
        StopRun();
        m_bStopRequest = FALSE;
    }
    if (m_bLogPending) {
        m_bLogPending = FALSE;
        LogData();
    }
}

void CZNodeFRVerificationDlg::TimerStep()
{
    ReadCycle();
    if (m_bStopRequest)
        return;
    ++m_nReadings;
    ComputeAndLogRaw();
    Evaluate();
    UpdateData(FALSE);
}

void CZNodeFRVerificationDlg::ReadCycle()
{
    CAx485Modbus reg;
    reg.SetPassThru(FALSE);
    reg.SetLink(&m_comm, 0, 0);
    reg.SetRxTimeouts(m_comm.GetTimingValue(kVerifyRxCharTiming));
    for (size_t i = 0; i < m_serials.size(); ++i) {
        m_newReading[i] = 0;
        m_status[i] = znodefr::StatusNone;
    }
    const size_t nNodes = m_serials.size();
    size_t nNew = 0;
    for (int nLeft = m_comm.GetTimingValue(kVerifyRetryTiming); nLeft > 0 && nNew < nNodes && !m_bStopRequest; --nLeft) {
        GetDebugObj().DiagPrintf("Broadcast%d", nLeft);
        // The link's own write, byte by byte with its spacing, as for the
        // auto-address broadcast; no node answers a broadcast.
        m_comm.WriteBuffer(kVerifyConvertBroadcast, static_cast<int>(sizeof kVerifyConvertBroadcast), kVerifyBroadcastWriteMs);
        SleepWithMessages(kVerifyConvertMs);
        nNew = 0;
        for (size_t i = 0; i < nNodes && !m_bStopRequest; ++i) {
            if (m_newReading[i] || ReadNode(reg, i))
                ++nNew;
        }
    }
}

BOOL CZNodeFRVerificationDlg::ReadNode(CAx485Modbus& reg, size_t nIndex)
{
    reg.SetLink(&m_comm, 0, m_addrs[nIndex]);
    DWORD count = 0;
    int result = -1;
    for (int nTry = kVerifyReadTries; nTry > 0 && result != 0; --nTry) {
        GetDebugObj().DiagPrintf("Reading ADCnt Node%d, try%d", static_cast<int>(nIndex), nTry);
        result = reg.Read32(kVerifyRegAdcCount, count);
    }
    if (result != 0) {
        GetDebugObj().DiagPrintf("Fail reading Node%d - Ecode = %d - %s", static_cast<int>(nIndex), result,
                                 CAx485Modbus::GetErrorText(result).GetString());
        return FALSE;
    }
    // A node that did not convert repeats its last count: no new reading.
    if (count == m_lastCounts[nIndex])
        return FALSE;
    m_lastCounts[nIndex] = count;
    m_newReading[nIndex] = 1;
    return TRUE;
}

std::string CZNodeFRVerificationDlg::Header(LPCTSTR formatLine) const
{
    const CString now = CTime::GetCurrentTime().Format(kVerifyTimeFormat);
    CString line;
    std::string text = std::string("; Z-Node FR verification") + kVerifyCrLf + ";" + kVerifyCrLf;
    line.Format("; Date (m/d/y): %s", now.GetString());
    text += std::string(line.GetString()) + kVerifyCrLf;
    line.Format("; Num Z-Node FR: %d", static_cast<int>(m_serials.size()));
    text += std::string(line.GetString()) + kVerifyCrLf;
    line.Format("; Technician: %s", m_strTechnician.GetString());
    text += std::string(line.GetString()) + kVerifyCrLf;
    line.Format("; Note: %s", m_strNote.GetString());
    text += std::string(line.GetString()) + kVerifyCrLf;
    text += std::string(";") + kVerifyCrLf + formatLine + kVerifyCrLf + ";" + kVerifyCrLf;
    return text;
}

void CZNodeFRVerificationDlg::ComputeAndLogRaw()
{
    CString field;
    std::string line = CTime::GetCurrentTime().Format(kVerifyTimeFormat).GetString();
    for (size_t i = 0; i < m_serials.size(); ++i) {
        if (m_newReading[i]) {
            m_temps[i] = static_cast<float>(znodefr::AdcToCelsius(m_lastCounts[i]));
            m_status[i] = znodefr::StatusNone;
            field.Format(",%u", static_cast<unsigned>(m_lastCounts[i]));
        } else {
            m_status[i] = znodefr::StatusComm;
            ++m_errCounts[i];
            field = ",FAIL";
        }
        line += field.GetString();
    }
    line += kVerifyCrLf;
    std::string text;
    if (m_bRawHeaderPending) {
        CString format;
        format.Format("; Format: mm/dd/yyyy hh:mm:ss,Node0_ADcnt,...,Node%d_ADcnt",
                      static_cast<int>(m_serials.size()) - 1);
        text = Header(format);
    }
    text += line;
    BOOL bOpened = FALSE;
    if (AppendToFile(m_strRawFile, text, bOpened)) {
        m_bRawHeaderPending = FALSE;
        return;
    }
    GetDebugObj().DiagPrintf(bOpened ? "Fail to write to raw file '%s'" : "Fail to open raw file '%s'",
                             m_strRawFile.GetString());
}

void CZNodeFRVerificationDlg::Evaluate()
{
    CString refText;
    if (CWnd* pRef = GetDlgItem(IDC_REF_TEMP))
        pRef->GetWindowText(refText);
    refText.Trim();
    const BOOL bHaveRef = !refText.IsEmpty();
    znodefr::FailCounts counts;
    m_nCommErrors = 0;
    for (size_t i = 0; i < m_serials.size(); ++i) {
        if (m_status[i] == znodefr::StatusComm) {
            ++m_nCommErrors;
            continue;
        }
        if (bHaveRef)
            m_status[i] = znodefr::Judge(m_temps[i], m_fRefTemp, counts);
    }
    m_nFail075 = bHaveRef ? counts.nFail075 : -1;
    m_nFail01 = bHaveRef ? counts.nFail01 : -1;
    m_nFail015 = bHaveRef ? counts.nFail015 : -1;
}

void CZNodeFRVerificationDlg::OnRefTempChange()
{
    CString text;
    GetDlgItem(IDC_REF_TEMP)->GetWindowText(text);
    m_strRefTemp = text;
    float value = 0.0f;
    if (ReadReference(text, value))
        m_fRefTemp = value;
}

void CZNodeFRVerificationDlg::OnLogData()
{
    CString refText;
    GetDlgItem(IDC_REF_TEMP)->GetWindowText(refText);
    if (refText.Trim().IsEmpty()) {
        pelkpages::Fail(kVerifyNoReference);
        return;
    }
    GetDlgItem(IDC_REF_TEMP)->EnableWindow(FALSE);
    GetDlgItem(IDC_LOG_DATA)->EnableWindow(FALSE);
    if (m_bInTimer) {
        m_bLogPending = TRUE;
        return;
    }
    LogData();
}

std::string CZNodeFRVerificationDlg::OutputLines(const CString& time) const
{
    std::string text;
    CString line;
    for (size_t i = 0; i < m_serials.size(); ++i) {
        const int nSerial = static_cast<int>(m_serials[i]);
        if (m_status[i] == znodefr::StatusNone)
            line.Format("No data for node '%05d'.", nSerial);
        else if (m_status[i] == znodefr::StatusComm)
            line.Format("Comm error on node '%05d'.", nSerial);
        else
            line.Format("%s,%d,%1.3f,%1.3f,%s", time.GetString(), nSerial, static_cast<double>(m_temps[i]),
                        static_cast<double>(m_fRefTemp), m_status[i] == znodefr::StatusPass ? "PASS" : "FAIL");
        text += std::string(line.GetString()) + kVerifyCrLf;
    }
    return text;
}

void CZNodeFRVerificationDlg::LogData()
{
    m_bLogging = TRUE;
    UpdateData(TRUE);
    float reference = 0.0f;
    if (!ReadReference(m_strRefTemp, reference)) {
        pelkpages::Fail(kVerifyBadReference);
    } else {
        m_fRefTemp = reference;
        GetDebugObj().DiagPrintf("Save data: RefTemp=%1.3f", static_cast<double>(m_fRefTemp));
        int nFailed = 0;
        int nComm = 0;
        int nNoData = 0;
        for (BYTE status : m_status) {
            nFailed += status == znodefr::StatusFail075 || status == znodefr::StatusFail015 ? 1 : 0;
            nComm += status == znodefr::StatusComm ? 1 : 0;
            nNoData += status == znodefr::StatusNone ? 1 : 0;
        }
        BOOL bLog = TRUE;
        if (nFailed != 0 || nComm != 0 || nNoData != 0) {
            CString question = "There are ";
            CString part;
            const char* pSep = "";
            if (nFailed != 0) {
                part.Format("%d nodes failed 0.075C", nFailed);
                question += part;
                pSep = "; ";
            }
            if (nComm != 0) {
                part.Format("%s%d nodes failed to communicate", pSep, nComm);
                question += part;
                pSep = "; ";
            }
            if (nNoData != 0) {
                part.Format("%s%d nodes with no data", pSep, nNoData);
                question += part;
            }
            question += ".  Do you want to log data anyway?";
            bLog = AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES;
        }
        if (bLog) {
            std::string text = m_bOutputHeaderPending ? Header(kVerifyOutputFormatLine) : std::string();
            text += OutputLines(CTime::GetCurrentTime().Format(kVerifyTimeFormat));
            BOOL bOpened = FALSE;
            if (AppendToFile(m_strOutputFile, text, bOpened)) {
                m_bOutputHeaderPending = FALSE;
                pelkpages::Info(kVerifyLogged);
                m_strRefTemp.Empty();
                UpdateData(FALSE);
            } else if (!bOpened) {
                CString message;
                message.Format(kVerifyOpenOutputFailed, m_strOutputFile.GetString());
                pelkpages::Fail(message);
            } else {
                pelkpages::Fail(kVerifyWriteFailed);
            }
        }
    }
    GetDlgItem(IDC_REF_TEMP)->EnableWindow(m_bRunning);
    GetDlgItem(IDC_LOG_DATA)->EnableWindow(m_bRunning);
    m_bLogging = FALSE;
}

void CZNodeFRVerificationDlg::OnProcess()
{
    pelkpages::Info(kVerifyProcessing);
}

void CZNodeFRVerificationDlg::OnExit()
{
    if (AfxMessageBox(kVerifyAskExit, MB_YESNO | MB_ICONQUESTION) == IDYES)
        EndDialog(IDOK);
}

void CZNodeFRVerificationDlg::OnDestroy()
{
    KillTimer(TimerID);
    m_bTimerEnabled = FALSE;
    if (m_bRunning) {
        m_comm.Close();
        m_bRunning = FALSE;
    }
    m_portInfo.SetMsgDlg(nullptr);
    m_pProgress.reset();
    CDialog::OnDestroy();
}
