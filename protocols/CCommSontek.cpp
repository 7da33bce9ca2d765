#include "protocols/CCommSontek.h"
// The command dialogue, the settings commands and the option queries of the
// SonTek link. The recorder reads are in CCommSontekRecorder.cpp, the file
// copy in CCommSontekTransfer.cpp.

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "core/CDebugObj.h"
#include "core/CParser.h"
#include "core/CTickTimer.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CTime.h"
#include "platform/afx/StringTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>

IMPLEMENT_DYNAMIC(CCommSontek, CCommKorvane)

namespace {

constexpr UINT IDS_MISSING_COMMAND_ECHO = 62693;
// CCommKorvane::LoadCommTimingFor: raise each value to the meter's record.
constexpr int kSontekTimingMerge = 1;

constexpr DWORD kOptionPromptMs = 1295;
constexpr DWORD kDeployOkMs = 5500;
constexpr DWORD kPowerOffSettleMs = 350;
constexpr DWORD kWakePromptMs = 1500;
constexpr DWORD kBreakMs = 300;
constexpr DWORD kPlusGapMs = 350;
constexpr DWORD kFormatStepMs = 1500;
constexpr DWORD kFormatEraseMs = 60000;
constexpr DWORD kFormatPromptMs = 1000;
// WaitPrompt and WaitOK look at one character at a time, resting between
// empty reads.
constexpr DWORD kPromptCharMs = 50;
constexpr DWORD kPromptRestMs = 100;

constexpr LPCTSTR kDataFormats[] = {"long", "short"};
constexpr LPCTSTR kOutputFormats[] = {"binary", "ascii", "seabird", "metric", "english"};
constexpr LPCTSTR kBurstModes[] = {"no", "yes"};
constexpr LPCTSTR kOutputModes[] = {"auto", "polled"};

// The entry of a settings table; an index outside it selects the first.
template <size_t N>
LPCTSTR TableEntry(LPCTSTR const (&table)[N], int nIndex)
{
    return nIndex >= 0 && static_cast<size_t>(nIndex) < N ? table[nIndex] : table[0];
}

CString SontekString(UINT nID, LPCTSTR fallback)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(*text);
    return CString(fallback);
}

// The nth (from 1) blank-separated token of a line, or nothing.
std::optional<CParseToken> NthToken(LPCTSTR line, int nNth)
{
    CParser parser;
    if (!parser.SetString(line))
        return std::nullopt;
    const CParseToken* pToken = nullptr;
    for (int i = 0; i < nNth; ++i) {
        pToken = parser.GetNextToken();
        if (pToken == nullptr)
            return std::nullopt;
    }
    return *pToken;
}

} // namespace

BYTE SontekChecksum8(const BYTE* pBytes, int nCount)
{
    unsigned int nSum = 0xA5;
    for (int i = 0; i < nCount; ++i)
        nSum += pBytes[i];
    return static_cast<BYTE>(nSum & 0xFF);
}

WORD SontekChecksum16(const BYTE* pBytes, int nCount)
{
    unsigned int nSum = 0xA596;
    for (int i = 0; i < nCount; ++i)
        nSum += pBytes[i];
    return static_cast<WORD>(nSum & 0xFFFF);
}

CCommSontek::CCommSontek(void* pOwner) : CCommKorvane(pOwner) {}

CCommSontek::~CCommSontek() = default;

void CCommSontek::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_SONTEK, kSontekTimingMerge);
}

// ---------------------------------------------------------------- dialogue

void CCommSontek::SendText(LPCTSTR text)
{
    if (GetRelayAddr() != -1) {
        SendPassThruNoAck(GetRelayAddr(), reinterpret_cast<const BYTE*>(text), static_cast<int>(std::strlen(text)));
        return;
    }
    WriteStringNoWait(text);
}

void CCommSontek::SendChar(char c)
{
    const char text[2] = {c, '\0'};
    SendText(text);
}

