// The sonde's VT100 menus: where the sonde is, the walks between menus by
// their keys, the file directory as the upload menu lists it, the upload of
// the unattended file through the time-window screens, and the log status
// read from the unattended and date-and-time screens.

#include "comm/CCommSonde.h"

#include "comm/OrraSettings.h"
#include "core/CDebugObj.h"
#include "core/CParser.h"
#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct SStateEntry {
    LPCTSTR name;
    LPCTSTR title; // null: recognised otherwise
};

// In state-code order.
constexpr SStateEntry kStates[CCommSonde::NUM_STATES] = {
    {"Unknown", nullptr},
    {"Command line", nullptr},
    {"Menu", nullptr},
    {"Main menu", "Main"},
    {"Run menu", "Run setup"},
    {"Cal menu", "Calibrate"},
    {"File menu", "File"},
    {"Status menu", "Status"},
    {"System menu", "System setup"},
    {"Report menu", "Report setup"},
    {"Sensor menu", "Sensors enabled"},
    {"Advanced menu", "Advanced"},
    {"Discrete sample menu", "Discrete sample"},
    {"Log sample menu", "Logging"},
    {"Unattended menu", "Unattended setup"},
    {"Time window menu", "Time window"},
    {"File type menu", "File type"},
    {"Upload menu", "<upload menu holder>"},
    {"Date/time setup", "Date & time setup"},
    {"Directory menu", "<directory menu holder>"},
    {"File details menu", "File details"},
};

constexpr LPCTSTR kScreenStart = "[1;1H";
// The upload menu has no title bar: its first line is the column header.
constexpr LPCTSTR kUploadHeaderStart = "  Fi";
constexpr int kGotoMainTries = 10;
constexpr DWORD kBeforeWindowMs = 1500;
constexpr DWORD kBeforeUploadMs = 1205;

bool StartsWith(const char* text, LPCTSTR prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool SondeMenuContains(const char* text, LPCTSTR part)
{
    return text != nullptr && std::strstr(text, part) != nullptr;
}

bool IsGlpName(const CString& name)
{
    return SondeMenuContains(name, ".glp") || SondeMenuContains(name, ".GLP");
}

CString MenuKey(int nIndex)
{
    CString key;
    key += static_cast<char>(nIndex < 9 ? '1' + nIndex : 'A' + (nIndex - 9));
    return key;
}

} // namespace

// ---------------------------------------------------------------- states

LPCTSTR CCommSonde::GetStateName(int nState)
{
    if (nState < 0 || nState >= NUM_STATES)
        return kStates[STATE_UNKNOWN].name;
    return kStates[nState].name;
}

int CCommSonde::LookupTitle(LPCTSTR line)
{
    const char* pos = line;
    while (*pos == '-')
        ++pos;
    const char* end = std::strchr(pos, '-');
    const std::string title = end != nullptr ? std::string(pos, end) : std::string(pos);
    for (int i = 0; i < NUM_STATES; ++i) {
        if (kStates[i].title != nullptr && title == kStates[i].title)
            return i;
    }
    return STATE_UNKNOWN;
}

int CCommSonde::ClassifyScreenLine(LPCTSTR line)
{
    if (StartsWith(line, kUploadHeaderStart))
        return STATE_UPLOAD;
    if (!StartsWith(line, "----"))
        return STATE_MENU;
    const int nState = LookupTitle(line);
    return nState != STATE_UNKNOWN ? nState : STATE_MENU;
}

DWORD CCommSonde::ScreenTimeoutMs() const
{
    return static_cast<DWORD>(GetTimingValue(CCommTiming::LONG_TIMEOUT_1));
}

BOOL CCommSonde::ReadCleanLine(CString& line, DWORD nTimeoutMs)
{
    ResetLine();
    const char* raw = getLine(nTimeoutMs, TRUE);
    if (raw == nullptr || CheckCancelled())
        return FALSE;
    std::string clean;
    for (const char* pos = raw; *pos != '\0'; ++pos) {
        const unsigned char ch = static_cast<unsigned char>(*pos);
        if (ch >= 32 && ch != 127)
            clean += static_cast<char>(ch);
    }
    line = CString(clean);
    return TRUE;
}

