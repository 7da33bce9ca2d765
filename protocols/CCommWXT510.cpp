#include "protocols/CCommWXT510.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CCommTiming.h"
#include "comm/CCommTimingTable.h"
#include "comm/CProgressDisplay.h"
#include "comm/ComPortProbe.h"
#include "core/CDebugObj.h"
#include "core/CTickTimer.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CCommWXT510, CCommOrra)

namespace {

// CCommKorvane::LoadCommTimingFor: raise the base's values to the record's.
constexpr int kWXTTimingMerge = 1;
// Longest a reply line may keep arriving beyond its time-out: 255
// characters at 1200 baud with 10 bits each take about 2.1 s.
constexpr DWORD kWXTReplyAllowanceMs = 3000;
// The slice in which a reply wait looks at the cancel button.
constexpr DWORD kWXTPollSliceMs = 50;

struct WXTModeTexts {
    LPCTSTR wakeUp;
    LPCTSTR addressQuery;
};
constexpr WXTModeTexts kWXTRS232Texts{"\r\n", "?\r\n"};
constexpr WXTModeTexts kWXTSDI12Texts{"!", "?!"};

// Sent in RS-232 mode: to SDI-12, and the reset that makes it so.
constexpr char kWXTToSDI12[] = "%cXU,M=S,C=1,B=1200,D=7,P=E,S=1\r\n";
constexpr char kWXTResetRS232[] = "%cXZ\r\n";
// Sent in SDI-12 mode: to RS-232, and its reset.
constexpr char kWXTToRS232[] = "%cXXU,M=P,C=2,B=19200,D=8,P=N,S=1!";
constexpr char kWXTResetSDI12[] = "%cXZ!";

std::string WXTFormat(LPCTSTR format, char cAddress)
{
    char text[64] = {};
    std::snprintf(text, sizeof(text), format, cAddress);
    return text;
}

// The text as the exchange log shows it: without its line end.
std::string WXTLogText(const std::string& text)
{
    std::string shown = text;
    while (!shown.empty() && (shown.back() == '\r' || shown.back() == '\n'))
        shown.pop_back();
    return shown;
}

} // namespace

CCommWXT510::CCommWXT510(void* pOwner) : CCommOrra(pOwner) {}

CCommWXT510::~CCommWXT510() = default;

void CCommWXT510::LoadCommTiming()
{
    CCommOrra::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_WXT510, kWXTTimingMerge);
}

DWORD CCommWXT510::ReplyTimeoutMs() const
{
    return static_cast<DWORD>(std::max(0, GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT)));
}

const char* CCommWXT510::ReadReply(DWORD nTimeoutMs)
{
    if (const char* line = getLineNoWait())
        return line;
    // The quiet time-out starts again with every byte, as a reply that is
    // still arriving is not late; the overall limit keeps a transmitter
    // that trickles bytes without ending its line from holding the wait.
    CTickTimer quiet(nTimeoutMs);
    CTickTimer overall(nTimeoutMs + kWXTReplyAllowanceMs);
    while (!quiet.IsExpired() && !overall.IsExpired()) {
        if (IsUserCancelled())
            return nullptr;
        const int nBefore = GetLineLength();
        if (WaitRxByte(std::min(kWXTPollSliceMs, quiet.GetRemaining())) < 0)
            return nullptr;
        if (const char* line = getLineNoWait())
            return line;
        if (GetLineLength() != nBefore)
            quiet.Restart();
    }
    if (GetLineLength() == 0)
        return nullptr;
    // A line that never ended is what came of the reply; the next exchange
    // starts on an empty line.
    m_reply.assign(GetLineBuffer(), static_cast<size_t>(GetLineLength()));
    ResetLine();
    return m_reply.c_str();
}

const char* CCommWXT510::ReadReplyTwice(DWORD nTimeoutMs)
{
    const char* reply = ReadReply(nTimeoutMs);
    if (reply == nullptr && !IsUserCancelled())
        reply = ReadReply(nTimeoutMs);
    return reply;
}

void CCommWXT510::LogExchange(const std::string& sent, const char* reply)
{
    CDebugObj& debug = GetDebugObj();
    const std::string shown = WXTLogText(sent);
    if (reply == nullptr) {
        debug.DiagPrintf("Send: '%s'; Recv: <NUL>\r\n", shown.c_str());
        return;
    }
    debug.StatusPrintf("Send: '%s'; Recv: '%s'\r\n", shown.c_str(), reply);
    debug.DiagPrintf("Send: '%s'; Recv: '%s'\r\n", shown.c_str(), reply);
}

int CCommWXT510::QueryAddress(char& cAddress, int bSDI12)
{
    const WXTModeTexts& texts = bSDI12 ? kWXTSDI12Texts : kWXTRS232Texts;
    WriteString(texts.wakeUp, 0);
    SleepWithMessages(WakeUpPauseMs);
    ClearRxBuffer();
    ResetLine();
    WriteString(texts.addressQuery, 0);
    const char* reply = ReadReplyTwice(ReplyTimeoutMs());
    LogExchange(texts.addressQuery, reply);
    if (reply == nullptr || !std::isdigit(static_cast<unsigned char>(reply[0])))
        return 0;
    cAddress = reply[0];
    return 1;
}

