#include "comm/CCommModem.h"

#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/ProgramPaths.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/win/SerialPort.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

IMPLEMENT_DYNCREATE(CCommModem, CCommBase)

namespace {

// Waits of the Hayes dialogue, in ms before scaling.
constexpr DWORD kBeforeSendMs = 200;        // before every modem string
constexpr DWORD kTildePauseMs = 1000;       // "~" in a modem string
constexpr DWORD kAnswerWaitMs = 5000;       // "OK" or "ERROR" after a command
constexpr DWORD kAnswerReadMs = 50;         // one read while waiting for a word
constexpr DWORD kAnswerIdleMs = 100;        // after a read that found nothing
constexpr DWORD kDtrDropMs = 1017;          // DTR low long enough for &D2
constexpr DWORD kEscapeCharGapMs = 400;     // after each '+' of the escape
constexpr DWORD kEscapeRetryGapMs = 700;    // the slower second escape
constexpr DWORD kAfterEscapeMs = 3550;      // before the hang-up string
constexpr DWORD kAfterHangupMs = 1013;
constexpr DWORD kEchoWaitMs = 200;          // dial command to its echo
constexpr DWORD kEchoLineMs = 1000;
constexpr DWORD kAfterCrMs = 100;
constexpr DWORD kEchoRetryMs = 500;
constexpr int kDialTries = 3;
constexpr DWORD kPollSliceMs = 100;         // longest wait between reader polls
constexpr size_t kModemDbLineMax = 254;

int g_nDelayScale = 100;

// Splits at TAB characters into at most nMaxFields fields; the last field
// keeps any further TABs.
void SplitFields(CStringArray& fields, const CString& row, int nMaxFields)
{
    fields.RemoveAll();
    const std::string& text = row.GetStdString();
    size_t start = 0;
    while (fields.GetSize() < nMaxFields - 1) {
        size_t tab = text.find('\t', start);
        if (tab == std::string::npos)
            break;
        fields.Add(CString(text.substr(start, tab - start)));
        start = tab + 1;
    }
    fields.Add(CString(text.substr(start)));
}

CString CutLineEnd(LPCTSTR text)
{
    CString row(text);
    int nEnd = row.FindOneOf("\r\n");
    if (nEnd >= 0)
        row.Truncate(nEnd);
    return row;
}

// The database lines, each cut to the length the file format allows.
bool ReadModemDbLines(std::vector<std::string>& lines)
{
    std::ifstream file(CCommModem::GetModemDbPath().GetString(), std::ios::binary);
    if (!file)
        return false;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kModemDbLineMax)
            line.resize(kModemDbLineMax);
        lines.push_back(line);
    }
    return true;
}

CString RowName(const std::string& row)
{
    return CString(row.substr(0, row.find('\t')));
}

} // namespace

CCommModem::CCommModem(void* pOwner)
    : CCommBase(pOwner)
{
}

CCommModem::~CCommModem() = default;

void CCommModem::SetFixedDelayScale(int nPercent)
{
    g_nDelayScale = std::clamp(nPercent, 1, 100);
}

int CCommModem::GetFixedDelayScale()
{
    return g_nDelayScale;
}

DWORD CCommModem::ScaleFixedDelay(DWORD nMs)
{
    if (g_nDelayScale >= 100)
        return nMs;
    return std::max<DWORD>(1, static_cast<DWORD>(static_cast<unsigned long long>(nMs) * g_nDelayScale / 100));
}

int CCommModem::ModemPause(DWORD nMs)
{
    return SleepWithMessages(ScaleFixedDelay(nMs));
}

// ---------------------------------------------------------------- byte access

int CCommModem::TakeByteNoWait(BYTE& byte)
{
    if (m_nPendingByte >= 0) {
        byte = static_cast<BYTE>(m_nPendingByte);
        m_nPendingByte = -1;
        ++m_nBytesTaken;
        return byte;
    }
    int result = ReadCharNoWait(byte);
    if (result >= 0)
        ++m_nBytesTaken;
    return result;
}