int CCommSonde::DetectSondeState()
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    const DWORD nFirstMs = 5 * static_cast<DWORD>(GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT));
    const char* line = nullptr;
    for (int attempt = 0; attempt < 2 && line == nullptr; ++attempt) {
        ClearRxBuffer();
        WriteCharNoWait('\r');
        ResetLine();
        line = getLine(attempt == 0 ? nFirstMs : nScreenMs, TRUE);
    }
    if (line == nullptr) {
        GetDebugObj().StatusMsgId(IDS_COMM_TIMEOUT);
        return STATE_UNKNOWN;
    }
    std::string reply(line);
    if (reply.empty()) {
        // At its prompt the sonde answers with a line end and "# " alone.
        const BYTE* bytes = getBytes(2, nScreenMs / 2);
        if (bytes == nullptr) {
            GetDebugObj().StatusMsgId(IDS_COMM_TIMEOUT);
            return STATE_UNKNOWN;
        }
        reply.assign(reinterpret_cast<const char*>(bytes), 2);
    }
    int nState = STATE_UNKNOWN;
    if (StartsWith(reply.c_str(), "# ") || StartsWith(reply.c_str(), "?C")) {
        nState = STATE_CMDLINE;
    } else if (WaitForString(kScreenStart, nScreenMs)) {
        ResetLine();
        line = getLine(nScreenMs, TRUE);
        if (line == nullptr) {
            GetDebugObj().StatusMsgId(IDS_COMM_TIMEOUT);
            return STATE_UNKNOWN;
        }
        nState = ClassifyScreenLine(line);
    }
    if (nState != STATE_UNKNOWN) {
        GetDebugObj().StatusPrintf("Found sonde state: %s", GetStateName(nState));
        GetDebugObj().DiagPrintf("Found sonde state: %s\r\n", GetStateName(nState));
    }
    return nState;
}

// ---------------------------------------------------------------- walks

BOOL CCommSonde::EnterMenu()
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    const int nTries = GetTimingValue(CCommTiming::RETRY_COUNT);
    for (int i = 0; i < nTries && !IsUserCancelled(); ++i) {
        if (i > 0)
            SleepWithMessages(static_cast<DWORD>(GetTimingValue(CCommTiming::RETRY_PAUSE)));
        ClearRxBuffer();
        WriteStringNoWait("MENU\r");
        if (!WaitForString(MenuHeader, nScreenMs)) {
            GetDebugObj().DiagLine("EnterMenu(): Fail recv menu header.  Possible cause: sonde not in VT100 mode.");
            continue;
        }
        ResetLine();
        const char* line = getLine(nScreenMs, TRUE);
        if (CheckCancelled())
            return FALSE;
        if (line == nullptr) {
            GetDebugObj().DiagLine("EnterMenu(): timeout recv menu line.");
            return FALSE;
        }
        const std::string title(line);
        GetDebugObj().DebugStatusPrintf("SEND: MENU   |   RECV: %s", title.c_str());
        if (!WaitForString(ScreenEnd, nScreenMs))
            GetDebugObj().DiagLine("EnterMenu(): fail recv 'previous menu)'.");
        if (LookupTitle(title.c_str()) == STATE_MAIN)
            return TRUE;
    }
    return FALSE;
}

int CCommSonde::SendMenuKeys(LPCTSTR keys, BOOL bWait)
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    const size_t nKeys = std::strlen(keys);
    int nState = STATE_UNKNOWN;
    for (size_t i = 0; i < nKeys; ++i) {
        ClearRxBuffer();
        WriteCharNoWait(static_cast<BYTE>(keys[i]));
        if (!WaitForString(kScreenStart, nScreenMs)) {
            nState = STATE_UNKNOWN;
        } else {
            ResetLine();
            const char* line = getLine(nScreenMs, TRUE);
            if (CheckCancelled() || line == nullptr)
                return STATE_UNKNOWN;
            GetDebugObj().DebugStatusPrintf("%s", line);
            nState = ClassifyScreenLine(line);
            if (i + 1 == nKeys && !bWait)
                return nState;
            WaitForString(ScreenEnd, nScreenMs);
        }
        TxCharPause();
    }
    return nState;
}

