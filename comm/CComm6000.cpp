#include "comm/CComm6000.h"

#include "comm/OrraSettings.h"
#include "comm/PelkTimeCount.h"
#include "core/CDebugObj.h"
#include "core/CParser.h"
#include "core/CTickTimer.h"
#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

IMPLEMENT_DYNAMIC(CComm6000, CCommSonde)

namespace {

constexpr LPCTSTR kDirRule = "==========";
constexpr LPCTSTR kDirUnderline = "----------";
constexpr LPCTSTR kPrompt = "# ";
constexpr LPCTSTR kUploadStartText = "Switch to local";
constexpr LPCTSTR kUploadEmptyText = "OK";
constexpr LPCTSTR kUploadProcedureText = "ng procedure...";
constexpr long kMaxIntervalMinutes = static_cast<long>(std::numeric_limits<DWORD>::max() / 60);

// The sensors the sonde reports: "status 0" gives one group character per
// sensor, "status 1" the variant within the group; the entry holds the
// parameter codes by variant.
struct SParmGroup {
    char group;
    int nCodes;
    int codes[3];
};

constexpr SParmGroup kParmGroups[] = {
    {'1', 3, {52, 51, 53}}, {'2', 1, {54}},         {'3', 3, {1, 2, 3}},     {'4', 2, {6, 7}},
    {'5', 2, {4, 5}},       {'6', 3, {9, 8, 94}},   {'7', 3, {10, 95, 110}}, {'8', 1, {12}},
    {'9', 1, {14}},         {'A', 1, {15}},         {'B', 1, {18}},          {'C', 3, {19, 48, 106}},
    {'D', 2, {23, 22}},     {'E', 1, {28}},         {'H', 1, {37}},
};

const SParmGroup* FindParmGroup(char group)
{
    for (const SParmGroup& entry : kParmGroups) {
        if (entry.group == group)
            return &entry;
    }
    return nullptr;
}

bool Contains(const char* line, LPCTSTR text)
{
    return line != nullptr && std::strstr(line, text) != nullptr;
}

bool IsBlankLine(const char* line)
{
    for (; *line != '\0'; ++line) {
        if (*line != ' ' && *line != '\t')
            return false;
    }
    return true;
}

} // namespace

const char* CComm6000::ReadReplyLine(DWORD nTimeoutMs, BOOL& bCancelled)
{
    const char* line = getLine(nTimeoutMs, TRUE);
    bCancelled = CheckCancelled();
    return bCancelled ? nullptr : line;
}

const char* CComm6000::ReadEchoLine(BOOL& bCancelled)
{
    // The line end of a prompt the sonde printed before the command may
    // arrive after the buffer was emptied: a blank line is not the echo's.
    CTickTimer timer(CmdLineTimeoutMs);
    for (;;) {
        const char* line = ReadReplyLine(std::max<DWORD>(1, timer.GetRemaining()), bCancelled);
        if (line == nullptr || !IsBlankLine(line) || timer.IsExpired())
            return line;
    }
}

BOOL CComm6000::ExitToCmdLine()
{
    return GotoCmdPrompt(TRUE);
}

// ---------------------------------------------------------------- command dialogues

BOOL CComm6000::SendCmdWithEcho(LPCTSTR command)
{
    const int nTries = std::max(1, GetTimingValue(CCommTiming::RETRY_COUNT));
    const char* line = nullptr;
    for (int i = 0; i < nTries && line == nullptr; ++i) {
        ClearRxBuffer();
        WriteStringNoWait(command);
        WriteCharNoWait('\r');
        ResetLine();
        BOOL bCancelled = FALSE;
        line = ReadEchoLine(bCancelled);
        GetDebugObj().DebugStatusPrintf("SEND: %s   |   RECV: %s", command, line != nullptr ? line : "");
        if (bCancelled)
            return FALSE;
    }
    return Contains(line, command) ? TRUE : FALSE;
}