int CCommModem::WaitRxByte(DWORD nMs)
{
    if (m_nPendingByte >= 0)
        return 1;
    if (MessageLoop() != 0)
        return -1;
    GetShellServices().RunIdle();
    if (nMs == 0)
        return 0;
    CTickTimer timer(nMs);
    BYTE byte = 0;
    // The read blocks on the link itself, so a byte ends the wait at once;
    // it is kept for the next reader.
    if (ReadChar(byte, nMs) >= 0) {
        m_nPendingByte = byte;
        return 1;
    }
    // A device that hung up sends nothing more: the callers stop waiting.
    if (IsLinkLost())
        return -1;
    // A link that fails at once (closed) must not turn the callers' polling
    // into a spin.
    DWORD nLeft = timer.GetRemaining();
    if (nLeft > 0 && SleepWithMessages(nLeft) == 0)
        return -1;
    return 0;
}

int CCommModem::ReadByteWithin(BYTE& byte, DWORD nMs)
{
    int result = TakeByteNoWait(byte);
    if (result >= 0)
        return result;
    if (WaitRxByte(nMs) != 1)
        return -1;
    return TakeByteNoWait(byte);
}

int CCommModem::ClearRxBuffer()
{
    m_nPendingByte = -1;
    return CCommBase::ClearRxBuffer();
}

// ---------------------------------------------------------------- readers

BOOL CCommModem::AppendToLine(BYTE byte)
{
    if (m_nFill >= LineBufferSize)
        return FALSE;
    m_line[m_nFill++] = static_cast<char>(byte);
    m_line[m_nFill] = '\0';
    return TRUE;
}

void CCommModem::ResetLine()
{
    m_nFill = 0;
    m_line[0] = '\0';
}

const char* CCommModem::getLineNoWait()
{
    BYTE byte = 0;
    while (TakeByteNoWait(byte) >= 0) {
        if (byte == '\r') {
            m_line[m_nFill] = '\0';
            m_nFill = 0;
            return m_line;
        }
        if (m_nFill >= LineBufferSize) {
            GetDebugObj().DiagLine("***getLine(): Com buffer overflow.");
            m_line[m_nFill] = '\0';
            m_nFill = 0;
            return m_line;
        }
        if (byte == '\n' || byte == 0)
            continue;
        AppendToLine(byte);
    }
    return nullptr;
}

const char* CCommModem::getLine(DWORD nTimeoutMs, BOOL bCheckCancel)
{
    const unsigned long nTakenAtStart = m_nBytesTaken;
    if (const char* line = getLineNoWait())
        return line;
    CTickTimer timer(nTimeoutMs);
    const DWORD nSlice = std::min<DWORD>(nTimeoutMs, kPollSliceMs);
    while (!timer.IsExpired()) {
        if (bCheckCancel && IsUserCancelled())
            return nullptr;
        const unsigned long nTakenBefore = m_nBytesTaken;
        if (WaitRxByte(std::min(nSlice, timer.GetRemaining())) < 0)
            return nullptr;
        if (const char* line = getLineNoWait())
            return line;
        if (m_nBytesTaken != nTakenBefore)
            timer.Restart();
    }
    if (m_nBytesTaken == nTakenAtStart)
        return nullptr;
    GetDebugObj().DiagPrintf("***getLine(): partial timeout on '%ldms'.\r\n", static_cast<long>(nTimeoutMs));
    m_line[m_nFill] = '\0';
    return m_line;
}

const BYTE* CCommModem::getBytesNoWait(int nCount)
{
    int nAppended = 0;
    BYTE byte = 0;
    while (nAppended < nCount && m_nFill < LineBufferSize && TakeByteNoWait(byte) >= 0) {
        AppendToLine(byte);
        ++nAppended;
    }
    if (nAppended < nCount && m_nFill < LineBufferSize)
        return nullptr;
    m_nFill = 0;
    return reinterpret_cast<const BYTE*>(m_line);
}

