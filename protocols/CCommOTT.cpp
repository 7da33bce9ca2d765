#include "protocols/CCommOTT.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommTimingTable.h"
#include "comm/KorvaneSettings.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/CoreStrings.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

IMPLEMENT_DYNCREATE(CCommOTT, CCommKorvane)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kOttMaximumMode = 1;

// Timing values of the record.
constexpr int kOttTimingRetries = 0;
constexpr int kOttTimingRetryPause = 1;
constexpr int kOttTimingPauseAfterCmd = 2;
constexpr int kOttTimingRxUnit = 4;
constexpr int kOttTimingF1003Reply = 7;

// Receive time-outs are multiples of the unit.
constexpr DWORD kOttLongReplyUnits = 15;
constexpr DWORD kOttRecordUnits = 35;
constexpr DWORD kOttBlockUnits = 10;
// Limits of the waits for a silent port before binary commands.
constexpr DWORD kOttSilenceLimitMs = 3000;
constexpr DWORD kOttF1003SilenceLimitMs = 4000;

// Incomplete replies show this many of their first bytes.
constexpr int kOttPartialShown = 10;
// The K23 sum adds this to the characters before it, and one for the flag.
constexpr int kOttK23Offset = 480;
constexpr WORD kOttChecksum16Seed = 0x1235;

constexpr BYTE kOttStx = 0x02;
constexpr BYTE kOttEtx = 0x03;
// A frame this long without ETX is refused.
constexpr int kOttStxEtxLimit = 255;

// A K60 record ends with the three digits of its payload length.
constexpr int kOttRecordPayloadDigits = 3;

// The text as it is logged: without its closing carriage return.
CString ottShownCommand(LPCTSTR command)
{
    CString shown(command);
    shown.TrimRight("\r\n");
    return shown;
}

int ottHexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

} // namespace

CCommOTT::CCommOTT(void* pOwner)
    : CCommKorvane(pOwner)
{
    // The OTT replies are read from their first byte: nothing a previous
    // reader held back belongs to them.
    ClearHeldByte();
}

CCommOTT::~CCommOTT()
{
    // The link goes with the object, however many opens are outstanding.
    while (IsOpen() && Close() != 0) {
    }
}

void CCommOTT::LoadCommTiming()
{
    CCommKorvane::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_OTT, kOttMaximumMode);
}

// ---------------------------------------------------------------- timing

int CCommOTT::RetryCount() const
{
    return std::max(1, GetTimingValue(kOttTimingRetries));
}

int CCommOTT::ScaledTries(int nFactor) const
{
    const int nRetries = GetTimingValue(kOttTimingRetries);
    return nRetries <= 0 ? 1 : nFactor * nRetries;
}

DWORD CCommOTT::RetryPauseMs() const
{
    return static_cast<DWORD>(std::max(0, GetTimingValue(kOttTimingRetryPause)));
}

void CCommOTT::PauseAfterCommand(int nFactor)
{
    const int nPause = GetTimingValue(kOttTimingPauseAfterCmd);
    if (nPause > 0)
        SleepWithMessages(static_cast<DWORD>(nPause * nFactor));
}

DWORD CCommOTT::RxUnit() const
{
    return static_cast<DWORD>(std::max(1, GetTimingValue(kOttTimingRxUnit)));
}

BOOL CCommOTT::UsesRelay() const
{
    return GetRelayAddr() != -1 && GetKorvaneSettings().IsBuffer7310Cmd();
}

int CCommOTT::FirstHopType() const
{
    const CCommOption* pChain = GetCommOption();
    const CCommConnection* pHop = pChain != nullptr ? pChain->GetConnection(0) : nullptr;
    return pHop != nullptr ? pHop->GetType() : -1;
}

BOOL CCommOTT::IsSpanletLink() const
{
    return FirstHopType() == CONN_IRDA_SPANLET;
}

BOOL CCommOTT::IsTwinportLink() const
{
    return FirstHopType() == CONN_IRDA_TWINPORT;
}

// ---------------------------------------------------------------- sending

BOOL CCommOTT::SendText(LPCTSTR text)
{
    if (UsesRelay())
        return SendPassThru(GetRelayAddr(), reinterpret_cast<const BYTE*>(text), static_cast<int>(std::strlen(text)), 0);
    return CCommKorvane::WriteStringNoWait(text) == 0;
}

BOOL CCommOTT::SendTextNoAck(LPCTSTR text)
{
    if (UsesRelay())
        return SendPassThruNoAck(GetRelayAddr(), reinterpret_cast<const BYTE*>(text), static_cast<int>(std::strlen(text)));
    return CCommKorvane::WriteStringNoWait(text) == 0;
}