int CCommSontek::SendCmd(LPCTSTR command, DWORD nTimeoutMs)
{
    CDebugObj& debug = GetDebugObj();
    const int nTries = GetTimingValue(CCommTiming::RETRY_COUNT);
    const int nPause = GetTimingValue(CCommTiming::RETRY_PAUSE);
    CString reply;
    bool bReplied = false;
    for (int nTry = 0; nTry < nTries && !bReplied; ++nTry) {
        ClearRxBuffer();
        SendText(command);
        SendChar('\r');
        ResetLine();
        const char* line = getLine(nTimeoutMs, TRUE);
        if (line == nullptr && IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            debug.DiagLineId(IDS_USER_CANCELLED);
            return 0;
        }
        reply = line != nullptr ? line : "";
        CString exchange;
        exchange.Format("SEND: %s   |   RECV: %s", command, static_cast<LPCTSTR>(reply));
        debug.DebugStatusPrintf("%s", static_cast<LPCTSTR>(exchange));
        debug.DiagLine(exchange);
        bReplied = line != nullptr;
        if (!bReplied && nPause > 0 && nTry + 1 < nTries)
            SleepWithMessages(static_cast<DWORD>(nPause));
    }
    if (!bReplied) {
        debug.StatusMsgId(IDS_COMM_TIMEOUT);
        debug.DiagLineId(IDS_COMM_TIMEOUT);
        return 0;
    }
    if (std::strstr(reply, command) == nullptr) {
        const CString text = SontekString(IDS_MISSING_COMMAND_ECHO, "Missing command echo.");
        debug.StatusText(text);
        debug.DiagLine(text);
        return 0;
    }
    debug.DiagLine("   OK");
    return 1;
}

int CCommSontek::WaitPrompt(DWORD nTimeoutMs)
{
    CTickTimer timer(nTimeoutMs);
    while (!timer.IsExpired()) {
        BYTE byte = 0;
        if (ReadByteWithin(byte, std::min(kPromptCharMs, std::max<DWORD>(1, timer.GetRemaining()))) >= 0) {
            if (byte == '>' && GetRxRing().EndsWith("\r\n>"))
                return 1;
            continue;
        }
        if (SleepWithMessages(std::min(kPromptRestMs, timer.GetRemaining())) == 0)
            return 0;
    }
    return 0;
}

int CCommSontek::WaitOK(DWORD nTimeoutMs)
{
    CTickTimer timer(nTimeoutMs);
    while (!timer.IsExpired()) {
        BYTE byte = 0;
        if (ReadByteWithin(byte, std::min(kPromptCharMs, std::max<DWORD>(1, timer.GetRemaining()))) >= 0) {
            if (byte == 'K' && GetRxRing().EndsWith("\r\nOK"))
                return 1;
            continue;
        }
        if (SleepWithMessages(std::min(kPromptRestMs, timer.GetRemaining())) == 0)
            return 0;
    }
    return 0;
}

int CCommSontek::SendCmdWaitPrompt(LPCTSTR command)
{
    GetDebugObj().StatusText(command);
    if (!SendCmd(command, kCommandMs))
        return 0;
    // The setting is taken once the echo came; a late prompt changes nothing.
    WaitPrompt(kPromptMs);
    return 1;
}

int CCommSontek::SendCmdTwice(LPCTSTR command, DWORD nTimeoutMs)
{
    return SendCmd(command, nTimeoutMs) || SendCmd(command, nTimeoutMs) ? 1 : 0;
}

int CCommSontek::EnterCmdMode(int /*nIgnored*/)
{
    CDebugObj& debug = GetDebugObj();
    const CCommOption* pChain = GetCommOption();
    const int nHops = pChain != nullptr ? pChain->GetConnectionCount() : 0;
    const CCommConnection* pLast = nHops > 0 ? pChain->GetConnection(nHops - 1) : nullptr;
    const int nLastType = pLast != nullptr ? pLast->GetType() : -1;
    if (nHops == 1 && (nLastType == CONN_DIRECT || nLastType == CONN_ETHERNET || nLastType == CONN_WIFI)) {
        CCommBase::SendBreak(kBreakMs);
        debug.DiagLine("Sending local break...");
        return WaitForString(">", kWakePromptMs) ? 1 : 0;
    }
    if (nLastType == CONN_PELK_ROUTE) {
        debug.DiagLine("Sending remote break...");
        const int nRelay = GetRelayAddr();
        if (!SendRemoteBreak(static_cast<int>(kBreakMs), nRelay) && !SendRemoteBreak(static_cast<int>(kBreakMs), nRelay))
            return 0;
        return WaitForString(">", kWakePromptMs) ? 1 : 0;
    }
    debug.DiagLine("Sending +++...");
    ClearRxBuffer();
    for (int i = 0; i < 3; ++i) {
        WriteCharNoWait('+');
        SleepWithMessages(kPlusGapMs);
    }
    WriteCharNoWait('\r');
    return WaitForString(">", kWakePromptMs) ? 1 : 0;
}