const BYTE* CCommModem::getBytes(int nCount, DWORD nTimeoutMs)
{
    int nMissing = nCount;
    CTickTimer timer(nTimeoutMs);
    const DWORD nSlice = std::max<DWORD>(1, std::min<DWORD>(nTimeoutMs, kPollSliceMs));
    for (;;) {
        const int nFillBefore = m_nFill;
        if (const BYTE* bytes = getBytesNoWait(nMissing))
            return bytes;
        const int nGot = m_nFill - nFillBefore;
        if (nGot > 0) {
            nMissing -= nGot;
            timer.Restart();
        }
        if (IsUserCancelled())
            return nullptr;
        if (timer.IsExpired())
            return nullptr;
        if (WaitRxByte(std::min(nSlice, std::max<DWORD>(1, timer.GetRemaining()))) < 0)
            return nullptr;
    }
}

BOOL CCommModem::WaitForString(LPCTSTR text, DWORD nTimeoutMs)
{
    CTickTimer timer(nTimeoutMs);
    BYTE byte = 0;
    for (;;) {
        while (TakeByteNoWait(byte) >= 0) {
            if (GetRxRing().EndsWith(text))
                return TRUE;
        }
        if (timer.IsExpired())
            return FALSE;
        if (WaitRxByte(std::min(kPollSliceMs, std::max<DWORD>(1, timer.GetRemaining()))) < 0)
            return FALSE;
    }
}

// ---------------------------------------------------------------- modem strings

void CCommModem::SetModemStrings(LPCTSTR row)
{
    SplitFields(m_modemStrings, CString(row), NumModemFields);
}

BOOL CCommModem::SetModemRow(LPCTSTR row)
{
    CString text = CutLineEnd(row);
    SplitFields(m_modemStrings, text, NumModemFields);
    return m_modemStrings.GetSize() == NumModemFields ? TRUE : FALSE;
}

CString CCommModem::GetModemField(int nField) const
{
    if (nField < 0 || nField >= m_modemStrings.GetSize())
        return CString();
    return m_modemStrings[nField];
}

CString CCommModem::GetModemDbPath()
{
    return MakeProgramPath(ModemDbFileName, PATH_SYSTEM);
}

CString CCommModem::ReadModemSettingString(LPCTSTR modemName)
{
    CString name(modemName);
    if (name == "None" || name == "Custom")
        return CString();
    if (name == HayesName)
        return HayesRow;
    std::vector<std::string> lines;
    if (!ReadModemDbLines(lines))
        return CString();
    for (const std::string& line : lines) {
        if (RowName(line) == name)
            return CString(line);
    }
    return CString();
}

BOOL CCommModem::ReadModemRow(CStringArray& fields, int nLine)
{
    if (nLine == 0) {
        SplitFields(fields, HayesRow, NumModemFields);
        return TRUE;
    }
    std::vector<std::string> lines;
    if (nLine < 0 || !ReadModemDbLines(lines) || static_cast<size_t>(nLine) > lines.size())
        return FALSE;
    SplitFields(fields, CString(lines[static_cast<size_t>(nLine - 1)]), NumModemFields);
    return TRUE;
}

void CCommModem::GetModemTypeNames(CStringArray& names)
{
    names.RemoveAll();
    names.Add("None");
    names.Add("Custom");
    names.Add(HayesName);
    std::vector<std::string> lines;
    if (!ReadModemDbLines(lines))
        return;
    for (const std::string& line : lines)
        names.Add(RowName(line));
}

CString CCommModem::EscapeModemString(BOOL bEscape, LPCTSTR text)
{
    CString result;
    const char* pos = text != nullptr ? text : "";
    for (; *pos != '\0'; ++pos) {
        if (bEscape) {
            if (*pos == '\t')
                result += "\\t";
            else if (*pos == '\n')
                result += "\\n";
            else
                result += *pos;
            continue;
        }
        if (pos[0] == '\\' && pos[1] == 't') {
            result += '\t';
            ++pos;
        } else if (pos[0] == '\\' && pos[1] == 'n') {
            result += '\n';
            ++pos;
        } else {
            result += *pos;
        }
    }
    return result;
}

// ---------------------------------------------------------------- dialogue