int CCommWXT510::SendCommand(LPCTSTR command, char cAddress, char* reply)
{
    const std::string text = std::string(1, cAddress) + (command != nullptr ? command : "") + "\r\n";
    ClearRxBuffer();
    ResetLine();
    WriteString(text.c_str(), 0);
    const char* line = ReadReply(ReplyTimeoutMs());
    if (line == nullptr)
        return 0;
    const std::string received(line);
    GetDebugObj().DiagPrintf("Send: '%s'; Recv: '%s'", WXTLogText(text).c_str(), received.c_str());
    if (reply != nullptr) {
        const size_t nCopy = std::min(received.size(), static_cast<size_t>(ReplyBufferSize - 1));
        std::memcpy(reply, received.data(), nCopy);
        reply[nCopy] = '\0';
        return 1;
    }
    // A selection command is answered with '&' between its two halves.
    std::string echo = received;
    if (text.find(",R=") != std::string::npos)
        echo.erase(std::remove(echo.begin(), echo.end(), '&'), echo.end());
    return echo == text.substr(0, text.size() - 2) ? 1 : 0;
}

int CCommWXT510::SwitchMode(char cAddress, LPCTSTR switchFormat, LPCTSTR resetFormat, LPCTSTR mismatchText)
{
    const std::string command = WXTFormat(switchFormat, cAddress);
    ClearRxBuffer();
    ResetLine();
    WriteString(command.c_str(), 0);
    const char* reply = ReadReplyTwice(ReplyTimeoutMs());
    LogExchange(command, reply);
    if (reply == nullptr)
        return 0;
    if (reply[0] != cAddress) {
        GetDebugObj().DiagLine(mismatchText);
        return 0;
    }
    // The reset makes the new settings take effect; its answer comes in
    // whatever form the restart leaves, so it is not judged. The second
    // reset reaches a transmitter that missed the first.
    const std::string reset = WXTFormat(resetFormat, cAddress);
    WriteString(reset.c_str(), 0);
    LogExchange(reset, ReadReply(ReplyTimeoutMs()));
    WriteString(reset.c_str(), 0);
    return 1;
}

int CCommWXT510::SwitchToRS232(char cAddress)
{
    return SwitchMode(cAddress, kWXTToRS232, kWXTResetSDI12,
                      "Switch from SDI12 to RS232: respond SDI-12 address mismatch.");
}

int CCommWXT510::SwitchToSDI12(char cAddress)
{
    return SwitchMode(cAddress, kWXTToSDI12, kWXTResetRS232,
                      "Switch from RS232 to SDI12: respond SDI-12 address mismatch.");
}

// ---------------------------------------------------------------- port search

namespace {

void WXTSearchText(CProgressDisplay* pMsgDlg, const CString& text, BOOL bDiag)
{
    if (bDiag)
        GetDebugObj().DiagLine(text);
    if (pMsgDlg != nullptr)
        pMsgDlg->SetMsg(2, text);
}

CString WXTPortText(LPCTSTR format, int nPortIndex)
{
    CString text;
    text.Format(format, nPortIndex + 1);
    return text;
}

// Opens the link on the port with the preset and asks for the address in
// the mode; the caller closes the link.
int WXTProbePort(CCommWXT510& link, CCommPortInfo& portInfo, int nPortIndex, BOOL bSDI12, char& cAddress,
                 CProgressDisplay* pMsgDlg)
{
    if (bSDI12)
        portInfo.SetDefaultsWXT510SDI12(nPortIndex);
    else
        portInfo.SetDefaultsWXT510(nPortIndex);
    link.CopyPortInfo(portInfo);
    if (pMsgDlg != nullptr)
        link.SetStatusWnd(pMsgDlg); // its Cancel ends the reply waits
    link.LoadCommTiming();
    if (!link.Open())
        return 0; // a port that cannot be opened is passed over
    return link.QueryAddress(cAddress, bSDI12);
}

} // namespace

int FindWXT510Port(CCommPortInfo& portInfo, int& bSwitch, CProgressDisplay* pMsgDlg)
{
    if (!HaveComPorts() || GetDetectedComPorts().empty()) {
        GetDebugObj().DiagLine("No COM port detected.");
        return 0;
    }
    // The list may be detected again while the search runs: walk a copy.
    const std::vector<WORD> ports = GetDetectedComPorts();
    CCommOption chain;
    chain.AddConnection(new CCommConnection(CONN_DIRECT));
    CCommWXT510 link;
    link.SetCommOption(&chain);

    int bFound = 0;
    char cAddress = '0';
    for (WORD nPort : ports) {
        WXTSearchText(pMsgDlg, WXTPortText("Searching for WXT510/WXT520 on COM%d...", nPort), TRUE);
        bFound = WXTProbePort(link, portInfo, nPort, FALSE, cAddress, pMsgDlg);
        if (bFound) {
            WXTSearchText(pMsgDlg, WXTPortText("Found WXT510/WXT520 on COM%d.", nPort), FALSE);
            bSwitch = 0;
        }
        link.Close();
        if (bFound)
            return 1;
    }
    for (WORD nPort : ports) {
        WXTSearchText(pMsgDlg, WXTPortText("Searching for WXT510/WXT520 SDI-12 mode on COM%d...", nPort), TRUE);
        bFound = WXTProbePort(link, portInfo, nPort, TRUE, cAddress, pMsgDlg);
        if (bFound) {
            WXTSearchText(pMsgDlg, WXTPortText("Found WXT510/WXT520 SDI-12 mode on COM%d.", nPort), TRUE);
            if (bSwitch) {
                WXTSearchText(pMsgDlg,
                              WXTPortText("Switching WXT510/WXT520 on COM%d from SDI-12 to RS232 mode...", nPort),
                              TRUE);
                if (link.SwitchToRS232(cAddress))
                    bSwitch = 0;
            }
        }
        link.Close();
        if (bFound)
            return 1;
    }
    return 0;
}

int FindWXT510Fallback(CCommPortInfo& /*portInfo*/)
{
    return 0;
}