BOOL CCommSonde::GotoMainMenu()
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    for (int i = 0; i < kGotoMainTries && !IsUserCancelled(); ++i) {
        ClearRxBuffer();
        SendEscape();
        if (WaitForString(MenuHeader, nScreenMs)) {
            ResetLine();
            const char* line = getLine(nScreenMs, TRUE);
            if (CheckCancelled() || line == nullptr)
                return FALSE;
            const std::string title(line);
            WaitForString(ScreenEnd, nScreenMs);
            if (LookupTitle(title.c_str()) == STATE_MAIN)
                return TRUE;
        }
        TxCharPause();
    }
    return FALSE;
}

int CCommSonde::GotoUnattendedMenu()
{
    int nState = DetectSondeState();
    if (nState == STATE_CMDLINE) {
        if (!EnterMenu())
            return 0;
        nState = STATE_MAIN;
    } else if (nState == STATE_LOGGING) {
        return 2;
    } else if (nState == STATE_UNATTENDED) {
        return 1;
    } else if (nState != STATE_UNKNOWN && nState != STATE_MAIN) {
        nState = STATE_MENU;
    }
    if (nState == STATE_UNKNOWN)
        return 0;
    if (nState == STATE_MENU && !GotoMainMenu())
        return 0;
    switch (SendMenuKeys("12", TRUE)) {
    case STATE_LOGGING:
        return 2;
    case STATE_UNATTENDED:
        return 1;
    default:
        return 0;
    }
}

BOOL CCommSonde::GotoMainMenuFromAny()
{
    ClearRxBuffer();
    if (DetectSondeState() == STATE_CMDLINE)
        return EnterMenu();
    GotoMainMenu();
    return TRUE;
}

BOOL CCommSonde::GotoDiscreteSample()
{
    ClearRxBuffer();
    BOOL bMain = FALSE;
    if (DetectSondeState() == STATE_CMDLINE) {
        if (!EnterMenu())
            return FALSE;
        bMain = TRUE;
    } else {
        bMain = GotoMainMenu();
    }
    if (bMain)
        SendMenuKeys("111", FALSE);
    return TRUE;
}

// ---------------------------------------------------------------- directory

int CCommSonde::MapPosition(int nState, LPCTSTR routine)
{
    if (nState == STATE_CMDLINE) {
        if (EnterMenu()) {
            GetDebugObj().StatusPrintf("%s", "Sonde: entered main menu");
            GetDebugObj().DiagLine("Sonde: entered main menu");
            return STATE_MAIN;
        }
        GetDebugObj().DiagPrintf("%s():Fail enter menu.\r\n", routine);
        return STATE_UNKNOWN;
    }
    if (nState == STATE_UNKNOWN || nState == STATE_MAIN || nState == STATE_FILE || nState == STATE_UPLOAD)
        return nState;
    return STATE_MENU;
}

int CCommSonde::FindDirectoryPosition(LPCTSTR routine, BOOL bStopOnCancel)
{
    int nPosition = MapPosition(DetectSondeState(), routine);
    if (nPosition != STATE_UNKNOWN && nPosition != STATE_MENU)
        return nPosition;
    GetDebugObj().DiagPrintf("%s():retry to detemine sonde position.\r\n", routine);
    if (bStopOnCancel && IsUserCancelled())
        return STATE_UNKNOWN;
    return MapPosition(DetectSondeState(), routine);
}

BOOL CCommSonde::RmGotoUploadMenu(CSondeFilePtrArray& files)
{
    static constexpr LPCTSTR kRoutine = "RmGotoUploadMenu";
    int nPosition = FindDirectoryPosition(kRoutine, TRUE);
    if (nPosition == STATE_UNKNOWN)
        return FALSE;
    if (nPosition == STATE_MENU) {
        if (!GotoMainMenu()) {
            GetDebugObj().DiagPrintf("%s():Fail goto main menu.\r\n", kRoutine);
            return FALSE;
        }
        nPosition = STATE_MAIN;
    }
    LPCTSTR keys = "31";
    LPCTSTR from = "Main";
    if (nPosition == STATE_FILE) {
        keys = "1";
        from = "file";
    } else if (nPosition == STATE_UPLOAD) {
        keys = "01";
        from = "upload";
    }
    if (SendMenuKeys(keys, FALSE) != STATE_UPLOAD || !ParseDirectory(files)) {
        GetDebugObj().DiagPrintf("%s():Fail parse directory (from %s).\r\n", kRoutine, from);
        return FALSE;
    }
    return SendMenuKeys("02", TRUE) == STATE_UPLOAD ? TRUE : FALSE;
}

