// The ASCII menu of the ISCO link: banner, "DATA" line and the sample
// command, beside the binary packets of CCommISCO6700.cpp.

#include "comm/CPelkPacket.h"
#include "core/CDebugObj.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CArray.h"
#include "protocols/CCommISCO6700.h"
#include "protocols/CISCODataLine.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstring>

namespace {

// Timing values of the menu dialogue.
constexpr int kIscoMenuRetries = 0;
constexpr int kIscoMenuRetryPause = 1;
constexpr int kIscoMenuResponseStart = 2;
constexpr int kIscoMenuRxTimeout = 4;
constexpr int kIscoMenuLoggerCmdTimeout = 6;

constexpr DWORD kIscoBannerRetryPauseMs = 87;
// The logger's own sample command for the instrument on its port.
constexpr BYTE kIscoLoggerSampleCmd = 46;

// One counter for the program's sample commands through a logger.
BYTE g_iscoSampleCounter = 1;

} // namespace

DWORD CCommISCO6700::MenuTiming(int nIndex) const
{
    return static_cast<DWORD>(std::max(0, GetTimingValue(nIndex)));
}

int CCommISCO6700::MenuTries() const
{
    return std::max(1, GetTimingValue(kIscoMenuRetries));
}

BOOL CCommISCO6700::ReadMenuLine(CString& line, DWORD nTimeoutMs)
{
    const char* got = getLine(std::max<DWORD>(1, nTimeoutMs), TRUE);
    // At the time-out a part of a line comes back and stays buffered: it is
    // no answer.
    if (got == nullptr || GetLineLength() > 0) {
        ResetLine();
        return FALSE;
    }
    line = got;
    return TRUE;
}

void CCommISCO6700::ShowMenuExchange(LPCTSTR sent, BOOL bGot, const CString& reply)
{
    CString shown(sent);
    shown.TrimRight("\r\n");
    CString text("SEND: ");
    text += shown;
    text += "   |   RECV: ";
    text += bGot ? reply : CString("<nul>");
    CDebugObj& debug = GetDebugObj();
    debug.DiagLine(text);
    debug.DebugStatusPrintf("%s", text.GetString());
}