BOOL CComm6000::SendCmdValue(LPCTSTR command, CString& value)
{
    if (!SendCmdWithEcho(command))
        return FALSE;
    BOOL bCancelled = FALSE;
    const char* line = ReadReplyLine(CmdLineTimeoutMs, bCancelled);
    if (line == nullptr)
        return FALSE;
    value = line;
    GetDebugObj().DebugStatusPrintf("SEND: %s   |   RECV: %s", command, value.GetString());
    ResetLine();
    line = ReadReplyLine(CmdLineTimeoutMs, bCancelled);
    return Contains(line, "OK") ? TRUE : FALSE;
}

BOOL CComm6000::ReadConfirmedValue(LPCTSTR command, CString& value)
{
    CString first;
    CString second;
    if (!SendCmdValue(command, first) || !SendCmdValue(command, second))
        return FALSE;
    if (first != second) {
        GetDebugObj().DiagPrintf("%s: two reads disagree ('%s', '%s').\r\n", command, first.GetString(),
                           second.GetString());
        return FALSE;
    }
    value = first;
    return TRUE;
}

// ---------------------------------------------------------------- directory

BOOL CComm6000::ParseDateTime(LPCTSTR date, LPCTSTR time, BOOL bSeconds, CTime& result, BOOL& bTwoDigitYear)
{
    int dateFields[3] = {};
    int timeFields[3] = {};
    if (date == nullptr || time == nullptr || !ScanIntegers(date, '/', dateFields, 3) ||
        !ScanIntegers(time, ':', timeFields, bSeconds ? 3 : 2))
        return FALSE;
    const int nMonth = dateFields[0];
    const int nDay = dateFields[1];
    const int nYear = dateFields[2];
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31 || timeFields[0] > 23 || timeFields[1] > 59 ||
        timeFields[2] > 59)
        return FALSE;
    bTwoDigitYear = nYear < 100 ? TRUE : FALSE;
    result = CTime(ExpandYear(nYear), nMonth, nDay, timeFields[0], timeFields[1], timeFields[2]);
    return result.GetTime() != -1 ? TRUE : FALSE;
}

BOOL CComm6000::ParseDirLine(LPCTSTR line, CSondeFile& file)
{
    CParser parser(1024, ' ');
    if (!parser.SetString(line))
        return FALSE;
    const CParseToken* pToken = parser.GetNextToken();
    if (!IsNumericToken(pToken))
        return FALSE;
    const long nNumber = std::strtol(pToken->m_szText, nullptr, 10);
    if (nNumber < 0 || nNumber > 255)
        return FALSE;
    CString fields[4];
    for (CString& field : fields) {
        pToken = parser.GetNextToken();
        if (pToken == nullptr)
            return FALSE;
        field = pToken->m_szText;
    }
    CTime first;
    CTime last;
    BOOL bTwoDigits = FALSE;
    SetFourDigitYear(1);
    if (!ParseDateTime(fields[0], fields[1], FALSE, first, bTwoDigits))
        return FALSE;
    if (bTwoDigits)
        SetFourDigitYear(0);
    BOOL bEndTwoDigits = FALSE;
    if (!ParseDateTime(fields[2], fields[3], FALSE, last, bEndTwoDigits))
        return FALSE;
    pToken = parser.GetNextToken();
    if (!IsNumericToken(pToken))
        return FALSE;
    // A row's interval that does not fit the entry's seconds is no sonde's
    // (strtol holds an overlong number at LONG_MAX, which fails here too).
    const long nMinutes = std::strtol(pToken->m_szText, nullptr, 10);
    if (nMinutes < 0 || nMinutes > kMaxIntervalMinutes)
        return FALSE;
    pToken = parser.GetNextToken();
    file.m_name = pToken != nullptr ? pToken->m_szText : "";
    file.m_size = 0;
    file.m_first = first;
    file.m_last = last;
    file.m_interval = static_cast<DWORD>(nMinutes * 60);
    file.m_key = static_cast<BYTE>(nNumber);
    file.m_discrete = nMinutes == 0 ? 1 : 0;
    file.m_empty = 0;
    return TRUE;
}