BOOL CCommSonde::rdDirectory(CSondeFilePtrArray& files)
{
    static constexpr LPCTSTR kRoutine = "rdDirectory";
    int nPosition = FindDirectoryPosition(kRoutine, FALSE);
    if (nPosition == STATE_UNKNOWN)
        return FALSE;
    if (nPosition == STATE_MENU) {
        if (!GotoMainMenu()) {
            GetDebugObj().DiagPrintf("%s():Fail goto main menu.\r\n", kRoutine);
            return FALSE;
        }
        nPosition = STATE_MAIN;
    }
    LPCTSTR keys = "31";
    LPCTSTR from = "Main";
    if (nPosition == STATE_FILE) {
        keys = "1";
        from = "file";
    } else if (nPosition == STATE_UPLOAD) {
        from = "upload";
        if (SendMenuKeys("0", TRUE) != STATE_FILE) {
            GetDebugObj().DiagPrintf("%s():Fail parse directory (from %s).\r\n", kRoutine, from);
            return FALSE;
        }
        keys = "1";
    }
    if (SendMenuKeys(keys, FALSE) != STATE_UPLOAD || !ParseDirectory(files)) {
        GetDebugObj().DiagPrintf("%s():Fail parse directory (from %s).\r\n", kRoutine, from);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommSonde::ParseMenuDate(LPCTSTR text, int& nYear, int& nMonth, int& nDay, BOOL bSetYearFlag)
{
    int fields[3] = {};
    if (!ScanIntegers(text, '/', fields, 3))
        return FALSE;
    nMonth = fields[0];
    nDay = fields[1];
    nYear = fields[2];
    if (nMonth < 1 || nMonth > 12 || nDay < 0 || nDay > 31)
        return FALSE;
    if (bSetYearFlag)
        SetFourDigitYear(nYear >= 100 ? 1 : 0);
    nYear = ExpandYear(nYear);
    return TRUE;
}

BOOL CCommSonde::ParseMenuTime(LPCTSTR text, int& nHour, int& nMinute, int& nSecond)
{
    int fields[3] = {};
    if (!ScanIntegers(text, ':', fields, 3))
        return FALSE;
    nHour = fields[0];
    nMinute = fields[1];
    nSecond = fields[2];
    return nHour <= 23 && nMinute <= 59 && nSecond <= 59 ? TRUE : FALSE;
}

BOOL CCommSonde::ParseShortFileLine(LPCTSTR text, CSondeFile& file)
{
    CParser parser(1024, ' ');
    if (!parser.SetString(text))
        return FALSE;
    const CParseToken* pName = parser.GetNextToken();
    if (pName == nullptr || pName->m_szText[0] == '\0')
        return FALSE;
    file.m_name = pName->m_szText;
    const CParseToken* pSize = parser.GetNextToken();
    if (pSize == nullptr || pSize->m_nKind != TOKEN_INTEGER)
        return FALSE;
    file.m_size = static_cast<DWORD>(std::strtoul(pSize->m_szText, nullptr, 10));
    return TRUE;
}

BOOL CCommSonde::ParseLongFileLine(LPCTSTR text, CSondeFile& file)
{
    CParser parser(1024, ' ');
    if (!parser.SetString(text))
        return FALSE;
    const CParseToken* pToken = parser.GetNextToken();
    file.m_name = pToken != nullptr ? pToken->m_szText : "";
    if (SondeMenuContains(text, "Discrete")) {
        file.m_first = CTime(0);
        file.m_last = CTime(0);
        file.m_interval = 0;
        file.m_empty = 0;
        file.m_discrete = 1;
        return TRUE;
    }
    pToken = parser.GetNextToken();
    if (file.m_name.IsEmpty() || pToken == nullptr || pToken->m_nKind != TOKEN_INTEGER)
        return FALSE;
    file.m_size = static_cast<DWORD>(std::strtoul(pToken->m_szText, nullptr, 10));
    // First date, first time, last date, last time, interval.
    CString tokens[5];
    for (CString& token : tokens) {
        pToken = parser.GetNextToken();
        if (pToken == nullptr)
            return FALSE;
        token = pToken->m_szText;
    }
    if (SondeMenuContains(tokens[0], "--/")) {
        file.m_empty = 1;
        file.m_first = CTime(0);
        file.m_last = CTime(0);
        file.m_interval = 0;
        file.m_discrete = SondeMenuContains(tokens[4], "Discrete") ? 1 : 0;
        return TRUE;
    }
    int date[3] = {};
    int time[3] = {};
    if (!ParseMenuDate(tokens[0], date[0], date[1], date[2], TRUE) ||
        !ParseMenuTime(tokens[1], time[0], time[1], time[2]))
        return FALSE;
    file.m_first = CTime(date[0], date[1], date[2], time[0], time[1], time[2]);
    if (!ParseMenuDate(tokens[2], date[0], date[1], date[2], FALSE) ||
        !ParseMenuTime(tokens[3], time[0], time[1], time[2]))
        return FALSE;
    file.m_last = CTime(date[0], date[1], date[2], time[0], time[1], time[2]);
    file.m_empty = 0;
    if (SondeMenuContains(tokens[4], "Discrete")) {
        file.m_discrete = 1;
        file.m_interval = 0;
        return TRUE;
    }
    if (!ParseMenuTime(tokens[4], time[0], time[1], time[2]))
        return FALSE;
    file.m_discrete = 0;
    file.m_interval = static_cast<DWORD>(time[0] * 3600 + time[1] * 60 + time[2]);
    return TRUE;
}

BOOL CCommSonde::ParseDirectory(CSondeFilePtrArray& files)
{
    files.DeleteAll();
    const DWORD nScreenMs = ScreenTimeoutMs();
    int nRetries = GetTimingValue(CCommTiming::RETRY_COUNT) + 1;
    enum class EFormat { Unknown, Long, Short } format = EFormat::Unknown;
    for (;;) {
        CString line;
        if (!ReadCleanLine(line, nScreenMs) && !ReadCleanLine(line, nScreenMs)) {
            ClearRxBuffer();
            return FALSE;
        }
        if (line.IsEmpty()) {
            if (files.GetSize() > 0)
                break;
            GetDebugObj().DiagLine("Retry parse directory.");
            if (--nRetries <= 0)
                break;
            continue;
        }
        if (line.GetLength() < 2 || line[1] != '-')
            continue;
        const CString text = line.Mid(2);
        if (format == EFormat::Unknown)
            format = text.FindOneOf(":/") >= 0 ? EFormat::Long : EFormat::Short;
        auto pFile = std::make_unique<CSondeFile>();
        pFile->m_key = static_cast<BYTE>(line[0]);
        const BOOL bParsed = format == EFormat::Long ? ParseLongFileLine(text, *pFile)
                                                     : ParseShortFileLine(text, *pFile);
        if (!bParsed) {
            GetDebugObj().DiagPrintf("Sonde directory: unreadable line '%s'.\r\n", line.GetString());
            ClearRxBuffer();
            return FALSE;
        }
        files.Add(pFile.release());
    }
    WaitForString(ScreenEnd, nScreenMs);
    BOOL bResult = TRUE;
    if (format == EFormat::Short)
        bResult = ReadFileDetails(files);
    GetDebugObj().StatusPrintf("Sonde: found %d file(s).", files.GetSize());
    GetDebugObj().DiagPrintf("Sonde: found %d file(s).\r\n", files.GetSize());
    ClearRxBuffer();
    return bResult;
}

BOOL CCommSonde::ReadOneFileDetails(CSondeFile& file, int nIndex)
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    if (SendMenuKeys(MenuKey(nIndex), FALSE) != STATE_FILE_DETAILS)
        return FALSE;
    CString first;
    if (!WaitForString("5-First:", nScreenMs) || !ReadCleanLine(first, nScreenMs))
        return FALSE;
    CString interval;
    if (SondeMenuContains(first, "--/")) {
        if (!WaitForString("9-Interval:", nScreenMs) || !ReadCleanLine(interval, nScreenMs))
            return FALSE;
        file.m_empty = 1;
        file.m_first = CTime(0);
        file.m_last = CTime(0);
        file.m_interval = 0;
        file.m_discrete = SondeMenuContains(interval, "Discrete") ? 1 : 0;
    } else {
        CString firstTime;
        CString last;
        CString lastTime;
        if (!WaitForString("6-First:", nScreenMs) || !ReadCleanLine(firstTime, nScreenMs) ||
            !WaitForString("7-Last :", nScreenMs) || !ReadCleanLine(last, nScreenMs) ||
            !WaitForString("8-Last :", nScreenMs) || !ReadCleanLine(lastTime, nScreenMs) ||
            !WaitForString("9-Interval:", nScreenMs) || !ReadCleanLine(interval, nScreenMs))
            return FALSE;
        first.Trim();
        firstTime.Trim();
        last.Trim();
        lastTime.Trim();
        interval.Trim();
        int date[3] = {};
        int time[3] = {};
        if (!ParseMenuDate(first, date[0], date[1], date[2], TRUE) ||
            !ParseMenuTime(firstTime, time[0], time[1], time[2]))
            return FALSE;
        file.m_first = CTime(date[0], date[1], date[2], time[0], time[1], time[2]);
        if (!ParseMenuDate(last, date[0], date[1], date[2], FALSE) ||
            !ParseMenuTime(lastTime, time[0], time[1], time[2]))
            return FALSE;
        file.m_last = CTime(date[0], date[1], date[2], time[0], time[1], time[2]);
        file.m_empty = 0;
        if (SondeMenuContains(interval, "Discrete")) {
            file.m_discrete = 1;
            file.m_interval = 0;
        } else {
            if (!ParseMenuTime(interval, time[0], time[1], time[2]))
                return FALSE;
            file.m_discrete = 0;
            file.m_interval = static_cast<DWORD>(time[0] * 3600 + time[1] * 60 + time[2]);
        }
    }
    SendMenuKeys("0", TRUE);
    return TRUE;
}

BOOL CCommSonde::ReadFileDetails(CSondeFilePtrArray& files)
{
    // From the newest file back to the first unattended log.
    for (int i = files.GetSize() - 1; i >= 0; --i) {
        CSondeFile* pFile = files.GetAt(i);
        if (IsGlpName(pFile->m_name)) {
            pFile->m_glp = 1;
            continue;
        }
        if (!ReadOneFileDetails(*pFile, i))
            return FALSE;
        if (pFile->m_discrete == 0)
            return TRUE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- upload

BOOL CCommSonde::UploadFile(const CSondeFile& file, LPCTSTR savePath, const CTime& from)
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    CString key;
    key += static_cast<char>(file.m_key);
    if (SendMenuKeys(key, TRUE) != STATE_TIME_WINDOW)
        return FALSE;
    SleepWithMessages(kBeforeWindowMs);
    CString date;
    if (IsFourDigitYear())
        date.Format("%02d/%02d/%04d\r", from.GetMonth(), from.GetDay(), from.GetYear());
    else
        date.Format("%02d/%02d/%02d\r", from.GetMonth(), from.GetDay(), from.GetYear() % 100);
    WriteCharNoWait('2');
    if (!WaitForString(" date:", nScreenMs))
        return FALSE;
    WriteStringNoWait(date);
    WaitForString(ScreenEnd, nScreenMs);
    TxCharPause();
    CString time;
    time.Format("%02d:%02d:%02d\r", from.GetHour(), from.GetMinute(), from.GetSecond());
    WriteCharNoWait('3');
    if (!WaitForString(" time:", nScreenMs))
        return FALSE;
    WriteStringNoWait(time);
    WaitForString(ScreenEnd, nScreenMs);
    SleepWithMessages(kBeforeUploadMs);
    ClearRxBuffer();
    TxCharPause();
    WriteCharNoWait('1');
    WaitForString(ScreenEnd, nScreenMs);
    TxCharPause();
    WriteCharNoWait('1');
    WaitForString("ng procedure...", nScreenMs);
    const int nResult = KermitRecvFile(GetTxCharSpace(), savePath);
    if (nResult < 0)
        GetDebugObj().DiagPrintf("Sonde upload: Kermit receive failed (%d).\r\n", nResult);
    return nResult >= 0 ? TRUE : FALSE;
}

const CSondeFile* CCommSonde::SelectUploadWindow(const CSondeFilePtrArray& files, CTime& from, CTime& to)
{
    COrraSettings& settings = GetOrraSettings();
    const CSondeFile* pFile = files.FindLastUnattended();
    if (pFile == nullptr) {
        GetDebugObj().StatusText("No sonde unattended file.");
        settings.SetAcquireResult(ACQUIRE_NO_UNATTENDED_FILE);
        return nullptr;
    }
    if (pFile->m_empty != 0) {
        GetDebugObj().StatusText("Empty sonde unattended file.");
        settings.SetAcquireResult(ACQUIRE_EMPTY_UNATTENDED_FILE);
        return nullptr;
    }
    if (from > pFile->m_last) {
        GetDebugObj().StatusText("No new data.");
        settings.SetAcquireResult(ACQUIRE_NO_NEW_DATA);
        return nullptr;
    }
    if (from < pFile->m_first)
        from = pFile->m_first;
    if (to > pFile->m_last)
        to = pFile->m_last;
    return pFile;
}

BOOL CCommSonde::UploadUnattendedFile(LPCTSTR savePath, CTime& from, CTime& to)
{
    COrraSettings& settings = GetOrraSettings();
    settings.SetAcquireResult(0);
    CSondeFilePtrArray files;
    BOOL bReached = RmGotoUploadMenu(files);
    if (!bReached && !IsUserCancelled()) {
        SleepWithMessages(static_cast<DWORD>(GetTimingValue(CCommTiming::RETRY_PAUSE)));
        files.DeleteAll();
        bReached = RmGotoUploadMenu(files);
    }
    if (bReached)
        GetDebugObj().DiagLine("GotoUploadMenu OK.");
    if (!bReached || IsUserCancelled()) {
        GetDebugObj().StatusText(IsUserCancelled() ? "User canceled." : "Can't goto upload menu.");
        return FALSE;
    }
    const CSondeFile* pFile = SelectUploadWindow(files, from, to);
    if (pFile == nullptr)
        return FALSE;
    GetDebugObj().StatusText("Uploading file...");
    return UploadFile(*pFile, savePath, from);
}

// ---------------------------------------------------------------- log status

BOOL CCommSonde::ReadLogInterval(SSondeLogStatus& status)
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    const int nState = SendMenuKeys("\r", FALSE);
    if (nState != STATE_LOGGING && nState != STATE_UNATTENDED)
        return FALSE;
    if (!WaitForString("Interval=", nScreenMs))
        return FALSE;
    CString line;
    if (!ReadCleanLine(line, nScreenMs))
        return FALSE;
    CParser parser(1024, ' ');
    parser.SetString(line);
    const CParseToken* pToken = parser.GetNextToken();
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    if (pToken == nullptr || !ParseMenuTime(pToken->m_szText, nHour, nMinute, nSecond))
        return FALSE;
    status.m_nLogInterval = nHour * 3600L + nMinute * 60L + nSecond;
    return WaitForString(ScreenEnd, nScreenMs);
}

BOOL CCommSonde::ReadSondeClock(SSondeLogStatus& status)
{
    const DWORD nScreenMs = ScreenTimeoutMs();
    if (SendMenuKeys("00511", FALSE) != STATE_DATE_TIME)
        return FALSE;
    if (!WaitForString("(*)m/d/y", nScreenMs)) {
        ShowWarningBox("Date format is not m/d/y.");
        return FALSE;
    }
    status.m_nSpare = 0;
    CString date;
    CString time;
    if (!WaitForString("Date=", nScreenMs) || !ReadCleanLine(date, nScreenMs) ||
        !WaitForString("Time=", nScreenMs) || !ReadCleanLine(time, nScreenMs))
        return FALSE;
    date.Trim();
    time.Trim();
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    if (!ParseMenuDate(date, nYear, nMonth, nDay, TRUE) || !ParseMenuTime(time, nHour, nMinute, nSecond))
        return FALSE;
    status.m_sondeTime = CTime(nYear, nMonth, nDay, nHour, nMinute, nSecond);
    return TRUE;
}

BOOL CCommSonde::RdLogStatus(SSondeLogStatus& status)
{
    int nScreen = GotoUnattendedMenu();
    if (nScreen == 0)
        nScreen = GotoUnattendedMenu();
    if (nScreen == 0) {
        ShowWarningBox("Unable to enter sonde log menu.");
        return FALSE;
    }
    if (nScreen == 1) {
        status.m_nLogging = 0;
        if (status.m_nMode == 0)
            GetDebugObj().DiagLine("Sonde is NOT in unattended sample mode.");
    } else {
        status.m_nLogging = 1;
    }
    return ReadLogInterval(status) && ReadSondeClock(status) ? TRUE : FALSE;
}