// ---------------------------------------------------------------- settings

int CCommSontek::WrDateTime()
{
    CDebugObj& debug = GetDebugObj();
    const CTime now = CTime::GetCurrentTime();
    CString commands[2];
    commands[0].Format("time %02d:%02d:%02d", now.GetHour(), now.GetMinute(), now.GetSecond());
    commands[1].Format("date %02d/%02d/%02d", now.GetYear(), now.GetMonth(), now.GetDay());
    for (const CString& command : commands) {
        debug.StatusText(command);
        if (!SendCmd(command, kCommandMs))
            return 0;
        if (!WaitOK(kPromptMs)) {
            debug.DiagLine("   FAIL Wait for OK");
            return 0;
        }
        if (!WaitPrompt(kPromptMs)) {
            debug.DiagLine("   FAIL Wait for prompt");
            return 0;
        }
    }
    return 1;
}

int CCommSontek::RdIntValue(LPCTSTR command, int& nValue)
{
    CDebugObj& debug = GetDebugObj();
    debug.StatusText(command);
    if (!SendCmd(command, kCommandMs))
        return 0;
    const char* line = getLine(kCommandMs, TRUE);
    const std::optional<CParseToken> token = line != nullptr ? NthToken(line, 5) : std::nullopt;
    int nRead = 0;
    if (!token || !TokenToInt(*token, nRead)) {
        debug.DiagLine("  Bad value");
        return 0;
    }
    nValue = nRead;
    debug.DiagPrintf("  value=%ld\r\n", static_cast<long>(nRead));
    WaitPrompt(kPromptMs);
    return 1;
}

BOOL CCommSontek::TokenToInt(const CParseToken& token, int& nValue)
{
    // A real number gives its whole part, as the meter's decimal text is
    // read.
    if (!IsNumericToken(&token) || std::strpbrk(token.m_szText, "0123456789") == nullptr)
        return FALSE;
    errno = 0;
    const long long nRead = std::strtoll(token.m_szText, nullptr, 10);
    if (errno == ERANGE || nRead < std::numeric_limits<int>::min() || nRead > std::numeric_limits<int>::max())
        return FALSE;
    nValue = static_cast<int>(nRead);
    return TRUE;
}

int CCommSontek::RdLogInterval(int& nSeconds)
{
    return RdIntValue("si", nSeconds);
}

int CCommSontek::RdAvgInterval(int& nSeconds)
{
    return RdIntValue("ai", nSeconds);
}

int CCommSontek::WrLogInterval(long nSeconds)
{
    CString command;
    command.Format("si %ld", nSeconds);
    return SendCmdWaitPrompt(command);
}

int CCommSontek::WrAvgInterval(long nSeconds)
{
    CString command;
    command.Format("ai %ld", nSeconds);
    return SendCmdWaitPrompt(command);
}

int CCommSontek::SetDataFormat(int nIndex)
{
    CString command;
    command.Format("df %s", TableEntry(kDataFormats, nIndex));
    return SendCmdWaitPrompt(command);
}

int CCommSontek::SetOutputFormat(int nIndex)
{
    CString command;
    command.Format("of %s", TableEntry(kOutputFormats, nIndex));
    return SendCmdWaitPrompt(command);
}

int CCommSontek::SetBurstMode(int nIndex)
{
    CString command;
    command.Format("bm %s", TableEntry(kBurstModes, nIndex));
    return SendCmdWaitPrompt(command);
}

int CCommSontek::SetOutputMode(int nIndex)
{
    CString command;
    command.Format("om %s", TableEntry(kOutputModes, nIndex));
    return SendCmdWaitPrompt(command);
}

