#include "comm/CCommHandar.h"

#include "core/CDebugObj.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"
#include "core/TextHelpers.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CCommHandar, CCommKorvane)

namespace {

// Timing values of the link.
constexpr int kTimingTries = 0;
constexpr int kTimingRetryPause = 1;
constexpr int kTimingResponseStart = 2;
constexpr int kTimingLineTimeout = 4;
constexpr int kTimingPromptTimeout = 5;

constexpr LPCTSTR kPasswordPrompt = "Password?";
constexpr LPCTSTR kMainMenuEnd = "4=Bye ";
constexpr LPCTSTR kMenuMark = "4=Bye";
constexpr LPCTSTR kHeaderMark = "Interval=";
constexpr LPCTSTR kWakeText = " ";
constexpr LPCTSTR kMaskedPassword = "********";

// The shortest data line: a date, a blank and a time ("03/01/09 10:00:00").
constexpr int kMinDataLineLength = 18;

bool HandarContains(LPCTSTR line, LPCTSTR text)
{
    return std::strstr(line, text) != nullptr;
}

} // namespace

CCommHandar::CCommHandar(void* pOwner)
    : CCommKorvane(pOwner)
{
}

CCommHandar::~CCommHandar() = default;

void CCommHandar::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TimingDevice, 1);
}

BOOL CCommHandar::CheckCancelled()
{
    if (!IsUserCancelled())
        return FALSE;
    GetDebugObj().StatusMsgId(IDS_USER_CANCELLED);
    return TRUE;
}

// ---------------------------------------------------------------- the prompt dialogue

BOOL CCommHandar::SendAndWait(LPCTSTR text, LPCTSTR expected)
{
    return SendAndWaitShown(text, text, expected);
}

BOOL CCommHandar::SendAndWaitShown(LPCTSTR text, LPCTSTR shownText, LPCTSTR expected)
{
    CString note;
    if (text != nullptr && *text != '\0') {
        note.Format("Send '%s' ", shownText);
        WriteStringNoWait(text);
    } else {
        note = "Send <CR> ";
    }
    WriteCharNoWait('\r');
    BOOL bResult = TRUE;
    if (expected != nullptr && *expected != '\0') {
        bResult = WaitForString(expected, static_cast<DWORD>(GetTimingValue(kTimingPromptTimeout)));
        note.AppendFormat(bResult ? "-->recv '%s'\r\n" : "-->FAIL waiting for '%s'\r\n", expected);
    } else {
        note += "\r\n";
    }
    GetDebugObj().DiagPrintf("%s", note.GetString());
    return bResult;
}

BOOL CCommHandar::Login(LPCTSTR password)
{
    const DWORD nPromptMs = static_cast<DWORD>(GetTimingValue(kTimingPromptTimeout));
    // A blank and CR wake a logger that shows no prompt yet.
    if (!WaitForString(kPasswordPrompt, nPromptMs) && !SendAndWait(kWakeText, kPasswordPrompt))
        return FALSE;
    // The password goes to the logger only; the note shows it masked.
    return SendAndWaitShown(password, kMaskedPassword, kMainMenuEnd);
}

// ---------------------------------------------------------------- lines

