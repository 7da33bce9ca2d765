#include "protocols/CCommMAWS.h"
// The service shell of the MAWS link: its primitives, the calibration and
// settings commands, the station's files and ZMODEM moves, the station's
// reset and flash erase, setup programming and the polled report mode. The
// log upload is in CCommMAWSLog.cpp.

#include "comm/CCommTimingTable.h"
#include "comm/CProgressBoxFactory.h"
#include "comm/XferCodes.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"
#include "core/TextHelpers.h"
#include "platform/afx/StringTable.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

IMPLEMENT_DYNCREATE(CCommMAWS, CCommKorvane)

namespace {

constexpr UINT IDS_MAWS_MISSING_ECHO = 62693;
// CCommKorvane::LoadCommTimingFor: raise each value to the station's record.
constexpr int kMawsTimingMerge = 1;

// The station answers the shell's own words within half a second; a
// setting's prompt, and a command that may run a little, within 1.5 s.
constexpr DWORD kMawsShellReplyMs = 550;
constexpr DWORD kMawsPromptMs = 1550;
constexpr DWORD kMawsFileCmdMs = 1570;
constexpr DWORD kMawsPollLineMs = 570;
constexpr DWORD kMawsChecksumFirstMs = 155;
constexpr DWORD kMawsChecksumRestMs = 255;
// A reset runs the station's setup script; erasing the log flash restarts
// the station, which then prints its banner.
constexpr DWORD kMawsSetupRunMs = 25000;
constexpr DWORD kMawsEraseResetMs = 39000;
constexpr DWORD kMawsBannerMs = 25000;
constexpr DWORD kMawsSettleMs = 950;
constexpr DWORD kMawsSetupShowMs = 2500;
// WaitPrompt and WaitSetup look at one byte at a time, resting between
// empty reads.
constexpr DWORD kMawsPromptByteMs = 50;
constexpr DWORD kMawsPromptRestMs = 100;
// Four CAN bytes and CR end the station's side of a ZMODEM transfer.
constexpr BYTE kMawsZmodemAbort[] = {0x18, 0x18, 0x18, 0x18, 0x0D};

constexpr LPCTSTR kMawsIdPrefix = ":00KVID01";
constexpr LPCTSTR kMawsDataPrefix = ":00KVDA01";

CString MawsString(UINT nID, LPCTSTR fallback)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(*text);
    return CString(fallback);
}

void MawsShowStatus(LPCTSTR text)
{
    CDebugObj& debug = GetDebugObj();
    debug.StatusText(text);
    debug.DiagLine(text);
}

// The text after the last folder separator of a path.
CString MawsFileNameOf(LPCTSTR path)
{
    const std::string text = path != nullptr ? path : "";
    const size_t at = text.find_last_of("/\\");
    return CString(at == std::string::npos ? text : text.substr(at + 1));
}

// A decimal number at the start of the text (after blanks), with nothing
// but blanks after it; FALSE for any other text.
BOOL MawsParseWholeNumber(LPCTSTR text, double& fValue)
{
    errno = 0;
    char* end = nullptr;
    const double fRead = std::strtod(text, &end);
    if (end == text || errno == ERANGE || !std::isfinite(fRead))
        return FALSE;
    while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    if (*end != '\0')
        return FALSE;
    fValue = fRead;
    return TRUE;
}

// The first blank-delimited word of a text (after leading blanks).
std::string MawsFirstWord(LPCTSTR text)
{
    const char* p = text;
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* start = p;
    while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    return std::string(start, p);
}

// A number truncated to a long; FALSE when it does not fit.
BOOL MawsTruncateToLong(double fValue, long& nValue)
{
    const double fWhole = std::trunc(fValue);
    if (fWhole < static_cast<double>(std::numeric_limits<long>::min()) ||
        fWhole > static_cast<double>(std::numeric_limits<long>::max()))
        return FALSE;
    nValue = static_cast<long>(fWhole);
    return TRUE;
}

} // namespace

