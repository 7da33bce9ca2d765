#include "protocols/CCommHydrolab.h"

#include "comm/CCommTimingTable.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

IMPLEMENT_DYNCREATE(CCommHydrolab, CCommKorvane)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kHydrolabMaximumMode = 1;
constexpr BYTE kEscape = 0x1B;
constexpr BYTE kBlank = 0x20;
constexpr BYTE kMeasureCommand = 'M';
constexpr LPCTSTR kMenuPrompt = "HM?: ";
constexpr int kMenuAttempts = 2;
// The sonde needs the ESC to settle before the blank brings the menu up.
constexpr DWORD kAfterEscapeMs = 100;
constexpr DWORD kBetweenWakeupsMs = 219;
constexpr DWORD kWriteTimeoutMs = 1000;
// Data lines the sonde prints by itself: tries beyond the retry count.
constexpr int kExtraDataLineTries = 4;

enum : int {
    kHydrolabRetries = 0,
    kHydrolabRetryPause = 1,
    kHydrolabReplyStart = 2,
    kHydrolabReceive = 4,
    kHydrolabPromptWait = 5,
};

bool HydrolabTokenIsNumber(const std::string& token)
{
    if (token.empty())
        return false;
    char* pEnd = nullptr;
    std::strtod(token.c_str(), &pEnd);
    return pEnd == token.c_str() + token.size();
}

std::string FirstHydrolabToken(const char* line)
{
    std::istringstream in(line);
    std::string token;
    in >> token;
    return token;
}

DWORD HydrolabFloatBits(float fValue)
{
    DWORD bits = 0;
    std::memcpy(&bits, &fValue, sizeof(bits));
    return bits;
}

} // namespace

CCommHydrolab::CCommHydrolab(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommHydrolab::~CCommHydrolab()
{
    // The link goes with the object, however many opens are outstanding.
    while (IsOpen() && Close() != 0) {
    }
}

void CCommHydrolab::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_HYDROLAB, kHydrolabMaximumMode);
}

const char* CCommHydrolab::ReadHydrolabLine(DWORD nTimeoutMs)
{
    ResetLine();
    const char* line = getLine(nTimeoutMs, TRUE);
    // At the time-out the reader hands over what came so far: the line feed
    // after the last line end, or a line cut short. Neither is a line.
    if (line == nullptr || line[0] == '\0' || GetLineLength() > 0)
        return nullptr;
    return line;
}

BOOL CCommHydrolab::RdHydrolabMData(CDWordArray& values, CByteArray& flags)
{
    CString line;
    return RequestMLine(line) && ParseHydrolabLine(values, flags, line);
}

BOOL CCommHydrolab::WakeMenu()
{
    for (int nAttempt = 0; nAttempt < kMenuAttempts; ++nAttempt) {
        if (nAttempt > 0 && !SleepWithMessages(kBetweenWakeupsMs))
            return FALSE;
        ClearRxBuffer();
        if (WriteChar(kEscape, kWriteTimeoutMs) != 0)
            continue;
        if (!SleepWithMessages(kAfterEscapeMs))
            return FALSE;
        if (WriteChar(kBlank, kWriteTimeoutMs) != 0)
            continue;
        if (WaitForString(kMenuPrompt, static_cast<DWORD>(GetTimingValue(kHydrolabPromptWait))))
            return TRUE;
    }
    return FALSE;
}

BOOL CCommHydrolab::RequestMLine(CString& line)
{
    CDebugObj& debug = GetDebugObj();
    ResetProgressCancel();
    if (!WakeMenu()) {
        debug.DiagLine("Failed obtaining menu 'HM?: '");
        return FALSE;
    }
    debug.DiagLine("Found menu 'HM?: '");

    ClearRxBuffer();
    if (WriteChar(kMeasureCommand, kWriteTimeoutMs) != 0) {
        debug.DiagLine("Fail waiting for 'M' cmd echo.");
        return FALSE;
    }
    const DWORD nWait =
        static_cast<DWORD>(GetTimingValue(kHydrolabReplyStart) + GetTimingValue(kHydrolabReceive));
    if (ReadHydrolabLine(nWait) == nullptr) {
        debug.DiagLine("Fail waiting for 'M' cmd echo.");
        return FALSE;
    }
    const char* reply = ReadHydrolabLine(nWait);
    if (reply == nullptr) {
        debug.DiagLine("Timeout waiting for respond to 'M' cmd.");
        return FALSE;
    }
    line = reply;
    debug.DiagLine(line);
    return TRUE;
}

BOOL CCommHydrolab::ParseHydrolabLine(CDWordArray& values, CByteArray& flags, const CString& line)
{
    values.RemoveAll();
    flags.RemoveAll();
    std::istringstream in(line.GetString());
    std::string token;
    if (!(in >> token))
        return FALSE; // the leading token is the sonde's stamp, not a reading
    while (in >> token) {
        float fValue = kInvalidValue;
        BYTE flag = kInvalidFlag;
        if (token[0] != '#' && token[0] != '*') {
            flag = kCleanFlag;
            const unsigned char last = static_cast<unsigned char>(token.back());
            if (token.size() > 1 && std::isdigit(last) == 0) {
                flag = last;
                token.pop_back();
            }
            fValue = static_cast<float>(std::atof(token.c_str()));
        }
        values.Add(HydrolabFloatBits(fValue));
        flags.Add(flag);
    }
    return values.GetSize() > 0;
}

BOOL CCommHydrolab::RdHydrolabDataLine(CString& line)
{
    CDebugObj& debug = GetDebugObj();
    ResetProgressCancel();
    const DWORD nWait = static_cast<DWORD>(GetTimingValue(kHydrolabReceive));
    ClearRxBuffer();
    // The first line may have been caught half way: it is noted and dropped.
    if (const char* first = ReadHydrolabLine(nWait))
        debug.DiagLine(first);
    const int nTries = GetTimingValue(kHydrolabRetries) + kExtraDataLineTries;
    for (int nTry = 0; nTry < nTries; ++nTry) {
        if (IsUserCancelled())
            return FALSE;
        const char* got = ReadHydrolabLine(nWait);
        if (got != nullptr) {
            debug.DiagLine(got);
            if (got[0] != '\0' && HydrolabTokenIsNumber(FirstHydrolabToken(got))) {
                line = got;
                return TRUE;
            }
        }
        if (!SleepWithMessages(static_cast<DWORD>(GetTimingValue(kHydrolabRetryPause))))
            return FALSE;
    }
    return FALSE;
}
