#include "comm/CCommSonde.h"

#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/StringTable.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

IMPLEMENT_DYNAMIC(CSondeFilePtrArray, CPtrArray)
IMPLEMENT_DYNAMIC(CCommSonde, CCommKorvane)

namespace {

constexpr BYTE kEsc = 27;
constexpr DWORD kWakeLineMs = 1000;
constexpr DWORD kAfterWakeMs = 1000;
// A busy sonde finishes its sampling within this many seconds.
constexpr int kBusyWaitSeconds = 13;
constexpr DWORD kBusyWaitStepMs = 1000;
constexpr int kReturnAttempts = 3;
// Unrecognised lines before the dialogue escapes once more.
constexpr int kLinesPerEscape = 25;
// A sonde that streams text without end (run output left on) would keep the
// line reader busy for ever: after this many escape rounds the position
// counts as unknown, which costs an attempt.
constexpr int kEscapeRoundsPerRead = 4;
// Menu screens and exit questions cost no attempt, as every escape climbs
// one menu level. The menus are a few levels deep; a sonde that still shows
// menus after this many escapes is not leaving them.
constexpr int kFreeMenuRounds = 32;
// Restarts of the prompt wait's timer by bytes that do not complete the
// prompt, so that a chattering line cannot hold the wait open.
constexpr int kMaxTimerRestarts = 10;
constexpr DWORD kSondePollSliceMs = 100;
// The modem's escape: "+" three times with these gaps (each string also
// waits 200 ms before it goes), then the guard time before the hang-up.
constexpr DWORD kEscapePlusGapMs = 500;
constexpr DWORD kSondeAfterEscapeMs = 3550;
constexpr DWORD kModemAnswerMs = 5000;

constexpr LPCTSTR kBusyText = "is busy";
constexpr LPCTSTR kPreviousMenuText = "previous menu";
constexpr LPCTSTR kMenuLineText = "*** 1";
constexpr LPCTSTR kExitQuestionText = "Y/N";
constexpr LPCTSTR kExitAnswer = "Y";
constexpr LPCTSTR kPlainCmdLineMark = "?C";
constexpr LPCTSTR kTypeMenuMark = "Type MENU";
constexpr LPCTSTR kPromptText = "# ";

CSondeSettings g_defaultSondeSettings;
CSondeSettings* g_sondeSettings = nullptr;

bool SondeContains(const char* line, LPCTSTR text)
{
    return std::strstr(line, text) != nullptr;
}

CString PlainCmdLineMark()
{
    if (std::optional<std::string> text = AfxResolveString(CCommSonde::IDS_SONDE_CMDLINE_MARK))
        return CString(*text);
    return kPlainCmdLineMark;
}

} // namespace

CSondeSettings& GetSondeSettings()
{
    return g_sondeSettings != nullptr ? *g_sondeSettings : g_defaultSondeSettings;
}

void SetSondeSettings(CSondeSettings* settings)
{
    g_sondeSettings = settings;
}

// ---------------------------------------------------------------- directory entry

CSondeFile::CSondeFile()
    : m_first(CTime::GetCurrentTime())
    , m_last(m_first)
{
}

void CSondeFile::Copy(const CSondeFile& other)
{
    m_name = other.m_name;
    m_size = other.m_size;
    m_first = other.m_first;
    m_last = other.m_last;
    m_interval = other.m_interval;
    m_text = other.m_text;
    m_key = other.m_key;
    m_discrete = other.m_discrete;
    m_empty = other.m_empty;
}