CCommMAWS::CCommMAWS(void* pOwner) : CCommKorvane(pOwner) {}

CCommMAWS::~CCommMAWS() = default;

void CCommMAWS::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_MAWS, kMawsTimingMerge);
    m_nInstrumentInt2 = GetTimingValue(CCommTiming::LONG_TIMEOUT_1);
}

// ---------------------------------------------------------------- shell

void CCommMAWS::SendText(LPCTSTR text)
{
    WriteStringNoWait(text);
}

BOOL CCommMAWS::IsUserCancelledNow()
{
    return IsUserCancelled();
}

void CCommMAWS::NoteCancelled()
{
    CDebugObj& debug = GetDebugObj();
    debug.StatusMsgId(IDS_USER_CANCELLED);
    debug.DiagLineId(IDS_USER_CANCELLED);
}

BOOL CCommMAWS::IsServiceOpen()
{
    ClearRxBuffer();
    SendText("\r");
    return WaitForString("> ", kMawsShellReplyMs);
}

BOOL CCommMAWS::OpenService()
{
    if (IsServiceOpen())
        return TRUE;
    ClearRxBuffer();
    SendText("open\r");
    if (!WaitForString("opened", kMawsShellReplyMs))
        return FALSE;
    return WaitForString("> ", kMawsShellReplyMs);
}

BOOL CCommMAWS::OpenServiceOrSay()
{
    if (OpenService())
        return TRUE;
    if (!IsUserCancelledNow())
        MawsShowStatus("Fail OPEN service.");
    return FALSE;
}