BOOL CCommOTT::SendBytesNoAck(const BYTE* pBytes, int nCount, DWORD nTimeoutMs)
{
    if (UsesRelay())
        return SendPassThruNoAck(GetRelayAddr(), pBytes, nCount);
    return CCommKorvane::WriteBuffer(pBytes, nCount, nTimeoutMs) == 0;
}

BOOL CCommOTT::SendBytes(const BYTE* pBytes, int nCount, DWORD nTimeoutMs)
{
    if (UsesRelay())
        return SendPassThru(GetRelayAddr(), pBytes, nCount, 0);
    return CCommKorvane::WriteBuffer(pBytes, nCount, nTimeoutMs) == 0;
}

// ---------------------------------------------------------------- readers and the log

BOOL CCommOTT::ReadReplyLine(CString& line, DWORD nTimeoutMs, CString* pPartial)
{
    const char* got = getLine(nTimeoutMs, TRUE);
    if (got == nullptr)
        return FALSE;
    // A time-out hands back what came so far and keeps it buffered.
    if (GetLineLength() > 0) {
        if (pPartial != nullptr)
            *pPartial = CString(got).Left(kOttPartialShown);
        ResetLine();
        return FALSE;
    }
    line = got;
    return TRUE;
}

int CCommOTT::ReadExact(BYTE* pBytes, int nCount, DWORD nTimeoutMs)
{
    int nGot = 0;
    while (nGot < nCount) {
        const BYTE* got = getBytes(1, nTimeoutMs);
        if (got == nullptr)
            break;
        pBytes[nGot++] = got[0];
    }
    return nGot;
}

void CCommOTT::LogExchange(LPCTSTR sent, BOOL bGot, const CString& reply, const CString& partial, LPCTSTR noReply)
{
    CString line("SEND: ");
    line += ottShownCommand(sent);
    line += "   |   RECV: ";
    if (bGot)
        line += reply;
    else if (!partial.IsEmpty())
        line += partial;
    else
        line += noReply;
    CDebugObj& debug = GetDebugObj();
    debug.DiagLine(line);
    debug.DebugStatusPrintf("%s", static_cast<LPCTSTR>(line));
}

// ---------------------------------------------------------------- conversation

void CCommOTT::WakeSpanletAdapter()
{
    SetDTR(TRUE);
    SetRTS(TRUE);
    SleepWithMessages(250);
    SetDTR(FALSE);
    SetRTS(FALSE);
    SleepWithMessages(250);
    SetDTR(TRUE);
    SetRTS(TRUE);
    SleepWithMessages(100);
    WriteCharNoWait(0x00);
    SleepWithMessages(10);
}

void CCommOTT::SetupTwinportAdapter()
{
    // The adapter listens at 9600 baud whatever the instrument speaks.
    CCommPortInfo info;
    info.Copy(GetPortInfo());
    const int nBaud = info.GetBaudRate();
    info.SetBaudRate(9600);
    SetPortInfo(info);
    SetDTR(TRUE);
    SetRTS(TRUE);
    SleepWithMessages(550);
    SetRTS(FALSE);
    SleepWithMessages(12);
    SetRTS(TRUE);
    SleepWithMessages(12);
    SetRTS(FALSE);
    SleepWithMessages(12);
    for (int i = 0; i < 10; ++i) {
        WriteCharNoWait(0x00);
        SleepWithMessages(25);
    }
    SetDTR(FALSE);
    SleepWithMessages(6);
    WriteCharNoWait('s');
    SleepWithMessages(6);
    SetDTR(TRUE);
    SleepWithMessages(12);
    info.Copy(GetPortInfo());
    info.SetBaudRate(nBaud);
    SetPortInfo(info);
}

BOOL CCommOTT::OpenConversation()
{
    const BOOL bSpanlet = IsSpanletLink();
    const BOOL bTwinport = IsTwinportLink();
    if (bSpanlet)
        WakeSpanletAdapter();
    else if (bTwinport)
        SetupTwinportAdapter();
    // Through an adapter the instrument's answer to the wake-up varies; the
    // initialisation decides.
    if (bSpanlet || bTwinport)
        WakeUp();
    if (IsUserCancelled())
        return FALSE;
    return InitSession();
}