BOOL CComm6000::ReadDirectory(CSondeFilePtrArray& files)
{
    files.DeleteAll();
    if (!SendCmdWithEcho("dir"))
        return FALSE;
    const DWORD nTimeout = ScreenTimeoutMs();
    BOOL bCancelled = FALSE;
    const char* line = ReadReplyLine(nTimeout, bCancelled);
    if (!Contains(line, kDirRule))
        return FALSE;
    line = ReadReplyLine(nTimeout, bCancelled);
    if (!Contains(line, "File") || !Contains(line, "Description"))
        return FALSE;
    line = ReadReplyLine(nTimeout, bCancelled);
    if (!Contains(line, kDirUnderline))
        return FALSE;
    for (;;) {
        ResetLine();
        line = ReadReplyLine(nTimeout, bCancelled);
        if (line == nullptr)
            return FALSE;
        if (IsBlankLine(line) || Contains(line, kDirRule)) {
            WaitForString(kPrompt, nTimeout);
            return TRUE;
        }
        auto pFile = std::make_unique<CSondeFile>();
        if (!ParseDirLine(line, *pFile)) {
            GetDebugObj().DiagPrintf("Sonde directory: unreadable line '%s'.\r\n", line);
            return FALSE;
        }
        files.Add(pFile.release());
    }
}

BOOL CComm6000::ReadDirectoryWithRetry(CSondeFilePtrArray& files)
{
    if (ReadDirectory(files))
        return TRUE;
    if (IsUserCancelled())
        return FALSE;
    SleepWithMessages(static_cast<DWORD>(GetTimingValue(CCommTiming::RETRY_PAUSE)));
    files.DeleteAll();
    return ReadDirectory(files);
}

// ---------------------------------------------------------------- upload

BOOL CComm6000::UploadUnattendedFile(LPCTSTR savePath, CTime& from, CTime& to)
{
    COrraSettings& settings = GetOrraSettings();
    settings.SetAcquireResult(0);
    CSondeFilePtrArray files;
    if (!ReadDirectoryWithRetry(files)) {
        GetDebugObj().StatusText("Can't get sonde directory.");
        return FALSE;
    }
    const CSondeFile* pFile = SelectUploadWindow(files, from, to);
    if (pFile == nullptr)
        return FALSE;
    const long nFrom = TimeToPelkSecs(from);
    const long nTo = TimeToPelkSecs(to);
    if (nFrom < 0 || nTo < 0) {
        // The sonde counts time from 1984 and only to 2051: a window outside
        // that cannot be asked for.
        GetDebugObj().DiagPrintf("Upload window %s - %s outside the sonde's time count.\r\n",
                           from.Format("%m/%d/%Y %H:%M:%S").GetString(), to.Format("%m/%d/%Y %H:%M:%S").GetString());
        GetDebugObj().StatusText("Upload window outside the sonde's time range.");
        return FALSE;
    }
    GetDebugObj().StatusText("Uploading file...");
    CString command;
    command.Format("uploadwin %d %ld %ld", static_cast<int>(pFile->m_key), nFrom, nTo);
    if (!SendCmdWithEcho(command))
        return FALSE;

    BOOL bSwitchToLocal = FALSE;
    for (int i = 0; i < UploadReplyLines && !bSwitchToLocal; ++i) {
        ResetLine();
        BOOL bCancelled = FALSE;
        const char* line = ReadReplyLine(UploadReplyTimeoutMs, bCancelled);
        if (bCancelled)
            return FALSE;
        if (Contains(line, kUploadStartText)) {
            bSwitchToLocal = TRUE;
        } else if (Contains(line, kUploadEmptyText)) {
            GetDebugObj().StatusText("No new data.");
            settings.SetAcquireResult(ACQUIRE_NO_NEW_DATA);
            return FALSE;
        }
    }
    if (!bSwitchToLocal && !WaitForString(kUploadProcedureText, 3 * ScreenTimeoutMs()))
        return FALSE;
    const int nResult = KermitRecvFile(GetTxCharSpace(), savePath);
    if (nResult >= 0)
        return TRUE;
    GetDebugObj().DiagPrintf("Sonde upload: Kermit receive failed (%d).\r\n", nResult);
    const BYTE abort[AbortByteCount] = {AbortByte, AbortByte, AbortByte, AbortByte};
    WriteBuffer(abort, AbortByteCount, 0);
    return FALSE;
}