BOOL CCommISCO6700::SendMenuCommandGetEcho(LPCTSTR command, CString& echo)
{
    CDebugObj& debug = GetDebugObj();
    const int nTries = MenuTries();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        if (nTry > 0)
            SleepWithMessages(MenuTiming(kIscoMenuRetryPause));
        ClearRxBuffer();
        WriteStringNoWait(command);
        WriteCharNoWait('\r');
        ResetLine();
        SleepWithMessages(MenuTiming(kIscoMenuResponseStart));
        const BOOL bGot = ReadMenuLine(echo, MenuTiming(kIscoMenuRxTimeout));
        ShowMenuExchange(command, bGot, echo);
        if (bGot)
            return TRUE;
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

BOOL CCommISCO6700::WaitMenuPrompt()
{
    ClearRxBuffer();
    WriteCharNoWait('\n');
    SleepWithMessages(MenuTiming(kIscoMenuResponseStart));
    return WaitForString("> ", std::max<DWORD>(1, MenuTiming(kIscoMenuRxTimeout)));
}

BOOL CCommISCO6700::ExitCmdMode()
{
    CDebugObj& debug = GetDebugObj();
    const int nTries = MenuTries();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        if (nTry > 0)
            SleepWithMessages(MenuTiming(kIscoMenuRetryPause));
        ClearRxBuffer();
        WriteStringNoWait("q\n");
        SleepWithMessages(MenuTiming(kIscoMenuResponseStart));
        ResetLine();
        CString line;
        const BOOL bGot = ReadMenuLine(line, MenuTiming(kIscoMenuRxTimeout));
        ShowMenuExchange("q", bGot, line);
        if (bGot && line.Find('q') >= 0)
            return TRUE;
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

BOOL CCommISCO6700::ReadBanner()
{
    CDebugObj& debug = GetDebugObj();
    const int nTries = std::max(1, GetAppProfile().m_nISCONumWakeupRetry);
    BOOL bAwake = FALSE;
    for (int nTry = 0; nTry < nTries && !bAwake; ++nTry) {
        if (nTry > 0)
            SleepWithMessages(kIscoBannerRetryPauseMs);
        ClearRxBuffer();
        WriteStringNoWait("?");
        SleepWithMessages(MenuTiming(kIscoMenuResponseStart));
        CString line;
        const BOOL bGot = ReadMenuLine(line, MenuTiming(kIscoMenuRxTimeout));
        ShowMenuExchange("?", bGot, line);
        bAwake = bGot && line.Find('?') >= 0;
        if (!bAwake && IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
    }
    CString banner;
    if (!bAwake || !ReadMenuLine(banner, MenuTiming(kIscoMenuRxTimeout))) {
        debug.StatusMsgId(IDS_COMM_TIMEOUT);
        return FALSE;
    }
    CString model, hardware, software, id;
    if (!CISCODataLine::ParseBanner(banner, model, hardware, software, id)) {
        debug.StatusText("Fail parsing banner.");
        debug.DiagLine(banner);
        return FALSE;
    }
    m_strModel = model;
    m_strHardwareRev = hardware;
    m_strSoftwareRev = software;
    m_strID = id;
    return TRUE;
}

BOOL CCommISCO6700::GetIdentity(CString& model, CString& hardware, CString& software, CString& id)
{
    // A menu already open is left first, so the "?" reaches the wake-up
    // prompt and the banner follows.
    if (WaitMenuPrompt() && !ExitCmdMode())
        return FALSE;
    if (!ReadBanner())
        return FALSE;
    ExitCmdMode();
    model = m_strModel;
    hardware = m_strHardwareRev;
    software = m_strSoftwareRev;
    id = m_strID;
    return TRUE;
}

BOOL CCommISCO6700::RequestData(CString& line)
{
    CString echo;
    if (!SendMenuCommandGetEcho("DATA", echo))
        return FALSE;
    if (echo != "DATA") {
        GetDebugObj().StatusText("Missing command echo.");
        return FALSE;
    }
    const BOOL bGot = ReadMenuLine(line, MenuTiming(kIscoMenuRxTimeout));
    ShowMenuExchange("DATA", bGot, line);
    if (!bGot) {
        GetDebugObj().StatusMsgId(IDS_COMM_TIMEOUT);
        return FALSE;
    }
    return TRUE;
}

BOOL CCommISCO6700::ReadDataItems(std::vector<CISCODataLine::Item>& items)
{
    if (!WaitMenuPrompt() && !ReadBanner())
        return FALSE;
    CString line;
    BOOL bOk = RequestData(line);
    if (bOk && CISCODataLine::Parse(line, items) != CISCODataLine::kParsed) {
        GetDebugObj().StatusText("Fail parsing parameter IDs.");
        bOk = FALSE;
    }
    if (GetAppProfile().m_bISCOExitCmdMode)
        ExitCmdMode();
    return bOk;
}

BOOL CCommISCO6700::RdParmIDs(CDWordArray& ids)
{
    std::vector<CISCODataLine::Item> items;
    if (!ReadDataItems(items))
        return FALSE;
    ids.RemoveAll();
    for (const CISCODataLine::Item& item : items)
        ids.Add(item.dwID);
    return TRUE;
}

int CCommISCO6700::RdParmValues(double* pValues, int nCapacity)
{
    std::vector<CISCODataLine::Item> items;
    if (!ReadDataItems(items))
        return -1;
    const int nCount = static_cast<int>(items.size());
    const int nStored = pValues != nullptr ? std::clamp(nCount, 0, std::max(0, nCapacity)) : 0;
    if (nStored < nCount)
        GetDebugObj().DiagPrintf("ISCO data line has %d values; the first %d are kept.\r\n", nCount, nStored);
    for (int i = 0; i < nStored; ++i)
        pValues[i] = items[static_cast<size_t>(i)].dValue;
    return nStored;
}

BOOL CCommISCO6700::GrabSample(CString& reply, int nBottle, int nVolume)
{
    if (GetRelayAddr() >= 0)
        return GrabSampleThroughLogger(nBottle, nVolume);
    if (!WaitMenuPrompt() && !ReadBanner())
        return FALSE;
    const CString command = CISCODataLine::SampleCommand(nBottle, nVolume);
    CString echo;
    BOOL bOk = SendMenuCommandGetEcho(command, echo);
    if (bOk && echo != command) {
        GetDebugObj().StatusText("Missing command echo.");
        bOk = FALSE;
    }
    if (bOk) {
        bOk = ReadMenuLine(reply, MenuTiming(kIscoMenuRxTimeout));
        ShowMenuExchange(command, bOk, reply);
        if (!bOk)
            GetDebugObj().StatusMsgId(IDS_COMM_TIMEOUT);
    }
    if (GetAppProfile().m_bISCOExitCmdMode)
        ExitCmdMode();
    return bOk;
}

BOOL CCommISCO6700::GrabSampleThroughLogger(int nBottle, int nVolume)
{
    const BYTE args[6] = {static_cast<BYTE>(nBottle & 0xFF),
                          static_cast<BYTE>(nVolume & 0xFF),
                          static_cast<BYTE>((nVolume >> 8) & 0xFF),
                          static_cast<BYTE>(GetRelayPort() & 0xFF),
                          1,
                          g_iscoSampleCounter};
    CPelkPacket packet;
    packet.Init();
    packet.SetCmd(kIscoLoggerSampleCmd);
    packet.SetArgs(args, static_cast<int>(sizeof(args)));
    const int nTimeout = GetTimingValue(kIscoMenuLoggerCmdTimeout);
    if (nTimeout > 0)
        packet.SetTimeout(nTimeout);
    PrepPacket(packet, GetRelayAddr());
    // The relay logger itself takes the sample: the command goes to it, not
    // through its route to the instrument on its port.
    if (!ExecCmd(packet))
        return FALSE;
    ++g_iscoSampleCounter;
    return TRUE;
}