BOOL CCommHandar::VerifyHandarLineChecksum(LPCTSTR line)
{
    const size_t nLength = line != nullptr ? std::strlen(line) : 0;
    if (nLength <= 2) {
        GetDebugObj().DiagLine("Chksum: line too short.");
        return FALSE;
    }
    unsigned int nSum = 0;
    for (size_t i = 0; i + 2 < nLength; ++i)
        nSum += static_cast<unsigned char>(line[i]);
    nSum &= 0xFF;
    const int nHigh = ParseHexDigit(line[nLength - 2]);
    const int nLow = ParseHexDigit(line[nLength - 1]);
    if (nHigh < 0 || nLow < 0) {
        GetDebugObj().DiagPrintf("Fail chksum: calc=0x%02x; recv='%c%c'\r\n", nSum, line[nLength - 2],
                                 line[nLength - 1]);
        return FALSE;
    }
    const unsigned int nReceived = static_cast<unsigned int>(nHigh * 16 + nLow);
    if (nReceived != nSum) {
        GetDebugObj().DiagPrintf("Fail chksum: calc=0x%02x; recv=0x%02x\r\n", nSum, nReceived);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommHandar::IsHandarDataLine(LPCTSTR line)
{
    if (line == nullptr || static_cast<int>(std::strlen(line)) < kMinDataLineLength)
        return FALSE;
    return line[2] == '/' && line[5] == '/' && line[11] == ':' && line[14] == ':';
}

CString CCommHandar::FormatMenuTime(const CTime& time)
{
    return time.Format("%m/%d/%y %H:%M:%S");
}

std::FILE* CCommHandar::CreateDataFile(LPCTSTR fileName, LPCTSTR operation)
{
    std::FILE* pFile = fileName != nullptr ? std::fopen(fileName, "wb") : nullptr;
    if (pFile == nullptr)
        GetDebugObj().DiagPrintf("CCommHandar::%s(): Unable toopen data file '%s'\r\n", operation,
                                 fileName != nullptr ? fileName : "");
    return pFile;
}

void CCommHandar::WriteDataLine(std::FILE* pFile, LPCTSTR line)
{
    std::fputs(line, pFile);
    std::fputc('\n', pFile);
    // What came stays in the file whatever ends the upload.
    std::fflush(pFile);
}

// ---------------------------------------------------------------- the 3P store upload

BOOL CCommHandar::UploadLogDataFile(LPCTSTR fileName, int nStore, const CTime& start, const CTime& end,
                                    char retryChar)
{
    std::FILE* pFile = CreateDataFile(fileName, "UploadLogDataFile");
    if (pFile == nullptr)
        return FALSE;
    CString store;
    store.Format("%d", nStore);
    const BOOL bAsked = SendAndWait("2", "Store(s): ") && SendAndWait(store, "Start Time: ") &&
                        SendAndWait(FormatMenuTime(start), "End Time: ") && SendAndWait(FormatMenuTime(end), nullptr);
    if (!bAsked) {
        std::fclose(pFile);
        return FALSE;
    }
    long nWritten = 0;
    const EUploadEnd ending = ReceiveStore(pFile, retryChar, nWritten);
    std::fclose(pFile);
    switch (ending) {
    case EUploadEnd::Menu:
        return TRUE;
    case EUploadEnd::Cancelled:
        return FALSE;
    default:
        return nWritten > 0 ? TRUE : FALSE;
    }
}

CCommHandar::EUploadEnd CCommHandar::ReceiveStore(std::FILE* pFile, char retryChar, long& nWritten)
{
    const DWORD nLineMs = static_cast<DWORD>(GetTimingValue(kTimingLineTimeout));
    BOOL bHeaderSeen = FALSE;
    int nBadLines = 0;
    ResetLine();
    for (long nLines = 0; nLines < MaxUploadLines; ++nLines) {
        const char* received = getLine(nLineMs, TRUE);
        if (CheckCancelled())
            return EUploadEnd::Cancelled;
        if (received == nullptr) {
            GetDebugObj().DiagLine("UploadLogDataFile(): timeout recv data.");
            return EUploadEnd::Timeout;
        }
        // A line cut short by a pause is handled as it stands; its rest
        // starts a line of its own rather than joining it.
        const CString line(received);
        ResetLine();
        if (line.IsEmpty())
            continue;
        GetDebugObj().DiagPrintf("Recv: '%s'\r\n", line.GetString());
        if (!bHeaderSeen && HandarContains(line, kHeaderMark)) {
            WriteDataLine(pFile, line);
            bHeaderSeen = TRUE;
        } else if (bHeaderSeen && IsHandarDataLine(line)) {
            if (VerifyHandarLineChecksum(line)) {
                WriteDataLine(pFile, line);
                ++nWritten;
                WriteCharNoWait('\r');
                nBadLines = 0;
            } else if (nBadLines >= MaxBadLinesInRow) {
                return EUploadEnd::BadLines;
            } else {
                WriteCharNoWait(static_cast<BYTE>(retryChar));
                ++nBadLines;
            }
        } else if (HandarContains(line, kMenuMark)) {
            return EUploadEnd::Menu;
        }
    }
    GetDebugObj().DiagLine("UploadLogDataFile(): too many lines.");
    return EUploadEnd::LineCap;
}

// ---------------------------------------------------------------- the 555 buffer upload

BOOL CCommHandar::UploadBufDataFile(LPCTSTR fileName)
{
    std::FILE* pFile = CreateDataFile(fileName, "UploadBufDataFile");
    if (pFile == nullptr)
        return FALSE;
    const int nTries = std::max(1, GetTimingValue(kTimingTries));
    const int nRetryPause = GetTimingValue(kTimingRetryPause);
    long nLines = 0;
    for (int nTry = 0; nTry < nTries && nLines == 0; ++nTry) {
        if (nTry > 0) {
            GetDebugObj().DiagLine("Retry!");
            if (nRetryPause > 0)
                SleepWithMessages(static_cast<DWORD>(nRetryPause));
        }
        BOOL bCancelled = FALSE;
        nLines += ReceiveBuffer(pFile, bCancelled);
        // The cancel stays set: no further attempt would get anywhere.
        if (bCancelled)
            break;
    }
    std::fclose(pFile);
    return nLines > 0 ? TRUE : FALSE;
}

long CCommHandar::ReceiveBuffer(std::FILE* pFile, BOOL& bCancelled)
{
    ClearRxBuffer();
    GetDebugObj().DiagPrintf("Sending Cmd '%s'...\r\n", m_strBufDataCmd.GetString());
    WriteStringNoWait(m_strBufDataCmd);
    const int nStartPause = GetTimingValue(kTimingResponseStart);
    if (nStartPause > 0)
        SleepWithMessages(static_cast<DWORD>(nStartPause));
    ResetLine();
    const DWORD nLineMs = static_cast<DWORD>(GetTimingValue(kTimingLineTimeout));
    long nLines = 0;
    for (long nRead = 0; nRead < MaxUploadLines; ++nRead) {
        const char* received = getLine(nLineMs, TRUE);
        if (CheckCancelled()) {
            bCancelled = TRUE;
            return nLines;
        }
        if (received == nullptr) {
            GetDebugObj().DiagLine("UploadBufDataFile(): timeout recv data.");
            return nLines;
        }
        const CString line(received);
        ResetLine();
        // The LF after the last CR is no line of its own.
        if (line.IsEmpty())
            continue;
        WriteDataLine(pFile, line);
        GetDebugObj().DiagPrintf("Receiving: %s\r\n", line.GetString());
        ++nLines;
    }
    GetDebugObj().DiagLine("UploadBufDataFile(): too many lines.");
    return nLines;
}