// ---------------------------------------------------------------- status

BOOL CComm6000::RdLogStatus(SSondeLogStatus& status)
{
    CString logging;
    if (!ReadConfirmedValue("status 8", logging))
        return FALSE;
    if (logging.GetLength() != 1) {
        ShowWarningBox("Unable to get sonde log status.");
        return FALSE;
    }
    if (logging != "1") {
        status.m_nLogging = 0;
        ShowWarningBox("Sonde is not in unattended log mode.");
        return FALSE;
    }
    status.m_nLogging = 1;
    status.m_nLogInterval = -1;
    status.m_nSpare = 0;
    CString clock;
    if (!SendCmdValue("status 5", clock))
        return FALSE;
    CParser parser(1024, ' ');
    if (!parser.SetString(clock))
        return FALSE;
    const CParseToken* pDate = parser.GetNextToken();
    const CString date = pDate != nullptr ? pDate->m_szText : "";
    const CParseToken* pTime = parser.GetNextToken();
    const CString time = pTime != nullptr ? pTime->m_szText : "";
    CTime sondeTime;
    BOOL bTwoDigits = FALSE;
    SetFourDigitYear(1);
    if (!ParseDateTime(date, time, TRUE, sondeTime, bTwoDigits)) {
        GetDebugObj().DiagPrintf("Sonde clock unreadable: '%s'.\r\n", clock.GetString());
        return FALSE;
    }
    if (bTwoDigits)
        SetFourDigitYear(0);
    status.m_sondeTime = sondeTime;
    CSondeFilePtrArray files;
    if (!ReadDirectoryWithRetry(files)) {
        status.m_nLogInterval = -1;
        return TRUE;
    }
    const CSondeFile* pFile = files.FindLastUnattended();
    status.m_nLogInterval = pFile != nullptr ? static_cast<long>(pFile->m_interval) : 0;
    return TRUE;
}

// ---------------------------------------------------------------- parameter list

BOOL CComm6000::DecodeParmList(const CString& groups, const CString& variants, CString& codes)
{
    codes.Empty();
    if (groups.GetLength() != variants.GetLength())
        return FALSE;
    for (int i = 0; i < groups.GetLength(); ++i) {
        const SParmGroup* pGroup = FindParmGroup(groups[i]);
        const char variant = variants[i];
        if (pGroup == nullptr || variant < '0' || variant > '9')
            return FALSE;
        const int nVariant = variant - '0';
        if (nVariant >= pGroup->nCodes)
            return FALSE;
        codes.AppendFormat("%d ", pGroup->codes[nVariant]);
    }
    return TRUE;
}

BOOL CComm6000::RdParmList(CString& reply)
{
    CString groups;
    CString variants;
    if (!ReadConfirmedValue("status 0", groups) || !ReadConfirmedValue("status 1", variants))
        return FALSE;
    if (!DecodeParmList(groups, variants, reply)) {
        GetDebugObj().DiagPrintf("Sonde sensor list not understood: groups '%s', variants '%s'.\r\n", groups.GetString(),
                           variants.GetString());
        return FALSE;
    }
    return TRUE;
}