int CCommModem::Modem_SendString(LPCTSTR text)
{
    ModemPause(kBeforeSendMs);
    int result = 0;
    const char* pos = text != nullptr ? text : "";
    for (; *pos != '\0' && result == 0; ++pos) {
        if (*pos == '^') {
            if (pos[1] == '\0')
                break;
            ++pos;
            result = WriteCharNoWait(static_cast<BYTE>(*pos - 64));
        } else if (*pos == '~') {
            if (ModemPause(kTildePauseMs) == 0)
                result = -1;
        } else {
            result = WriteCharNoWait(static_cast<BYTE>(*pos));
        }
    }
    return result;
}

BOOL CCommModem::Modem_WaitOkOrError(DWORD nTimeoutMs)
{
    CTickTimer timer(ScaleFixedDelay(nTimeoutMs));
    BYTE byte = 0;
    while (!timer.IsExpired()) {
        if (ReadByteWithin(byte, kAnswerReadMs) < 0) {
            if (SleepWithMessages(std::min(kAnswerIdleMs, std::max<DWORD>(1, timer.GetRemaining()))) == 0)
                return FALSE;
            continue;
        }
        if (byte == 'K' && GetRxRing().EndsWith("OK"))
            return TRUE;
        if (byte == 'R' && GetRxRing().EndsWith("ERROR"))
            return TRUE;
    }
    return FALSE;
}

BOOL CCommModem::Modem_SendHangupString()
{
    if (m_modemStrings.GetSize() != NumModemFields)
        return FALSE;
    Modem_SendString(m_modemStrings[FIELD_HANGUP]);
    return Modem_WaitOkOrError(kAnswerWaitMs);
}

BOOL CCommModem::Modem_CheckAT()
{
    Modem_SendString("AT^M");
    return Modem_WaitOkOrError(kAnswerWaitMs);
}

BOOL CCommModem::Modem_SendInitString()
{
    if (m_modemStrings.GetSize() != NumModemFields)
        return FALSE;
    Modem_SendString(m_modemStrings[FIELD_INIT]);
    return Modem_WaitOkOrError(kAnswerWaitMs);
}

BOOL CCommModem::IsCarrierPresent()
{
    if (GetLinkMode() == LINK_TCP)
        return IsCarrierDetect();
    CSerialPort* pPort = GetSerialPort();
    if (pPort == nullptr)
        return FALSE;
    DWORD status = 0;
    if (pPort->GetModemStatus(status) == SERIAL_SUCCESS)
        return (status & MS_RLSD_ON) != 0 ? TRUE : FALSE;
    // No carrier-detect line to read: go by what the modem has said.
    return m_bCallUp;
}

BOOL CCommModem::Modem_Hangup()
{
    if (!IsCarrierPresent())
        return TRUE;
    SetDTR(FALSE);
    ModemPause(kDtrDropMs);
    SetDTR(TRUE);
    CSerialPort* pPort = GetSerialPort();
    DWORD status = 0;
    if (pPort != nullptr && pPort->GetModemStatus(status) == SERIAL_SUCCESS && (status & MS_RLSD_ON) == 0) {
        m_bCallUp = FALSE;
        return TRUE;
    }

    for (int i = 0; i < 3; ++i) {
        Modem_SendString("+");
        ModemPause(kEscapeCharGapMs);
    }
    BOOL bAnswered = Modem_WaitOkOrError(kAnswerWaitMs);
    if (!bAnswered) {
        // A modem that missed the first escape gets a slower one.
        for (int i = 0; i < 3; ++i) {
            ModemPause(kEscapeRetryGapMs);
            Modem_SendString("+");
        }
        bAnswered = Modem_WaitOkOrError(kAnswerWaitMs);
    }
    if (bAnswered) {
        ModemPause(kAfterEscapeMs);
        if (Modem_SendHangupString())
            m_bCallUp = FALSE;
        ModemPause(kAfterHangupMs);
        Modem_SendInitString();
    }
    ModemPause(kAfterHangupMs);
    return IsCarrierPresent() ? FALSE : TRUE;
}

