// The words typed at the sonde's "# " command line: the sensor words
// (start, stop, keep warm, one data line, wipe), the continuous run output,
// the calibration and identification words, and the parameter list of a
// sonde that hangs on a logger's SDI-12 bus.

#include "comm/CCommSonde.h"

#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/StringTable.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr DWORD kWordEchoMs = 1000;
constexpr DWORD kWordReplyMs = 1000;
constexpr DWORD kDataEchoMs = 4000;
// The sonde needs a moment after "measure 1" (and between its tries)
// before it takes the next command.
constexpr DWORD kStartPauseMs = 113;
constexpr DWORD kWordsAfterWakeMs = 500;
constexpr DWORD kAfterRunRestartMs = 1000;
constexpr LPCTSTR kWordsRunWord = "   run";
constexpr LPCTSTR kWordsPrompt = "# ";

constexpr DWORD kSdiRetryPauseMs = 1100;
constexpr int kMaxSdiContinuations = 10;
constexpr LPCTSTR kParaMark = "PARA^M^J";
constexpr UINT IDS_UNKNOWN_SENSOR_YID = 62494;
constexpr LPCTSTR kUnknownSensorYid = "Unknown sensor YID: '%d'.  Please contact Korvane for support.";

CSondeParmLookup* g_sondeParmLookup = nullptr;

bool WordContains(const char* text, LPCTSTR part)
{
    return text != nullptr && std::strstr(text, part) != nullptr;
}

// The number the text begins with (blanks before it allowed), as "%ld" and
// "%f" read it; nothing when it does not begin with one.
std::optional<long> ParseLong(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || errno != 0)
        return std::nullopt;
    return value;
}