CSondeFile* CSondeFilePtrArray::FindLastUnattended() const
{
    for (int i = GetSize() - 1; i >= 0; --i) {
        CSondeFile* pFile = GetAt(i);
        if (pFile != nullptr && pFile->m_discrete == 0)
            return pFile;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the link

CCommSonde::CCommSonde(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommSonde::~CCommSonde() = default;

int CCommSonde::ExpandYear(int nYear)
{
    if (nYear >= 100)
        return nYear;
    return nYear >= 72 ? 1900 + nYear : 2000 + nYear;
}

BOOL CCommSonde::ScanIntegers(LPCTSTR text, char separator, int* pFields, int nFields)
{
    if (text == nullptr)
        return FALSE;
    const char* pos = text;
    for (int i = 0; i < nFields; ++i) {
        if (i > 0) {
            if (*pos != separator)
                return FALSE;
            ++pos;
        }
        if (*pos < '0' || *pos > '9')
            return FALSE;
        char* end = nullptr;
        const long value = std::strtol(pos, &end, 10);
        if (value > 9999)
            return FALSE;
        pFields[i] = static_cast<int>(value);
        pos = end;
    }
    return *pos == '\0' ? TRUE : FALSE;
}

void CCommSonde::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TimingDevice, 1);
}

BOOL CCommSonde::Modem_SendHangupString()
{
    if (GetModemFieldCount() != NumModemFields)
        return FALSE;
    const CString hangup = GetModemField(FIELD_HANGUP);
    if (hangup.Find("ATH") < 0 && hangup.Find("ath") < 0) {
        Modem_SendString(hangup);
        return Modem_WaitOkOrError(kModemAnswerMs);
    }
    for (int i = 0; i < 3; ++i) {
        Modem_SendString("+");
        ModemPause(kEscapePlusGapMs);
    }
    if (Modem_WaitOkOrError(kModemAnswerMs)) {
        ModemPause(kSondeAfterEscapeMs);
        // A command line runs only once its carriage return arrives.
        Modem_SendString("ATH^M");
    }
    return Modem_WaitOkOrError(kModemAnswerMs);
}

int CCommSonde::ReadCharNoWait(BYTE& byte)
{
    const int result = CCommKorvane::ReadCharNoWait(byte);
    if (result >= 0)
        KeepEcho(byte);
    return result;
}

int CCommSonde::ReadChar(BYTE& byte, DWORD nTimeoutMs)
{
    const int result = CCommKorvane::ReadChar(byte, nTimeoutMs);
    if (result >= 0)
        KeepEcho(byte);
    return result;
}

int CCommSonde::ClearRxBuffer()
{
    m_lineEndPartner = 0;
    return CCommKorvane::ClearRxBuffer();
}

void CCommSonde::KeepEcho(BYTE byte)
{
    if (byte == '\n') {
        FlushEcho();
        return;
    }
    if (byte == '\r')
        return;
    // A full echo line goes out and the byte starts the next one.
    if (m_nEcho >= EchoBufferSize - 1)
        FlushEcho();
    m_echo[m_nEcho++] = static_cast<char>(byte);
    m_echo[m_nEcho] = '\0';
}

void CCommSonde::FlushEcho()
{
    if (m_nEcho > 0)
        GetDebugObj().DiagLine(CString(std::string(m_echo, static_cast<size_t>(m_nEcho))));
    m_nEcho = 0;
    m_echo[0] = '\0';
}

const char* CCommSonde::getLineNoWait()
{
    BYTE byte = 0;
    bool bEnded = false;
    while (!bEnded && TakeByteNoWait(byte) >= 0) {
        if (m_lineEndPartner != 0) {
            const BYTE partner = m_lineEndPartner;
            m_lineEndPartner = 0;
            if (byte == partner)
                continue;
        }
        if (byte == '\r' || byte == '\n') {
            m_lineEndPartner = byte == '\r' ? '\n' : '\r';
            bEnded = true;
        } else if (byte != 0 && !AppendToLine(byte)) {
            // A full buffer ends the line; the byte that found it full is lost.
            GetDebugObj().DiagLine("***getLine(): Com buffer overflow.");
            bEnded = true;
        }
    }
    if (!bEnded)
        return nullptr;
    m_lastLine.assign(GetLineBuffer(), static_cast<size_t>(GetLineLength()));
    ResetLine();
    return m_lastLine.c_str();
}

const char* CCommSonde::getLine(DWORD nTimeoutMs, BOOL bCheckCancel)
{
    const char* line = CCommKorvane::getLine(nTimeoutMs, bCheckCancel);
    if (line == GetLineBuffer() && line[0] == '\0')
        return nullptr;
    return line;
}

const BYTE* CCommSonde::getBytesNoWait(int nCount)
{
    BYTE byte = 0;
    if (m_lineEndPartner != 0 && TakeByteNoWait(byte) >= 0) {
        if (byte != m_lineEndPartner)
            SetHeldByte(byte);
        m_lineEndPartner = 0;
    }
    return CCommKorvane::getBytesNoWait(nCount);
}

BOOL CCommSonde::WaitForString(LPCTSTR text, DWORD nTimeoutMs)
{
    const size_t nLength = text != nullptr ? std::strlen(text) : 0;
    if (nLength == 0)
        return TRUE;
    const BYTE last = static_cast<BYTE>(text[nLength - 1]);
    CTickTimer timer(nTimeoutMs);
    int nRestarts = 0;
    for (;;) {
        BYTE byte = 0;
        while (TakeByteNoWait(byte) >= 0) {
            // The bytes read here belong to no line.
            m_lineEndPartner = 0;
            if (byte == last && GetRxRing().EndsWith(text)) {
                FlushEcho();
                return TRUE;
            }
            if (nRestarts < kMaxTimerRestarts) {
                timer.Restart();
                ++nRestarts;
            }
        }
        if (IsUserCancelled())
            return FALSE;
        if (timer.IsExpired())
            return FALSE;
        if (WaitRxByte(std::min(kSondePollSliceMs, std::max<DWORD>(1, timer.GetRemaining()))) < 0)
            return FALSE;
    }
}

BOOL CCommSonde::CheckCancelled()
{
    if (!IsUserCancelled())
        return FALSE;
    GetDebugObj().StatusMsgId(IDS_USER_CANCELLED);
    return TRUE;
}

void CCommSonde::SendEscape()
{
    if (GetSondeSettings().IsSendESCToSonde()) {
        WriteCharNoWait(kEsc);
        return;
    }
    WriteStringNoWait("0\r");
}

BOOL CCommSonde::WakeSonde()
{
    WriteStringNoWait(" \r");
    getLine(kWakeLineMs, FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- return to the command line

BOOL CCommSonde::ExitToCmdLine()
{
    return RunCmdLineDialogue(TRUE, FALSE);
}

BOOL CCommSonde::GotoCmdPrompt(BOOL bTypeMenu)
{
    return RunCmdLineDialogue(FALSE, bTypeMenu);
}

CCommSonde::EPromptState CCommSonde::ReadPromptState(BOOL bExitDialogue, const CString& cmdMark, BOOL& bCancelled,
                                                     BOOL& bDone)
{
    const DWORD nLineMs = ScreenTimeoutMs();
    int nUnrecognised = 0;
    int nEscapes = 0;
    for (;;) {
        ResetLine();
        const char* line = getLine(nLineMs, TRUE);
        if (CheckCancelled()) {
            bCancelled = TRUE;
            return EPromptState::Unknown;
        }
        if (line == nullptr)
            return EPromptState::Unknown;
        if (SondeContains(line, kPromptText) || SondeContains(line, cmdMark))
            return EPromptState::CommandLine;
        if (!bExitDialogue && SondeContains(line, kBusyText))
            return EPromptState::Busy;
        if (bExitDialogue && SondeContains(line, MenuHeader)) {
            if (SondeContains(line, "Main") && WaitForString(ScreenEnd, nLineMs)) {
                ClearRxBuffer();
                SendEscape();
                if (WaitForString("(Y/N)?", nLineMs)) {
                    GetDebugObj().DiagLine("Exiting menu...");
                    WriteStringNoWait("Y\r");
                    WaitForString(kPromptText, nLineMs);
                    bDone = TRUE;
                }
            }
            return EPromptState::Menu;
        }
        if (SondeContains(line, kPreviousMenuText) || SondeContains(line, kMenuLineText))
            return EPromptState::Menu;
        if (SondeContains(line, kExitQuestionText))
            return EPromptState::ExitQuestion;
        if (++nUnrecognised < kLinesPerEscape)
            continue;
        if (++nEscapes >= kEscapeRoundsPerRead)
            return EPromptState::Unknown;
        nUnrecognised = 0;
        ClearRxBuffer();
        SendEscape();
    }
}

BOOL CCommSonde::RunCmdLineDialogue(BOOL bExitDialogue, BOOL bTypeMenu)
{
    CDebugObj& debug = GetDebugObj();
    const CString cmdMark = !bExitDialogue && bTypeMenu ? CString(kTypeMenuMark) : PlainCmdLineMark();
    int nAttempts = bExitDialogue ? GetTimingValue(CCommTiming::RETRY_COUNT) : kReturnAttempts;
    WakeSonde();
    if (SleepWithMessages(kAfterWakeMs) == 0)
        return FALSE;
    ClearRxBuffer();
    SendEscape();
    EPromptState state = EPromptState::Unknown;
    int nFreeRounds = 0;
    while (nAttempts > 0) {
        BOOL bCancelled = FALSE;
        BOOL bDone = FALSE;
        state = ReadPromptState(bExitDialogue, cmdMark, bCancelled, bDone);
        if (bCancelled)
            return FALSE;
        if (bDone) {
            ClearRxBuffer();
            return TRUE;
        }
        if (state == EPromptState::CommandLine) {
            debug.DebugStatusPrintf("%s", "Command");
            break;
        }
        switch (state) {
        case EPromptState::Busy:
            debug.DebugStatusPrintf("%s", "Busy");
            for (int i = 0; i < kBusyWaitSeconds; ++i) {
                if (SleepWithMessages(kBusyWaitStepMs) == 0 || CheckCancelled())
                    return FALSE;
            }
            ClearRxBuffer();
            debug.DebugStatusPrintf("%s", "SEND: <CR>");
            WriteCharNoWait('\r');
            --nAttempts;
            break;
        case EPromptState::ExitQuestion:
            debug.DebugStatusPrintf("%s", "Exit->SEND: Y");
            ClearRxBuffer();
            WriteStringNoWait(CString(kExitAnswer) + "\r");
            break;
        case EPromptState::Menu:
            debug.DebugStatusPrintf("%s", "Menu->SEND: ESC");
            ClearRxBuffer();
            SendEscape();
            break;
        default:
            debug.DebugStatusPrintf("%s", "Unknown");
            ClearRxBuffer();
            SendEscape();
            --nAttempts;
            break;
        }
        if (state == EPromptState::Menu || state == EPromptState::ExitQuestion) {
            if (++nFreeRounds >= kFreeMenuRounds) {
                debug.DiagLine("The sonde keeps showing menus: giving up the return to its command line.");
                break;
            }
        }
    }
    ClearRxBuffer();
    return state == EPromptState::CommandLine ? TRUE : FALSE;
}

// ---------------------------------------------------------------- the menu-driven operations

BOOL CCommSonde::RdParmList(CString& reply)
{
    static constexpr LPCTSTR kWord = "para";
    const DWORD nLineMs = ScreenTimeoutMs();
    const int nTries = GetTimingValue(CCommTiming::RETRY_COUNT);
    const char* line = nullptr;
    for (int i = 0; i < nTries && line == nullptr; ++i) {
        ClearRxBuffer();
        WriteStringNoWait(CString(kWord) + "\r");
        ResetLine();
        line = getLine(nLineMs, TRUE);
        if (CheckCancelled())
            return FALSE;
    }
    if (line == nullptr || !SondeContains(line, kWord))
        return FALSE;
    ResetLine();
    const char* value = getLine(4 * nLineMs, TRUE);
    GetDebugObj().DebugStatusPrintf("SEND: %s   |   RECV: %s", kWord, value != nullptr ? value : "");
    if (value == nullptr)
        return FALSE;
    reply = value;
    return TRUE;
}