BOOL CCommMAWS::CloseService()
{
    if (!IsServiceOpen())
        return TRUE;
    GetDebugObj().StatusText("close");
    if (!SendServiceCmd("close")) {
        MawsShowStatus("Fail sending service cmd.");
        return FALSE;
    }
    if (!WaitForString("closed", kMawsShellReplyMs)) {
        MawsShowStatus("Fail waiting for prompt.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommMAWS::EnsureServiceClosed()
{
    if (CloseService())
        return TRUE;
    MawsShowStatus("Can't close service.");
    return FALSE;
}

BOOL CCommMAWS::SendServiceCmd(LPCTSTR command, DWORD nTimeoutMs)
{
    CDebugObj& debug = GetDebugObj();
    const DWORD nWait = nTimeoutMs != 0 ? nTimeoutMs : static_cast<DWORD>(GetTimingValue(CCommTiming::LONG_TIMEOUT_1));
    const int nTries = std::max(1, GetTimingValue(CCommTiming::RETRY_COUNT));
    const int nPause = GetTimingValue(CCommTiming::RETRY_PAUSE);
    CString reply;
    bool bReplied = false;
    for (int nTry = 0; nTry < nTries && !bReplied; ++nTry) {
        ClearRxBuffer();
        SendText(command);
        SendText("\r");
        ResetLine();
        const char* line = getLine(nWait, TRUE);
        if (line == nullptr && IsUserCancelledNow()) {
            NoteCancelled();
            return FALSE;
        }
        reply = line != nullptr ? line : "";
        CString exchange;
        exchange.Format("SEND: %s   |   RECV: %s", command, line != nullptr ? line : "<nul>");
        debug.DebugStatusPrintf("%s", exchange.GetString());
        debug.DiagLine(exchange);
        bReplied = line != nullptr;
        if (!bReplied && nPause > 0 && nTry + 1 < nTries)
            SleepWithMessages(static_cast<DWORD>(nPause));
    }
    if (!bReplied) {
        debug.StatusMsgId(IDS_COMM_TIMEOUT);
        debug.DiagLineId(IDS_COMM_TIMEOUT);
        return FALSE;
    }
    if (std::strstr(reply, command) == nullptr) {
        MawsShowStatus(MawsString(IDS_MAWS_MISSING_ECHO, "Missing command echo."));
        return FALSE;
    }
    return TRUE;
}

int CCommMAWS::WaitEnding(DWORD nTimeoutMs, const char* const* texts, const char* triggers, int nTexts)
{
    CTickTimer timer(nTimeoutMs);
    while (!timer.IsExpired()) {
        BYTE byte = 0;
        if (ReadByteWithin(byte, std::min(kMawsPromptByteMs, std::max<DWORD>(1, timer.GetRemaining()))) >= 0) {
            for (int i = 0; i < nTexts; ++i) {
                if (byte == static_cast<BYTE>(triggers[i]) && GetRxRing().EndsWith(texts[i]))
                    return i + 1;
            }
            continue;
        }
        if (SleepWithMessages(std::min(kMawsPromptRestMs, timer.GetRemaining())) == 0)
            return 0;
    }
    return 0;
}

int CCommMAWS::WaitPrompt(DWORD nTimeoutMs)
{
    static const char* const texts[] = {"> ", "Error:"};
    return WaitEnding(nTimeoutMs, texts, " :", 2);
}

int CCommMAWS::WaitSetup(DWORD nTimeoutMs)
{
    static const char* const texts[] = {"Running setup", "rorneous setup"};
    return WaitEnding(nTimeoutMs, texts, "pp", 2);
}

BOOL CCommMAWS::RunShellCmd(LPCTSTR command, DWORD nTimeoutMs)
{
    GetDebugObj().StatusText(command);
    if (SendServiceCmd(command, nTimeoutMs))
        return TRUE;
    if (!IsUserCancelledNow()) {
        CString text;
        text.Format("Fail MAWS cmd '%s'", command);
        MawsShowStatus(text);
    }
    return FALSE;
}

BOOL CCommMAWS::RunShellCmdWaitPrompt(LPCTSTR command)
{
    if (!OpenServiceOrSay())
        return FALSE;
    if (!RunShellCmd(command))
        return FALSE;
    return WaitPrompt(kMawsPromptMs) == 1 ? TRUE : FALSE;
}

// ---------------------------------------------------------------- settings

BOOL CCommMAWS::SetAltitude(double fMetres)
{
    CString command;
    command.Format("altitude %1.2f", fMetres);
    return RunShellCmdWaitPrompt(command);
}

BOOL CCommMAWS::SetBattery(double fValue)
{
    CString command;
    command.Format("battery %1.1f", fValue);
    return RunShellCmdWaitPrompt(command);
}

BOOL CCommMAWS::SetPSLevel(double fLevel)
{
    CString command;
    command.Format("pslevel %1.2f", fLevel);
    return RunShellCmdWaitPrompt(command);
}

BOOL CCommMAWS::SetADCal6(long nGain, long nOffset)
{
    CString command;
    command.Format("ADCAL6 %ld %ld", nGain, nOffset);
    return RunShellCmdWaitPrompt(command);
}

BOOL CCommMAWS::SetADCal1(long nGain, long nOffset)
{
    CString command;
    command.Format("ADCAL1 %ld %ld", nGain, nOffset);
    return RunShellCmdWaitPrompt(command);
}

BOOL CCommMAWS::SetWindDirCal0(double fOffset)
{
    long nOffset = 0;
    if (!MawsTruncateToLong(fOffset, nOffset))
        return FALSE;
    CString command;
    command.Format("winddircal0 %ld", nOffset);
    return RunShellCmdWaitPrompt(command);
}

BOOL CCommMAWS::SetTime()
{
    if (!OpenServiceOrSay())
        return FALSE;
    const CString command = CTime::GetCurrentTime().Format("time %H %M %S %y %m %d");
    if (!RunShellCmd(command))
        return FALSE;
    return WaitForString("> ", kMawsPromptMs);
}

BOOL CCommMAWS::ReadLabelRest(LPCTSTR label, CString& rest, BOOL& bLabelSeen)
{
    bLabelSeen = FALSE;
    if (!WaitForString(label, kMawsShellReplyMs))
        return FALSE;
    bLabelSeen = TRUE;
    ResetLine();
    const char* line = getLine(kMawsShellReplyMs, TRUE);
    if (line == nullptr) {
        if (IsUserCancelledNow())
            NoteCancelled();
        return FALSE;
    }
    rest = line;
    return TRUE;
}

BOOL CCommMAWS::RdLevelValue(LPCTSTR command, LPCTSTR label, double& fValue)
{
    if (!OpenServiceOrSay())
        return FALSE;
    if (!RunShellCmd(command))
        return FALSE;
    CString rest;
    BOOL bLabelSeen = FALSE;
    BOOL bResult = TRUE;
    if (ReadLabelRest(label, rest, bLabelSeen)) {
        const char* text = rest.GetString();
        while (*text == ' ')
            ++text;
        double fRead = 0.0;
        if (*text == 'n')
            fValue = kInvalidValue;
        else if (*text == '=' && MawsParseWholeNumber(text + 1, fRead))
            fValue = fRead;
        else
            bResult = FALSE;
    } else if (bLabelSeen) {
        bResult = FALSE; // the label came, its value did not
    }
    WaitPrompt(kMawsPromptMs);
    return bResult;
}

BOOL CCommMAWS::RdAltitude(double& fMetres)
{
    return RdLevelValue("altitude", "ion altitude ", fMetres);
}

BOOL CCommMAWS::RdPSLevel(double& fLevel)
{
    return RdLevelValue("pslevel", "sensor level ", fLevel);
}

BOOL CCommMAWS::RdGainOffset(LPCTSTR command, long& nGain, long& nOffset)
{
    if (!OpenServiceOrSay())
        return FALSE;
    if (!RunShellCmd(command))
        return FALSE;
    LPCTSTR const labels[] = {"gain =", "offset ="};
    long* const outputs[] = {&nGain, &nOffset};
    BOOL bResult = TRUE;
    for (int i = 0; i < 2 && bResult; ++i) {
        CString rest;
        BOOL bLabelSeen = FALSE;
        if (!ReadLabelRest(labels[i], rest, bLabelSeen)) {
            if (bLabelSeen)
                bResult = FALSE;
            continue;
        }
        double fRead = 0.0;
        long nRead = 0;
        if (MawsParseWholeNumber(MawsFirstWord(rest).c_str(), fRead) && MawsTruncateToLong(fRead, nRead))
            *outputs[i] = nRead;
        else
            bResult = FALSE;
    }
    WaitPrompt(kMawsPromptMs);
    return bResult;
}

BOOL CCommMAWS::RdADCal6(long& nGain, long& nOffset)
{
    return RdGainOffset("ADCAL6", nGain, nOffset);
}

BOOL CCommMAWS::RdADCal1(long& nGain, long& nOffset)
{
    return RdGainOffset("ADCAL1", nGain, nOffset);
}

BOOL CCommMAWS::RdWindDirCal0(long& nOffset)
{
    if (!OpenServiceOrSay())
        return FALSE;
    if (!RunShellCmd("winddircal0"))
        return FALSE;
    CString rest;
    BOOL bLabelSeen = FALSE;
    BOOL bResult = TRUE;
    if (ReadLabelRest("offset =", rest, bLabelSeen)) {
        double fRead = 0.0;
        long nRead = 0;
        if (MawsParseWholeNumber(MawsFirstWord(rest).c_str(), fRead) && MawsTruncateToLong(fRead, nRead))
            nOffset = nRead;
        else
            bResult = FALSE;
    } else if (bLabelSeen) {
        bResult = FALSE;
    }
    WaitPrompt(kMawsPromptMs);
    return bResult;
}

BOOL CCommMAWS::RdBattery(double& fRemaining, double& fCapacity, double& fExtDC, double& fTemperature)
{
    if (!OpenServiceOrSay())
        return FALSE;
    if (!RunShellCmd("battery"))
        return FALSE;
    LPCTSTR const labels[] = {"Remaining=", "Capacity=", "Ext.DC=", "temperature="};
    double* const outputs[] = {&fRemaining, &fCapacity, &fExtDC, &fTemperature};
    for (int i = 0; i < 4; ++i) {
        CString rest;
        BOOL bLabelSeen = FALSE;
        double fRead = 0.0;
        if (ReadLabelRest(labels[i], rest, bLabelSeen) && MawsParseWholeNumber(MawsFirstWord(rest).c_str(), fRead))
            *outputs[i] = fRead;
    }
    WaitPrompt(kMawsShellReplyMs);
    if (!EnsureServiceClosed())
        EnsureServiceClosed();
    return TRUE;
}

// ---------------------------------------------------------------- files

BOOL CCommMAWS::ChangeDir(LPCTSTR folder)
{
    if (!OpenServiceOrSay())
        return FALSE;
    CString command;
    command.Format("cd %s", folder);
    if (!RunShellCmd(command))
        return FALSE;
    return WaitForString("> ", kMawsPromptMs);
}

BOOL CCommMAWS::ListDir(LPCTSTR folder, CStringArray& names)
{
    if (!OpenServiceOrSay())
        return FALSE;
    CString command;
    command.Format("dir %s", folder);
    if (!RunShellCmd(command))
        return FALSE;
    names.RemoveAll();
    const DWORD nLineMs = static_cast<DWORD>(GetTimingValue(CCommTiming::LONG_TIMEOUT_1));
    for (;;) {
        ResetLine();
        const char* line = getLine(nLineMs, TRUE);
        if (line == nullptr) {
            if (IsUserCancelledNow())
                NoteCancelled();
            return FALSE;
        }
        if (std::strncmp(line, "Error:", 6) == 0 || std::strstr(line, "ytes used:") != nullptr)
            break;
        const std::string word = MawsFirstWord(line);
        if (word.empty() || word[0] == '.')
            continue;
        // A station that never ends its listing must not fill memory.
        if (names.GetSize() >= kMaxListedFiles) {
            GetDebugObj().DiagLine("Too many files listed.");
            return FALSE;
        }
        names.Add(CString(word));
    }
    WaitForString("> ", kMawsPromptMs);
    return TRUE;
}

BOOL CCommMAWS::DeleteFile(LPCTSTR name)
{
    if (!OpenServiceOrSay())
        return FALSE;
    CString command;
    command.Format("chmod %s rw", name);
    if (!RunShellCmd(command) && !RunShellCmd(command))
        return FALSE;
    WaitForString("> ", kMawsPromptMs);
    command.Format("del %s", name);
    if (!RunShellCmd(command))
        return FALSE;
    return WaitForString("> ", kMawsPromptMs);
}

BOOL CCommMAWS::ChangeMode(LPCTSTR name, LPCTSTR mode)
{
    if (!OpenServiceOrSay())
        return FALSE;
    CString command;
    command.Format("chmod %s %s", name, mode);
    if (!RunShellCmd(command))
        return FALSE;
    return WaitForString("> ", kMawsPromptMs);
}

BOOL CCommMAWS::DeleteCfgFiles()
{
    CStringArray names;
    if (!ListDir("/Cfg", names))
        return FALSE;
    if (names.GetSize() == 0 || !ChangeDir("/Cfg"))
        return TRUE;
    for (int i = 0; i < names.GetSize(); ++i) {
        if (!DeleteFile(names.GetAt(i)))
            return FALSE;
    }
    return TRUE;
}

BOOL CCommMAWS::StartZmodemRecv()
{
    if (!OpenServiceOrSay())
        return FALSE;
    return RunShellCmd("zr", kMawsFileCmdMs);
}

BOOL CCommMAWS::ZmodemGetFile(LPCTSTR localFile, LPCTSTR stationFile)
{
    BOOL bResult = FALSE;
    if (OpenService()) {
        CString command;
        command.Format("zs %s", stationFile);
        // Over a COM port the receive counts the files it took: a session
        // that ended without one brought nothing.
        bResult = RunShellCmd(command, kMawsFileCmdMs) && ZmodemRecvFile(GetTxCharSpace(), localFile) > 0;
    } else if (!IsUserCancelledNow()) {
        MawsShowStatus("Fail OPEN service.");
    }
    if (!bResult) {
        SleepWithMessages(kMawsShellReplyMs);
        WriteBuffer(kMawsZmodemAbort, static_cast<int>(sizeof(kMawsZmodemAbort)), kMawsShellReplyMs);
    }
    SleepWithMessages(kMawsShellReplyMs);
    ClearRxBuffer();
    return bResult;
}

BOOL CCommMAWS::LogFileExists(LPCTSTR name)
{
    if (!OpenService() || !ChangeDir("/Log"))
        return FALSE;
    CStringArray names;
    return ListDir(name, names) && names.GetSize() > 0 ? TRUE : FALSE;
}

CString CCommMAWS::LogFileName(const CTime& day)
{
    CString name;
    name.Format("L1%02d%02d%02d.dat", day.GetYear() % 100, day.GetMonth(), day.GetDay());
    return name;
}

BOOL CCommMAWS::ParseLogFileName(LPCTSTR name, CTime& day)
{
    if (name == nullptr || std::strncmp(name, "L1", 2) != 0)
        return FALSE;
    // Six digits: two-digit year, month and day.
    int digits[6] = {};
    for (int i = 0; i < 6; ++i) {
        const char ch = name[2 + i];
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return FALSE;
        digits[i] = ch - '0';
    }
    const int nYY = digits[0] * 10 + digits[1];
    const int nMonth = digits[2] * 10 + digits[3];
    const int nDay = digits[4] * 10 + digits[5];
    if (nMonth < 1 || nMonth > 12 || nDay < 1 || nDay > 31)
        return FALSE;
    const int nYear = nYY > 69 ? 1900 + nYY : 2000 + nYY;
    const CTime midnight(nYear, nMonth, nDay, 0, 0, 0);
    // A day the month does not have (31 April) is no log file's name.
    if (midnight.GetTime() <= 0 || midnight.GetDay() != nDay)
        return FALSE;
    day = midnight;
    return TRUE;
}

BOOL CCommMAWS::GetLogFileRange(CTime& earliest, CTime& latest)
{
    CStringArray names;
    if (!ListDir("/Log", names))
        return FALSE;
    if (names.GetSize() == 0) {
        earliest = CTime(static_cast<__time64_t>(0));
        return FALSE;
    }
    earliest = CTime::GetCurrentTime();
    latest = CTime(static_cast<__time64_t>(1));
    BOOL bResult = FALSE;
    for (int i = 0; i < names.GetSize(); ++i) {
        CTime day;
        if (!ParseLogFileName(names.GetAt(i), day)) {
            CString text;
            text.Format("Unknown MAWS log file name '%s'.", names.GetAt(i).GetString());
            GetDebugObj().DiagLine(text);
            return FALSE;
        }
        if (day.GetYear() <= 1971)
            continue;
        if (day <= earliest) {
            earliest = day;
            bResult = TRUE;
        }
        if (day > latest)
            latest = day;
    }
    return bResult;
}

// ---------------------------------------------------------------- station control

BOOL CCommMAWS::ResetMAWS()
{
    if (!OpenServiceOrSay())
        return FALSE;
    GetDebugObj().StatusText("reset");
    if (!SendServiceCmd("reset")) {
        if (!IsUserCancelledNow())
            MawsShowStatus("Fail reset cmd.");
        return FALSE;
    }
    if (!WaitForString("Resetting", kMawsShellReplyMs)) {
        MawsShowStatus("Fail waiting for prompt.");
        return FALSE;
    }
    if (WaitSetup(kMawsSetupRunMs) != 1)
        return FALSE;
    SleepWithMessages(kMawsSettleMs);
    ClearRxBuffer();
    return TRUE;
}

BOOL CCommMAWS::EraseLogFlash()
{
    if (!OpenServiceOrSay())
        return FALSE;
    GetDebugObj().StatusText("LOGFS ERASE");
    if (!SendServiceCmd("LOGFS ERASE")) {
        if (!IsUserCancelledNow())
            MawsShowStatus("Fail erase flash.");
        return FALSE;
    }
    if (!WaitForString("Resetting", kMawsEraseResetMs)) {
        MawsShowStatus("Fail waiting for prompt.");
        return FALSE;
    }
    return WaitForString("MAWS Lizard", kMawsBannerMs);
}

BOOL CCommMAWS::ProgramSetup(LPCTSTR setupFile, BOOL bErase)
{
    if (!SetTime()) {
        SleepWithMessages(kMawsSettleMs);
        if (!SetTime())
            return FALSE;
    }
    SleepWithMessages(kMawsSettleMs);
    if (!ChangeDir("/Cfg") || !StartZmodemRecv())
        return FALSE;
    SleepWithMessages(kMawsShellReplyMs);
    ClearRxBuffer();
    if (ZmodemSendFile(GetTxCharSpace(), setupFile) < 0)
        return FALSE;
    // The box only tells what runs: the station cannot be stopped half-way
    // through its reset, so the box offers no Cancel.
    std::unique_ptr<CProgressDisplay> pBox = CreateProgressBox();
    if (pBox) {
        pBox->SetMsg(0, "Programming MAWS");
        pBox->SetMsg(1, "Please wait.");
        pBox->SetMsg(2, "Resetting MAWS...");
        pBox->ShowProgressWindow(TRUE);
    }
    SleepWithMessages(kMawsSetupShowMs);
    const CString name = MawsFileNameOf(setupFile);
    if (!ChangeMode(name, "rwx") && !ChangeMode(name, "rwx"))
        return FALSE;
    if (!ResetMAWS())
        return FALSE;
    if (!bErase)
        return TRUE;
    if (pBox) {
        pBox->SetMsg(2, "Erasing MAWS data flash...");
        pBox->ShowProgressWindow(TRUE);
    }
    return EraseLogFlash();
}

// ---------------------------------------------------------------- polled reports

BOOL CCommMAWS::PollLine(LPCTSTR text, CString& line)
{
    CDebugObj& debug = GetDebugObj();
    const int nTries = std::max(1, GetTimingValue(CCommTiming::RETRY_COUNT));
    const int nPause = GetTimingValue(CCommTiming::RETRY_PAUSE);
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText(text);
        ResetLine();
        const char* reply = getLine(kMawsPollLineMs, TRUE);
        if (reply == nullptr && IsUserCancelledNow()) {
            NoteCancelled();
            return FALSE;
        }
        CString exchange;
        exchange.Format("SEND: %s   |   RECV: %s", text, reply != nullptr ? reply : "<nul>");
        debug.DebugStatusPrintf("%s", exchange.GetString());
        debug.DiagLine(exchange);
        if (reply != nullptr) {
            line = reply;
            return TRUE;
        }
        if (nPause > 0 && nTry + 1 < nTries)
            SleepWithMessages(static_cast<DWORD>(nPause));
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    debug.DiagLineId(IDS_COMM_TIMEOUT);
    return FALSE;
}

WORD CCommMAWS::PollLineChecksum(LPCTSTR line)
{
    unsigned int nSum = 0;
    for (const char* p = line; *p != '\0'; ++p)
        nSum += static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(*p)));
    nSum += 13 + 10;
    return static_cast<WORD>(nSum & 0xFFFF);
}

BOOL CCommMAWS::VerifyPollChecksum(const CString& line)
{
    ResetLine();
    const BYTE* first = getBytes(1, kMawsChecksumFirstMs);
    if (first == nullptr) {
        MawsShowStatus("Can't get checksum.");
        return FALSE;
    }
    char digits[4] = {};
    int nHave = 0;
    if (!std::isspace(first[0]))
        digits[nHave++] = static_cast<char>(first[0]);
    ResetLine();
    const BYTE* rest = getBytes(4 - nHave, kMawsChecksumRestMs);
    if (rest == nullptr) {
        MawsShowStatus("Can't get checksum.");
        return FALSE;
    }
    for (int i = nHave; i < 4; ++i)
        digits[i] = static_cast<char>(rest[i - nHave]);
    unsigned int nReceived = 0;
    for (char digit : digits) {
        const int nValue = ParseHexDigit(digit);
        if (nValue < 0) {
            MawsShowStatus("Checksum fail.");
            return FALSE;
        }
        nReceived = nReceived * 16 + static_cast<unsigned int>(nValue);
    }
    if (nReceived != PollLineChecksum(line)) {
        MawsShowStatus("Checksum fail.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommMAWS::PollParmIDs(CDWordArray& ids)
{
    if (!EnsureServiceClosed())
        return FALSE;
    CString line;
    if (!PollLine("999", line))
        return FALSE;
    if (std::strncmp(line, kMawsIdPrefix, std::strlen(kMawsIdPrefix)) != 0) {
        MawsShowStatus("Missing ParmID prefix.");
        return FALSE;
    }
    if (!VerifyPollChecksum(line))
        return FALSE;
    CDWordArray read;
    const std::vector<std::string> tokens = SplitBlankTokens(line);
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        DWORD nId = 0;
        bool bGood = token.size() > 2 && token.size() <= 10 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
        for (size_t k = 2; bGood && k < token.size(); ++k) {
            const int nDigit = ParseHexDigit(token[k]);
            bGood = nDigit >= 0;
            nId = nId * 16 + static_cast<DWORD>(std::max(nDigit, 0));
        }
        if (!bGood) {
            MawsShowStatus("Fail parsing paramID.");
            return FALSE;
        }
        read.Add(nId);
    }
    if (tokens.empty() || tokens[0] != kMawsIdPrefix) {
        MawsShowStatus("Fail parsing paramID.");
        return FALSE;
    }
    ids.RemoveAll();
    for (int i = 0; i < read.GetSize(); ++i)
        ids.Add(read.GetAt(i));
    return TRUE;
}

BOOL CCommMAWS::PollData(std::vector<float>& values)
{
    if (!EnsureServiceClosed())
        return FALSE;
    CString line;
    if (!PollLine("000", line))
        return FALSE;
    if (std::strncmp(line, kMawsDataPrefix, std::strlen(kMawsDataPrefix)) != 0) {
        MawsShowStatus("Missing DataID prefix.");
        return FALSE;
    }
    if (!VerifyPollChecksum(line))
        return FALSE;
    const std::vector<std::string> tokens = SplitBlankTokens(line);
    std::vector<float> read;
    for (size_t i = 1; i < tokens.size(); ++i) {
        double fValue = 0.0;
        if (!MawsParseWholeNumber(tokens[i].c_str(), fValue) || std::fabs(fValue) > std::numeric_limits<float>::max()) {
            MawsShowStatus("Fail parsing data.");
            return FALSE;
        }
        read.push_back(static_cast<float>(fValue));
    }
    if (tokens.empty() || tokens[0] != kMawsDataPrefix) {
        MawsShowStatus("Fail parsing data.");
        return FALSE;
    }
    values = std::move(read);
    return TRUE;
}

std::vector<std::string> CCommMAWS::SplitBlankTokens(LPCTSTR line)
{
    std::vector<std::string> tokens;
    const char* p = line;
    for (;;) {
        while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == '\0')
            return tokens;
        const char* start = p;
        while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        tokens.emplace_back(start, p);
    }
}