std::optional<double> ParseReal(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::vector<std::string> SplitBlanks(const char* text)
{
    std::vector<std::string> tokens;
    std::string token;
    for (const char* pos = text; *pos != '\0'; ++pos) {
        if (std::isspace(static_cast<unsigned char>(*pos))) {
            if (!token.empty())
                tokens.push_back(token);
            token.clear();
        } else {
            token += *pos;
        }
    }
    if (!token.empty())
        tokens.push_back(token);
    return tokens;
}

// A whole token of three numbers with the separator, as "%d/%d/%d" reads it
// (a sign or trailing text is refused; the values are not used).
bool IsTriple(const std::string& token, char separator)
{
    int fields[3] = {};
    return CCommSonde::ScanIntegers(token.c_str(), separator, fields, 3) != FALSE;
}

// A whole token that is a number, its float value.
std::optional<float> ParseValueToken(const std::string& token)
{
    char* end = nullptr;
    const float value = std::strtof(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0' || !std::isfinite(value))
        return std::nullopt;
    return value;
}

DWORD FloatBits(float value)
{
    DWORD bits = 0;
    static_assert(sizeof(bits) == sizeof(value));
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

void SdiFailure(LPCTSTR text)
{
    ShowWarningBox(text);
}

} // namespace

CSondeParmLookup* GetSondeParmLookup()
{
    return g_sondeParmLookup;
}

void SetSondeParmLookup(CSondeParmLookup* lookup)
{
    g_sondeParmLookup = lookup;
}

// ---------------------------------------------------------------- sensor words

BOOL CCommSonde::SendSensorWord(LPCTSTR word, DWORD nEchoMs, DWORD nReplyMs, CString& reply, BOOL& bEcho)
{
    bEcho = FALSE;
    reply.Empty();
    ClearRxBuffer();
    WriteStringNoWait(CString(word) + "\r");
    ResetLine();
    const char* line = getLine(nEchoMs, TRUE);
    if (CheckCancelled())
        return FALSE;
    if (line == nullptr)
        return FALSE;
    bEcho = TRUE;
    const std::string echo(line);
    std::string answer = echo;
    if (nReplyMs > 0 && WordContains(echo.c_str(), word)) {
        ResetLine();
        line = getLine(nReplyMs, TRUE);
        if (CheckCancelled())
            return FALSE;
        answer = line != nullptr ? line : "";
    }
    GetDebugObj().DebugStatusPrintf("SEND: %s   |   RECV: %s %s", word, echo.c_str(), answer.c_str());
    reply = CString(answer);
    if (!answer.empty() && answer[0] == '?')
        return FALSE;
    return TRUE;
}

BOOL CCommSonde::SendMeasureWord(LPCTSTR word, BOOL bPauseAfterReply)
{
    const int nTries = GetTimingValue(CCommTiming::RETRY_COUNT);
    for (int i = 0; i < nTries; ++i) {
        if (i > 0 && bPauseAfterReply)
            SleepWithMessages(kStartPauseMs);
        CString reply;
        BOOL bEcho = FALSE;
        const BOOL bSent = SendSensorWord(word, kWordEchoMs, kWordReplyMs, reply, bEcho);
        if (IsUserCancelled())
            return FALSE;
        if (!bEcho)
            continue;
        if (bPauseAfterReply)
            SleepWithMessages(kStartPauseMs);
        return bSent && reply.Find("OK") >= 0 ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL CCommSonde::StartSensor()
{
    return SendMeasureWord("measure 1", TRUE);
}

BOOL CCommSonde::StopSensor()
{
    return SendMeasureWord("measure 0", FALSE);
}

BOOL CCommSonde::KeepSensorWarm()
{
    ClearRxBuffer();
    WriteCharNoWait('\r');
    ResetLine();
    getLine(kWordEchoMs, TRUE);
    return TRUE;
}

BOOL CCommSonde::ReadData(CString& reply)
{
    BOOL bEcho = FALSE;
    return SendSensorWord("data", kDataEchoMs, kWordReplyMs, reply, bEcho);
}

BOOL CCommSonde::WipeTurbidity(long& nReply)
{
    CString reply;
    BOOL bEcho = FALSE;
    if (!SendSensorWord("twipe", kWordEchoMs, kWordReplyMs, reply, bEcho))
        return FALSE;
    const std::optional<long> value = ParseLong(reply);
    if (!value)
        return FALSE;
    nReply = *value;
    return TRUE;
}

// ---------------------------------------------------------------- continuous output

BOOL CCommSonde::ParseRunLine(LPCTSTR line, CDWordArray& values, BOOL bRequireDateTime)
{
    values.RemoveAll();
    const std::vector<std::string> tokens = SplitBlanks(line);
    size_t next = 0;
    // The date and time lead the line when the sonde is set to send them;
    // the caller stamps the sample itself, so only their form is checked.
    if (next < tokens.size() && (bRequireDateTime || tokens[next].find('/') != std::string::npos)) {
        if (!IsTriple(tokens[next], '/'))
            return FALSE;
        ++next;
    }
    if (bRequireDateTime && next >= tokens.size())
        return FALSE;
    if (next < tokens.size() && (bRequireDateTime || tokens[next].find(':') != std::string::npos)) {
        if (!IsTriple(tokens[next], ':'))
            return FALSE;
        ++next;
    }
    for (; next < tokens.size(); ++next) {
        const std::optional<float> value = ParseValueToken(tokens[next]);
        if (!value) {
            values.RemoveAll();
            return FALSE;
        }
        values.Add(FloatBits(*value));
    }
    return values.GetSize() > 0 ? TRUE : FALSE;
}

BOOL CCommSonde::ReadRunData(CDWordArray& values)
{
    ClearRxBuffer();
    values.RemoveAll();
    const BOOL bRequire = GetSondeSettings().IsRequireSondeDiscreteRunTimeDate();
    CTickTimer timer(static_cast<DWORD>(GetTimingValue(CCommTiming::LONG_TIMEOUT_2)));
    while (!timer.IsExpired()) {
        ResetLine();
        const char* line = getLine(std::max<DWORD>(1, timer.GetRemaining()), TRUE);
        if (CheckCancelled())
            return FALSE;
        if (line == nullptr)
            break;
        if (ParseRunLine(line, values, bRequire))
            return TRUE;
    }
    // The sonde has stopped its output: start it again for the next read.
    WriteStringNoWait(CString(kWordsRunWord) + "\r");
    SleepWithMessages(kAfterRunRestartMs);
    ClearRxBuffer();
    values.RemoveAll();
    return FALSE;
}

// ---------------------------------------------------------------- calibration and identification

BOOL CCommSonde::SendCmdGetReply(CString& reply, LPCTSTR command, DWORD nReplyWaitMs, BOOL bReadReply)
{
    reply.Empty();
    WakeSonde();
    SleepWithMessages(kWordsAfterWakeMs);
    ClearRxBuffer();
    if (CheckCancelled())
        return FALSE;
    const DWORD nEchoMs = static_cast<DWORD>(GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT));
    WriteStringNoWait(command);
    ResetLine();
    const char* line = getLine(nEchoMs, TRUE);
    if (CheckCancelled())
        return FALSE;
    const std::string echo = line != nullptr ? line : "";
    std::string answer = echo;
    if (bReadReply) {
        ResetLine();
        line = getLine(nReplyWaitMs, TRUE);
        if (CheckCancelled())
            return FALSE;
        answer = line != nullptr ? line : "";
    }
    GetDebugObj().DebugStatusPrintf("SEND: %s   |   RECV: %s %s", command, echo.c_str(), answer.c_str());
    reply = CString(answer);
    return WaitForString(kWordsPrompt, nEchoMs);
}

BOOL CCommSonde::NewCal()
{
    CString reply;
    return SendCmdGetReply(reply, "newcal\r", ScreenTimeoutMs(), TRUE);
}

int CCommSonde::GetCalPoints()
{
    CString reply;
    if (!SendCmdGetReply(reply, "calpoints\r", ScreenTimeoutMs(), TRUE))
        return -1;
    const std::optional<long> value = ParseLong(reply);
    return value && *value >= 0 ? static_cast<int>(*value) : -1;
}

BOOL CCommSonde::SendCalCmd(CString& reply, LPCTSTR command, int nWaitSeconds)
{
    return SendCmdGetReply(reply, command, static_cast<DWORD>(std::max(nWaitSeconds, 0)) * 1000, TRUE);
}

BOOL CCommSonde::OverrideCal()
{
    CString reply;
    return SendCmdGetReply(reply, "override\r", 0, FALSE);
}

int CCommSonde::RdVersion()
{
    CString reply;
    if (!SendCmdGetReply(reply, " ver\r", ScreenTimeoutMs(), TRUE))
        return -1;
    const std::optional<double> value = ParseReal(reply);
    if (!value || *value < 0 || *value > 1.0e6)
        return -1;
    return static_cast<int>(std::lround(*value * 100.0));
}

int CCommSonde::RdSdiAddr()
{
    CString reply;
    if (!SendCmdGetReply(reply, "sdiaddr\r", ScreenTimeoutMs(), TRUE))
        return -1;
    const std::optional<long> value = ParseLong(reply);
    return value && *value >= 0 && *value <= INT_MAX ? static_cast<int>(*value) : -1;
}

// ---------------------------------------------------------------- the SDI-12 parameter list

BOOL CCommSonde::CollectSdiParmText(CString& text, char address, int nLoggerAddress, int nTimeoutMs,
                                    BOOL bContinuous)
{
    CString command;
    command.Format("%cZPARA!", address);
    CString reply;
    if (!SdiPassThru(reply, command, nLoggerAddress, nTimeoutMs)) {
        SleepWithMessages(kSdiRetryPauseMs);
        if (!SdiPassThru(reply, command, nLoggerAddress, nTimeoutMs)) {
            SdiFailure("Fail requesting sonde parameter settings.");
            return FALSE;
        }
    }
    text = reply;
    command.Format(bContinuous ? "%cZ!" : "%cZ\\!", address);
    for (int i = 0; i < kMaxSdiContinuations; ++i) {
        if (!SdiPassThru(reply, command, nLoggerAddress, nTimeoutMs) || reply.IsEmpty()) {
            SdiFailure("Fail requesting cont. sonde parameter settings.");
            return FALSE;
        }
        if (reply[0] != address) {
            SdiFailure("Mismatched SDI-12 address.");
            return FALSE;
        }
        if (reply.GetLength() == 1)
            return TRUE;
        const CString piece = reply.Mid(1);
        if (piece.Find("?Command") >= 0) {
            CString message;
            message.Format("Bad sonde respond '%s'", static_cast<LPCTSTR>(reply));
            SdiFailure(message);
            return FALSE;
        }
        text += piece;
        const int nPiece = piece.GetLength();
        if (bContinuous && nPiece >= 3 && piece[nPiece - 2] == '#' && piece[nPiece - 1] == '_')
            return TRUE;
    }
    SdiFailure("Sonde respond contains more than 10 lines.");
    return FALSE;
}

BOOL CCommSonde::ParseSdiParmText(const CString& text, CDWordArray& nids)
{
    const char* start = text.GetLength() > 1 ? std::strstr(static_cast<LPCTSTR>(text) + 1, kParaMark) : nullptr;
    if (start == nullptr) {
        SdiFailure("Fail parsing sonde parameter command.");
        return FALSE;
    }
    for (const char* pos = start + std::strlen(kParaMark); *pos != '\0';) {
        if (!std::isdigit(static_cast<unsigned char>(*pos))) {
            ++pos;
            continue;
        }
        const char* end = pos;
        while (std::isdigit(static_cast<unsigned char>(*end)))
            ++end;
        const std::optional<long> code = ParseLong(std::string(pos, end).c_str());
        if (!code || *code > 0xFFFF) {
            SdiFailure("Fail parsing sonde parameter.");
            return FALSE;
        }
        CSondeParmLookup* lookup = GetSondeParmLookup();
        const DWORD nid = lookup != nullptr ? lookup->FindParmIndex(static_cast<DWORD>(*code)) : 0xFFFFFFFF;
        if (nid == 0xFFFFFFFF) {
            CString message;
            const std::optional<std::string> format = AfxResolveString(IDS_UNKNOWN_SENSOR_YID);
            message.Format(format ? format->c_str() : kUnknownSensorYid, static_cast<int>(*code));
            SdiFailure(message);
            return FALSE;
        }
        nids.Add(nid);
        pos = end;
    }
    return TRUE;
}

BOOL CCommSonde::RdSdiParmList(CDWordArray& nids, char address, int nLoggerAddress, int nTimeoutMs, BOOL bContinuous)
{
    nids.RemoveAll();
    CString text;
    if (!CollectSdiParmText(text, address, nLoggerAddress, nTimeoutMs, bContinuous))
        return FALSE;
    if (!ParseSdiParmText(text, nids)) {
        nids.RemoveAll();
        return FALSE;
    }
    return TRUE;
}