int CCommSontek::SetStartTime(time_t startTime)
{
    const CTime start(static_cast<__time64_t>(startTime));
    CString command;
    command.Format("sd %02d/%02d/%02d", start.GetYear() % 100, start.GetMonth(), start.GetDay());
    if (!SendCmdWaitPrompt(command))
        return 0;
    command.Format("st %02d:%02d:%02d", start.GetHour(), start.GetMinute(), start.GetSecond());
    return SendCmdWaitPrompt(command);
}

int CCommSontek::SaveSetup()
{
    return SendCmdWaitPrompt("savesetup");
}

int CCommSontek::Deploy()
{
    GetDebugObj().StatusText("deploy");
    if (!SendCmd("deploy", kCommandMs))
        return 0;
    return WaitOK(kDeployOkMs);
}

int CCommSontek::PowerOff()
{
    GetDebugObj().StatusText("poweroff");
    if (!SendCmd("poweroff", kCommandMs))
        return 0;
    SleepWithMessages(kPowerOffSettleMs);
    ClearRxBuffer();
    return 1;
}

int CCommSontek::FormatFlash()
{
    GetDebugObj().StatusText("format");
    // An erase goes no further than a command the meter did not echo.
    if (!SendCmd("format", kCommandMs))
        return 0;
    if (!WaitForString("NO): ", kFormatStepMs)) {
        if (!IsUserCancelled())
            GetDebugObj().StatusText("Fail waiting for prompt.");
        return 0;
    }
    SendText("yes\r");
    if (!WaitForString("onds):", kFormatStepMs))
        return 0;
    const int nResult = WaitOK(kFormatEraseMs);
    WaitPrompt(kFormatPromptMs);
    // The erase has begun: no recorder file is left to resume.
    m_strCurFile.Empty();
    m_nLastSample = -1;
    return nResult;
}

// ---------------------------------------------------------------- options

BOOL CCommSontek::ReadOptionLine(CString& line)
{
    const DWORD nWaitMs = static_cast<DWORD>(GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT) +
                                             GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
    const char* reply = getLine(nWaitMs, TRUE);
    if (reply == nullptr)
        return FALSE;
    line = reply;
    return TRUE;
}

int CCommSontek::RdOptionStatus(LPCTSTR command)
{
    GetDebugObj().StatusText(command);
    if (!SendCmd(command, kCommandMs))
        return 0;
    CString line;
    if (!ReadOptionLine(line))
        return 0;
    const std::optional<CParseToken> token = NthToken(line, 1);
    const int nResult = token && std::strstr(token->m_szText, "ERROR") == nullptr ? 1 : 0;
    WaitPrompt(kOptionPromptMs);
    return nResult;
}

int CCommSontek::RdCompassStatus()
{
    return RdOptionStatus("compass");
}

int CCommSontek::RdCtdStatus()
{
    return RdOptionStatus("ctd");
}

int CCommSontek::RdFlowEnabled()
{
    GetDebugObj().StatusText("veq");
    if (!SendCmd("veq", kCommandMs))
        return 0;
    CString line;
    if (!ReadOptionLine(line))
        return 0;
    const int nResult = line.Find("Flow equation type") >= 0 && line.Find("DISABLED") < 0 ? 1 : 0;
    WaitPrompt(kOptionPromptMs);
    return nResult;
}

int CCommSontek::RdConfig(int& nBeams, int& bTempSensor)
{
    constexpr int kBeamsLine = 7;
    constexpr int kTempSensorLine = 13;
    GetDebugObj().StatusText("show conf");
    if (!SendCmd("show conf", kCommandMs))
        return 0;
    SleepWithMessages(static_cast<DWORD>(GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT)));
    CString line;
    int nLine = 0;
    while (nLine < kBeamsLine && ReadOptionLine(line))
        ++nLine;
    if (nLine == kBeamsLine && line.Find("Number of beams") >= 0) {
        const char* text = std::strstr(line, "Number of beams");
        int nParsed = 0;
        if (std::sscanf(text, "Number of beams ---------------- %d", &nParsed) != 1)
            return 0;
        nBeams = nParsed;
    }
    if (nLine == kBeamsLine) {
        while (nLine < kTempSensorLine && ReadOptionLine(line))
            ++nLine;
        if (nLine == kTempSensorLine && line.Find("Temperature sensor") >= 0)
            bTempSensor = line.Find("YES") >= 0 ? 1 : 0;
    }
    WaitPrompt(kOptionPromptMs);
    return 1;
}