BOOL CCommOTT::WakeUp()
{
    CDebugObj& debug = GetDebugObj();
    const int nTries = ScaledTries(2);
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText("A\r");
        PauseAfterCommand();
        ResetLine();
        const BYTE* got = getBytes(1, RxUnit());
        const BOOL bGot = got != nullptr;
        const char answer = bGot ? static_cast<char>(got[0]) : '\0';
        LogExchange("A", bGot, CString(&answer, 1), CString(), "<NULL>");
        // '?' says the instrument heard something it did not understand.
        if (bGot && answer != '?') {
            debug.StatusText("OTT device awake.");
            debug.DiagLine("OTT device awake.");
            return TRUE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries) {
            debug.DiagLine("Retry!");
            SleepWithMessages(RetryPauseMs());
        }
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

BOOL CCommOTT::InitSession()
{
    CDebugObj& debug = GetDebugObj();
    if (GetRelayAddr() != -1) {
        debug.DiagLine("Wakeup dev S...");
        return WakeupRoutedDevice(GetRelayAddr());
    }
    const int nTries = ScaledTries(4);
    const BOOL bTwinport = IsTwinportLink();
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText("S\r");
        PauseAfterCommand();
        ResetLine();
        CString line;
        CString partial;
        const BOOL bGot = ReadReplyLine(line, RxUnit(), &partial);
        LogExchange("S", bGot, line, partial, "<NULL>");
        // The Twinport adapter echoes bytes of its own before the answer.
        const BOOL bAccepted = bGot && (bTwinport ? line.Find('*') >= 0 : line.Left(1) == "*");
        if (bAccepted) {
            debug.StatusText("OTT device initialized.");
            debug.DiagLine("OTT device initialized.");
            return TRUE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries) {
            debug.DiagLine("Retry!");
            SleepWithMessages(RetryPauseMs());
        }
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

// ---------------------------------------------------------------- line commands

void CCommOTT::RetryWithInit()
{
    GetDebugObj().DiagLine("Retry!");
    SendText("S\r");
    SleepWithMessages(RetryPauseMs());
}

CCommOTT::EReplyOutcome CCommOTT::ExchangeLine(CString& reply, LPCTSTR command, DWORD nTimeoutMs, BOOL bNoAck,
                                               int nTries)
{
    CDebugObj& debug = GetDebugObj();
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        if (bNoAck)
            SendTextNoAck(command);
        else
            SendText(command);
        PauseAfterCommand();
        ResetLine();
        CString partial;
        const BOOL bGot = ReadReplyLine(reply, nTimeoutMs, &partial);
        LogExchange(command, bGot, reply, partial, "<NUL>");
        if (bGot)
            return REPLY_GOT;
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            debug.DiagLineId(IDS_USER_CANCELLED);
            return REPLY_CANCELLED;
        }
        if (nTry + 1 < nTries)
            RetryWithInit();
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    debug.DiagLineId(IDS_COMM_TIMEOUT);
    return REPLY_NONE;
}

BOOL CCommOTT::SendCmdGetLine(CString& reply, LPCTSTR command)
{
    if (!IsInSequence() && !OpenConversation()) {
        GetDebugObj().DiagLine("Can't establish conversation.");
        return FALSE;
    }
    return ExchangeLine(reply, command, kOttLongReplyUnits * RxUnit(), FALSE, RetryCount()) == REPLY_GOT;
}

BOOL CCommOTT::SendF0000(CString& reply)
{
    CDebugObj& debug = GetDebugObj();
    if (!OpenConversation()) {
        debug.DiagLine("F0000: Can't establish conversation.");
        return FALSE;
    }
    debug.DiagLine("F0000: Sending Cmd...");
    WaitPortSilent(kOttBlockUnits * RxUnit(), kOttSilenceLimitMs);
    const EReplyOutcome outcome = ExchangeLine(reply, "F0000\r", kOttBlockUnits * RxUnit(), TRUE, RetryCount());
    if (outcome == REPLY_GOT) {
        debug.DiagLine("F0000: successful.");
        return TRUE;
    }
    if (outcome == REPLY_NONE)
        debug.DiagLine("F0000: timeout");
    return FALSE;
}

BOOL CCommOTT::SendContinue(CString& reply)
{
    CDebugObj& debug = GetDebugObj();
    debug.DiagLine("Cont get resp.  Sending '*'");
    ClearRxBuffer();
    SendTextNoAck("*\r");
    PauseAfterCommand();
    ResetLine();
    CString partial;
    const BOOL bGot = ReadReplyLine(reply, kOttBlockUnits * RxUnit(), &partial);
    LogExchange("*", bGot, reply, partial, "<NUL>");
    if (bGot) {
        debug.DiagLine("'*': successful.");
        return TRUE;
    }
    if (IsUserCancelled()) {
        debug.StatusMsgId(IDS_USER_CANCELLED);
        return FALSE;
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    debug.DiagLineId(IDS_COMM_TIMEOUT);
    debug.DiagLine("'*': timeout");
    return FALSE;
}

BOOL CCommOTT::RdF0000Reply(CString& text)
{
    text.Empty();
    CString line;
    if (!SendF0000(line) || IsUserCancelled())
        return FALSE;
    char flag = '\0';
    if (CheckK23Line(line, &flag) == 0)
        return FALSE;
    text = line;
    while (flag == '0') {
        if (!SendContinue(line) || CheckK23Line(line, &flag) == 0)
            return FALSE;
        text += line;
    }
    return TRUE;
}

BOOL CCommOTT::SendStarCommand(LPCTSTR command, LPCTSTR name)
{
    CString reply;
    const BOOL bOk = SendCmdGetLine(reply, command) && reply.Left(1) == "*";
    GetDebugObj().DiagPrintf(bOk ? "%s cmd successful.\r\n" : "%s cmd failed.\r\n", name);
    return bOk;
}

BOOL CCommOTT::SendF0014()
{
    return SendStarCommand("F0014\r", "F0014");
}

BOOL CCommOTT::SendF0035()
{
    return SendStarCommand("F0035\r", "F0035");
}

BOOL CCommOTT::SetDateCommand(LPCTSTR name, const CTime& date)
{
    CString command;
    command.Format("%sD%02d%02d%02d\r", name, date.GetDay(), date.GetMonth(), date.GetYear() % 100);
    return SendStarCommand(command, name);
}

BOOL CCommOTT::SetF0010Date(const CTime& date)
{
    return SetDateCommand("F0010", date);
}

BOOL CCommOTT::SetF0011Date(const CTime& date)
{
    return SetDateCommand("F0011", date);
}

BOOL CCommOTT::SetDateWindow(const CTime& start, const CTime& end)
{
    return SetF0010Date(start) && SetF0011Date(end);
}

BOOL CCommOTT::SendF0003K18()
{
    const CString body("F0003K18 00 30 00");
    int nSum = kOttK23Offset + 1;
    for (int i = 0; i < body.GetLength(); ++i)
        nSum += static_cast<unsigned char>(body.GetAt(i));
    CString command;
    command.Format("%sK23  %05d 1\r", static_cast<LPCTSTR>(body), nSum % 100000);
    return SendStarCommand(command, "F0003");
}

BOOL CCommOTT::SetClockF0023()
{
    CDebugObj& debug = GetDebugObj();
    const CTime now = CTime::GetCurrentTime();
    CString command;
    command.Format("F0023D%02d%02d%02dW0U%02d%02d%02d\r", now.GetDay(), now.GetMonth(), now.GetYear() % 100,
                   now.GetHour(), now.GetMinute(), now.GetSecond());
    if (!IsTwinportLink() && !OpenConversation()) {
        debug.DiagLine("F0023: Can't establish conversation.");
        return FALSE;
    }
    debug.DiagLine("F0023: Sending Cmd...");
    const int nTries = RetryCount();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText(command);
        PauseAfterCommand();
        ResetLine();
        const BYTE* got = getBytes(1, kOttBlockUnits * RxUnit());
        const char answer = got != nullptr ? static_cast<char>(got[0]) : '\0';
        LogExchange(command, got != nullptr, CString(&answer, 1), CString(), "<NUL>");
        if (got != nullptr) {
            debug.DiagLine("F0023: successful.");
            return TRUE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries)
            RetryWithInit();
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    debug.DiagLine("F0023: timeout");
    return FALSE;
}

// ---------------------------------------------------------------- K records

int CCommOTT::CheckK23Line(const CString& reply, char* pFlag)
{
    CDebugObj& debug = GetDebugObj();
    const int nLength = reply.GetLength();
    const int nPos = reply.Find("K23");
    if (nPos < 0 || nPos != nLength - kRecordLength) {
        debug.DiagLine("Check K23: bad respond.");
        return 0;
    }
    int nReceived = 0;
    const CString field = reply.Mid(nPos + 4, 6);
    if (std::sscanf(field, "%d", &nReceived) != 1) {
        debug.DiagLine("Check K23: bad respond - no chksum.");
        return 0;
    }
    const char flag = reply.GetAt(nLength - 1);
    int nSum = kOttK23Offset + (flag == '1' ? 1 : 0);
    for (int i = 0; i < nPos; ++i)
        nSum += static_cast<signed char>(reply.GetAt(i));
    // The instrument's sum is reported but not held against the reply.
    if (nSum != nReceived)
        debug.DiagLine("Fail K23 checksum.");
    if (pFlag != nullptr)
        *pFlag = flag;
    return nReceived;
}

int CCommOTT::CheckK23Buffer(const BYTE* pBuffer, char* pFlag)
{
    const int nStored = GetLE16(pBuffer);
    if (nStored < kRecordLength)
        return 0;
    const BYTE* pData = pBuffer + 4;
    const BYTE* pRecord = pData + nStored - kRecordLength;
    if (std::memcmp(pRecord, "K23", 3) != 0)
        return 0;
    char record[kRecordLength + 1] = {};
    std::memcpy(record, pRecord, kRecordLength);
    int nReceived = 0;
    if (std::sscanf(record, "K23 %6d", &nReceived) != 1)
        return 0;
    const char flag = record[kRecordLength - 1];
    int nSum = kOttK23Offset + (flag == '1' ? 1 : 0);
    for (const BYTE* p = pData; p < pRecord; ++p)
        nSum += *p;
    if (nSum != nReceived)
        GetDebugObj().DiagLine("Fail K23 checksum.");
    if (pFlag != nullptr)
        *pFlag = flag;
    return nReceived;
}

BOOL CCommOTT::SendF0001(CString& reply, int nChannel)
{
    CDebugObj& debug = GetDebugObj();
    CString command;
    command.Format("F0001G%04d\r", nChannel);
    if (!SendCmdGetLine(reply, command)) {
        debug.DiagLine("F0001 cmd failed.");
        return FALSE;
    }
    if (CheckK23Line(reply, nullptr) == 0) {
        debug.DiagLine("F0001 checksum failed.");
        return FALSE;
    }
    debug.DiagLine("F0001 cmd sucessfull.");
    return TRUE;
}

BOOL CCommOTT::RdF0001First(CString& reply)
{
    return SendF0001(reply, 1) || SendF0001(reply, 1);
}

BOOL CCommOTT::SendF0001Records(BYTE* pBuffer, int nChannel)
{
    CDebugObj& debug = GetDebugObj();
    CString command;
    command.Format("F0001G%04d\r", nChannel);
    if (!SendCmdGetRecords(pBuffer, command)) {
        debug.DiagLine("F0001 cmd failed.");
        return FALSE;
    }
    if (CheckK23Buffer(pBuffer, nullptr) == 0) {
        debug.DiagLine("F0001 checksum failed.");
        return FALSE;
    }
    debug.DiagLine("F0001 cmd sucessfull.");
    return TRUE;
}

BOOL CCommOTT::ReadRecordReply(BYTE* pBuffer, int nCapacity, int& nStored, BOOL& bDone, BOOL* pbFull)
{
    BYTE* pData = pBuffer + 4;
    const DWORD nTimeout = kOttRecordUnits * RxUnit();
    nStored = 0;
    bDone = FALSE;
    while (!bDone) {
        const BYTE* got = getBytes(1, nTimeout);
        if (got == nullptr || got[0] != 'K')
            return FALSE;
        char record[kRecordLength + 1] = {'K'};
        if (ReadExact(reinterpret_cast<BYTE*>(record) + 1, kRecordLength - 1, nTimeout) != kRecordLength - 1)
            return FALSE;
        if (!std::isdigit(static_cast<unsigned char>(record[1])) || !std::isdigit(static_cast<unsigned char>(record[2])))
            return FALSE;
        const int nNumber = (record[1] - '0') * 10 + (record[2] - '0');
        int nPayload = 0;
        if (nNumber == 60) {
            if (std::memcmp(record + 1, "6010", 4) != 0)
                return FALSE;
            if (std::sscanf(record + kRecordLength - kOttRecordPayloadDigits - 4, "%d", &nPayload) != 1 || nPayload < 0)
                return FALSE;
        }
        // The caller's buffer bounds the reply: a longer one cannot be taken.
        if (nStored + kRecordLength + nPayload > nCapacity) {
            *pbFull = TRUE;
            return FALSE;
        }
        std::memcpy(pData + nStored, record, kRecordLength);
        nStored += kRecordLength;
        if (nPayload > 0) {
            if (ReadExact(pData + nStored, nPayload, nTimeout) != nPayload)
                return FALSE;
            nStored += nPayload;
        }
        bDone = nNumber == 23;
    }
    return TRUE;
}

BOOL CCommOTT::SendCmdGetRecords(BYTE* pBuffer, LPCTSTR command)
{
    CDebugObj& debug = GetDebugObj();
    if (!IsInSequence() && !OpenConversation()) {
        debug.DiagLine("Can't establish conversation.");
        return FALSE;
    }
    const int nCapacity = GetLE16(pBuffer + 2);
    const int nTries = RetryCount();
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText(command);
        PauseAfterCommand();
        ResetLine();
        int nStored = 0;
        BOOL bDone = FALSE;
        BOOL bFull = FALSE;
        const BOOL bOk = ReadRecordReply(pBuffer, nCapacity, nStored, bDone, &bFull);
        debug.DiagPrintf("SEND: %s--- %s%s\r\n", static_cast<LPCTSTR>(ottShownCommand(command)),
                         bOk ? "SUCCESS" : "FAIL", bDone ? " & DONE" : "");
        if (bOk) {
            PutLE16(pBuffer, nStored);
            return TRUE;
        }
        if (bFull) {
            // Asking again would bring the same reply: the records that fit
            // stay counted, and the command fails.
            PutLE16(pBuffer, nStored);
            debug.DiagPrintf("Reply longer than the buffer of %d bytes.\r\n", nCapacity);
            return FALSE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries)
            RetryWithInit();
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

// ---------------------------------------------------------------- 16-bit checksum blocks

WORD CCommOTT::CalcChecksum16(const BYTE* pBytes, int nCount)
{
    unsigned nSum = kOttChecksum16Seed;
    for (int i = 0; i < nCount; ++i)
        nSum += pBytes[i];
    return static_cast<WORD>(nSum & 0xFFFF);
}

BOOL CCommOTT::VerifyChecksum16(const BYTE* pBytes, int nPosition)
{
    if (nPosition >= 2) {
        const WORD nReceived = GetBE16(pBytes + nPosition - 2);
        if (CalcChecksum16(pBytes, nPosition - 2) == nReceived)
            return TRUE;
    }
    GetDebugObj().DiagLine("Fail 2byte checksum.");
    return FALSE;
}

BOOL CCommOTT::VerifyBlockSum16(const BYTE* pBytes, int nCount)
{
    if (nCount < 0)
        return FALSE;
    unsigned nSum = 0;
    for (int i = 0; i < nCount; ++i)
        nSum += pBytes[i];
    const WORD nReceived = GetBE16(pBytes + nCount);
    return static_cast<WORD>(nSum & 0xFFFF) == nReceived;
}

BOOL CCommOTT::RdF1000Block(BYTE* pBuffer, int nLength)
{
    CDebugObj& debug = GetDebugObj();
    if (!IsTwinportLink() && !OpenConversation()) {
        debug.DiagLine("F1000: Can't establish conversation.");
        return FALSE;
    }
    debug.DiagLine("F1000: Sending Cmd...");
    WaitPortSilent(kOttBlockUnits * RxUnit(), kOttSilenceLimitMs);
    std::vector<BYTE> block(static_cast<size_t>(std::max(0, nLength)));
    const int nTries = RetryCount();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendTextNoAck("F1000\r");
        PauseAfterCommand();
        ResetLine();
        const int nGot = ReadExact(block.data(), nLength, kOttBlockUnits * RxUnit());
        const CString shown(reinterpret_cast<const char*>(block.data()), std::min(nGot, kOttPartialShown));
        LogExchange("F1000", nGot == nLength && nGot > 0, shown, shown, "<NUL>");
        if (nGot == nLength) {
            std::copy(block.begin(), block.end(), pBuffer);
            debug.DiagLine("F1000: successful.");
            return TRUE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries)
            RetryWithInit();
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    debug.DiagLine("F1000: timeout");
    return FALSE;
}

BOOL CCommOTT::RdF1000WithSum(BYTE* pBuffer, int nLength)
{
    // Data, the checksum high and low, and a closing carriage return that
    // the sum leaves out.
    return nLength >= 3 && RdF1000Block(pBuffer, nLength) && VerifyChecksum16(pBuffer, nLength - 1);
}

BOOL CCommOTT::WrF1003WithSum(BYTE* pBuffer, int nLength)
{
    if (nLength < 3)
        return FALSE;
    unsigned nSum = CalcChecksum16(reinterpret_cast<const BYTE*>("F1003"), 5);
    for (int i = 0; i < nLength - 3; ++i)
        nSum += pBuffer[i];
    PutBE16(pBuffer + nLength - 3, static_cast<std::uint16_t>(nSum));
    pBuffer[nLength - 1] = '\r';
    return SendF1003(pBuffer, nLength);
}

BOOL CCommOTT::SendF1003(const BYTE* pBytes, int nCount)
{
    CDebugObj& debug = GetDebugObj();
    if (!OpenConversation()) {
        debug.DiagLine("F1003: Can't establish conversation.");
        return FALSE;
    }
    debug.DiagLine("F1003: Sending Cmd...");
    std::vector<BYTE> message{'F', '1', '0', '0', '3'};
    message.insert(message.end(), pBytes, pBytes + std::max(0, nCount));
    WaitPortSilent(kOttBlockUnits * RxUnit(), kOttF1003SilenceLimitMs);
    // The built-in records leave the value at 0, which would give the
    // instrument no time at all to check and store the block.
    const int nF1003Timeout = GetTimingValue(kOttTimingF1003Reply);
    const DWORD nReplyTimeout = nF1003Timeout > 0 ? static_cast<DWORD>(nF1003Timeout) : kOttRecordUnits * RxUnit();
    const int nTries = RetryCount();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendBytesNoAck(message.data(), static_cast<int>(message.size()), RxUnit());
        PauseAfterCommand();
        ResetLine();
        CString reply;
        CString partial;
        const BOOL bGot = ReadReplyLine(reply, nReplyTimeout, &partial);
        LogExchange("F1003", bGot, reply, partial, "<NUL>");
        debug.StatusPrintf("SEND: F1003   |   RECV: %s", bGot ? static_cast<LPCTSTR>(reply) : "<NUL>");
        if (bGot && reply.Left(1) == "*") {
            debug.DiagLine("F1003: ACK successful.");
            return TRUE;
        }
        // The instrument refused the block: sending it again changes nothing.
        if (bGot && reply.Left(1) == "?") {
            debug.DiagLine("F1003: FAILED!");
            return FALSE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries)
            RetryWithInit();
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    debug.DiagLine("F1003: timeout");
    return FALSE;
}

BOOL CCommOTT::RdF10010Image(BYTE* pBuffer)
{
    CDebugObj& debug = GetDebugObj();
    // The image is only taken whole: a smaller buffer could hold part of it.
    const int nCapacity = GetLE16(pBuffer + 2);
    if (nCapacity < kImageBytes) {
        PutLE16(pBuffer, 0);
        debug.DiagPrintf("F10010: buffer of %d bytes is smaller than the image of %d bytes.\r\n", nCapacity,
                         kImageBytes);
        return FALSE;
    }
    if (!OpenConversation())
        return FALSE;
    BYTE* pData = pBuffer + 4;
    const int nTries = RetryCount();
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText("F10010\r");
        SleepWithMessages(1);
        ClearRxBuffer();
        PauseAfterCommand(5);
        ResetLine();
        const int nGot = ReadExact(pData, kImageBytes, kOttBlockUnits * RxUnit());
        PutLE16(pBuffer, nGot);
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nGot == kImageBytes) {
            if (!VerifyChecksum16(pData, kImageBytes))
                return FALSE;
            debug.DiagText("GOT F1001 CMD\n");
            return TRUE;
        }
        if (nTry + 1 < nTries) {
            debug.DiagLine("Retry!");
            SleepWithMessages(RetryPauseMs() * 10);
        }
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

// ---------------------------------------------------------------- STX/ETX frames

int CCommOTT::ReadStxEtxFrame(CString& frame)
{
    CDebugObj& debug = GetDebugObj();
    const DWORD nTimeout = kOttRecordUnits * RxUnit();
    frame.Empty();
    BOOL bCollecting = FALSE;
    for (;;) {
        const BYTE* got = getBytes(1, nTimeout);
        if (got == nullptr) {
            debug.DiagPrintf("Timeout (state=%d)\r\n", -1);
            return FALSE;
        }
        const BYTE byte = got[0];
        if (!bCollecting) {
            if (byte == kOttStx) {
                frame.AppendChar(static_cast<char>(byte));
                debug.DiagLine("Got STX");
                bCollecting = TRUE;
            }
            continue;
        }
        if (byte == kOttEtx) {
            frame.AppendChar(static_cast<char>(byte));
            debug.DiagLine("Got ETX");
            return TRUE;
        }
        if (!std::isprint(byte))
            debug.DiagPrintf("ERROR receive Non-ASCII char: 0x%02xr\n", byte);
        if (byte != 0)
            frame.AppendChar(static_cast<char>(byte));
        if (frame.GetLength() >= kOttStxEtxLimit) {
            debug.DiagPrintf("Buffer Overflow (state=%d)\r\n", 1);
            return FALSE;
        }
    }
}

BOOL CCommOTT::SendCmdGetStxEtx(CString& frame, LPCTSTR command)
{
    CDebugObj& debug = GetDebugObj();
    if (!IsInSequence() && !OpenConversation()) {
        debug.DiagLine("FAIL established conversation.");
        return FALSE;
    }
    const int nTries = RetryCount();
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText(command);
        PauseAfterCommand();
        ResetLine();
        if (ReadStxEtxFrame(frame)) {
            debug.DiagPrintf("SEND: '%s'   |   RECV: '%s'\r\n", static_cast<LPCTSTR>(ottShownCommand(command)),
                             static_cast<LPCTSTR>(frame));
            return TRUE;
        }
        if (IsUserCancelled()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries)
            RetryWithInit();
    }
    return FALSE;
}

BOOL CCommOTT::SendStxEtxCmd(CString& frame, LPCTSTR command)
{
    CDebugObj& debug = GetDebugObj();
    const CString shown = ottShownCommand(command);
    const BOOL bGot = SendCmdGetStxEtx(frame, command);
    const int nLength = frame.GetLength();
    const BOOL bHasStx = nLength > 0 && static_cast<BYTE>(frame.GetAt(0)) == kOttStx;
    const BOOL bHasEtx = nLength > 0 && static_cast<BYTE>(frame.GetAt(nLength - 1)) == kOttEtx;
    if (bGot && nLength > 4 && bHasStx && bHasEtx) {
        debug.DiagPrintf("%s    cmd successful.\r\n", static_cast<LPCTSTR>(shown));
        return TRUE;
    }
    debug.DiagPrintf("%s    cmd failed.\r\n", static_cast<LPCTSTR>(shown));
    if (nLength > 4) {
        if (!bHasStx)
            debug.DiagLine("   REASON: mising STX");
        if (!bHasEtx)
            debug.DiagLine("   REASON: mising ETX");
    }
    return FALSE;
}

BOOL CCommOTT::VerifyStxEtxChecksum(const CString& frame)
{
    CDebugObj& debug = GetDebugObj();
    const int nLength = frame.GetLength();
    if (nLength < 1 || static_cast<BYTE>(frame.GetAt(0)) != kOttStx) {
        debug.DiagLine("Missing STX");
        return FALSE;
    }
    if (nLength < 2 || static_cast<BYTE>(frame.GetAt(nLength - 1)) != kOttEtx) {
        debug.DiagLine("Missing ETX");
        return FALSE;
    }
    // STX, the two digits and ETX at least.
    const int nHigh = nLength >= 4 ? ottHexValue(frame.GetAt(nLength - 3)) : -1;
    const int nLow = nLength >= 4 ? ottHexValue(frame.GetAt(nLength - 2)) : -1;
    if (nHigh < 0 || nLow < 0) {
        debug.DiagLine("Chksum is not hex digit");
        return FALSE;
    }
    unsigned nSum = 0;
    for (int i = 1; i < nLength - 3; ++i)
        nSum += static_cast<BYTE>(frame.GetAt(i));
    const unsigned nCalc = nSum & 0xFF;
    const unsigned nReceived = static_cast<unsigned>(nHigh * 16 + nLow);
    if (nCalc != nReceived) {
        debug.DiagPrintf("Chksum fail: calc=0x%02x; recv=0x%02x", nCalc, nReceived);
        debug.DiagLine("");
        return FALSE;
    }
    return TRUE;
}

namespace {

BOOL ottPollFrame(CCommOTT& link, CString& frame, LPCTSTR command, LPCTSTR name)
{
    if (!link.SendStxEtxCmd(frame, command))
        return FALSE;
    if (link.VerifyStxEtxChecksum(frame))
        return TRUE;
    GetDebugObj().DiagPrintf("%s cmd chksum failed.\r\n", name);
    return FALSE;
}

} // namespace

BOOL CCommOTT::SendP1(CString& frame)
{
    return ottPollFrame(*this, frame, "P1\r", "P1");
}

BOOL CCommOTT::SendPD(CString& frame)
{
    return ottPollFrame(*this, frame, "PD\r", "PD");
}

BOOL CCommOTT::SendPX(CString& frame)
{
    return ottPollFrame(*this, frame, "PX\r", "PX");
}