BOOL CCommModem::Modem_AbortDial()
{
    // Any character from the computer ends a call attempt in progress.
    WriteCharNoWait('\r');
    BOOL bAnswered = FALSE;
    CTickTimer timer(ScaleFixedDelay(kAnswerWaitMs));
    BYTE byte = 0;
    while (!bAnswered && !timer.IsExpired()) {
        if (ReadByteWithin(byte, kAnswerReadMs) < 0)
            continue;
        const CCommRxRing& ring = GetRxRing();
        bAnswered = ring.EndsWith("NO CARRIER") || ring.EndsWith("OK") || ring.EndsWith("ERROR");
    }
    SetDTR(FALSE);
    ModemPause(kDtrDropMs);
    SetDTR(TRUE);
    return bAnswered;
}

BOOL CCommModem::InitModem()
{
    Modem_Hangup();
    if (!Modem_CheckAT()) {
        GetDebugObj().DiagLine("Fail to communicate with the Modem.");
        return FALSE;
    }
    if (!Modem_SendInitString()) {
        GetDebugObj().DiagLine("Fail to send Init string to Modem.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommModem::Modem_SendDialCmd(const CString& command)
{
    CString withCr = command + "\r";
    for (int nTry = 0; nTry < kDialTries; ++nTry) {
        if (WriteStringNoWait(withCr) != 0)
            return FALSE;
        ModemPause(kEchoWaitMs);
        const char* line = getLine(ScaleFixedDelay(kEchoLineMs), FALSE);
        if (line == nullptr) {
            // Echo off: nothing to compare. No carriage return is sent after
            // the command: a modem that is already dialling takes any
            // character as the order to abandon the call.
            return TRUE;
        }
        CString echo(line);
        if (echo == command) {
            GetDebugObj().DiagPrintf("Dial '%s'.  Respond: '%s'.  OK.\r\n", command.GetString(), echo.GetString());
            return TRUE;
        }
        GetDebugObj().DiagPrintf("Dial '%s'.  Respond: '%s'.  Mismatch.  Retry!\r\n", command.GetString(), echo.GetString());
        WriteStringNoWait("\r");
        ModemPause(kAfterCrMs);
        WriteStringNoWait("\r");
        ModemPause(kAfterCrMs);
        if (nTry < kDialTries - 1)
            ModemPause(kEchoRetryMs);
        ClearRxBuffer();
        ResetLine();
    }
    return FALSE;
}

int CCommModem::Modem_Dial(LPCTSTR number)
{
    CTickTimer timer(m_nDialTimeout);
    ClearRxBuffer();
    ResetLine();
    m_bCallUp = FALSE;
    CString command = GetModemField(m_bPulseDial ? FIELD_PULSE : FIELD_TONE) + (number != nullptr ? number : "");
    if (!Modem_SendDialCmd(command))
        return DIAL_TIMEOUT;

    BYTE byte = 0;
    while (!timer.IsExpired()) {
        if (IsUserCancelled())
            return DIAL_ERROR;
        if (ReadByteWithin(byte, kAnswerReadMs) < 0) {
            if (SleepWithMessages(kAnswerIdleMs) == 0)
                return DIAL_QUIT;
            continue;
        }
        const CCommRxRing& ring = GetRxRing();
        switch (byte) {
        case 'T':
            if (ring.EndsWith("CONNECT")) {
                m_bCallUp = TRUE;
                return DIAL_CONNECT;
            }
            break;
        case 'R':
            if (ring.EndsWith("NO CARRIER"))
                return DIAL_NO_CARRIER;
            if (ring.EndsWith("ERROR"))
                return DIAL_ERROR;
            if (ring.EndsWith("NO ANSWER"))
                return DIAL_NO_ANSWER;
            break;
        case 'E':
            if (ring.EndsWith("NO DIAL TONE") || ring.EndsWith("NO DIALTONE"))
                return DIAL_NO_DIALTONE;
            break;
        case 'Y':
            if (ring.EndsWith("BUSY"))
                return DIAL_BUSY;
            break;
        case 'K':
            if (ring.EndsWith("OK"))
                return DIAL_OK;
            break;
        default:
            break;
        }
    }
    return DIAL_TIMEOUT;
}
