#include "protocols/CCommThali.h"

#include "comm/CCommTiming.h"
#include "comm/CCommTimingTable.h"
#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/CoreStrings.h"
#include "core/ShellServices.h"
#include "core/SleepWithMessages.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>

IMPLEMENT_DYNCREATE(CCommThali, CCommOTT)

namespace {

// LoadCommTimingFor: merge each value by maximum.
constexpr int kThaliMaximumMode = 1;
constexpr int kWakeUpTriesFactor = 2;
constexpr int kInitTriesFactor = 4;
// A quiet line is waited for at most this long.
constexpr DWORD kThaliQuietLimitMs = 2000;
// The pause before a conversation is tried once more.
constexpr DWORD kThaliReconnectPauseMs = 1000;
constexpr int kThaliShownReplyChars = 128;
// The line buffer of the link holds fewer bytes than a block may carry:
// blocks are read in parts of this size.
constexpr int kThaliReadChunk = 1024;

void ThaliDiagAndLog(LPCTSTR text)
{
    GetDebugObj().DiagLine(text);
    GetLogFile().Log(text);
}

} // namespace

CCommThali::CCommThali(void* pOwner)
    : CCommOTT(pOwner)
{
}

CCommThali::~CCommThali() = default;

void CCommThali::LoadCommTiming()
{
    CCommOTT::LoadCommTiming();
    LoadCommTimingFor(TIMING_DEV_THALIMEDES, kThaliMaximumMode);
}

int CCommThali::ConversationTries(int nFactor) const
{
    const int nRetries = GetTimingValue(CCommTiming::RETRY_COUNT);
    return nRetries > 0 ? nFactor * nRetries : 1;
}

DWORD CCommThali::BlockByteTimeout() const
{
    return static_cast<DWORD>(std::max(0, GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT)) * 10);
}

void CCommThali::WaitQuietLine()
{
    WaitPortSilent(BlockByteTimeout(), kThaliQuietLimitMs);
}

// ---- wake-up and initialisation

BOOL CCommThali::WakeUp()
{
    CDebugObj& debug = GetDebugObj();
    static constexpr char kCommand[] = "A\r";
    const int nTries = ConversationTries(kWakeUpTriesFactor);
    const int nPause = GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT);
    const int nRetryPause = GetTimingValue(CCommTiming::RETRY_PAUSE);
    const DWORD nReplyMs = static_cast<DWORD>(std::max(0, GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT)));
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText(kCommand);
        if (nPause > 0)
            SleepWithMessages(static_cast<DWORD>(nPause));
        ResetLine();
        const BYTE* pReply = getBytes(1, nReplyMs);
        CString shown;
        if (pReply != nullptr)
            shown.Format("SEND: %s   |   RECV: %c", kCommand, static_cast<char>(pReply[0]));
        else
            shown.Format("SEND: %s   |   RECV: <NUL>", kCommand);
        debug.StatusText(shown);
        debug.DiagLine(shown);
        if (pReply != nullptr && pReply[0] != kRefused) {
            debug.DiagLine("A cmd: OTT device awake.");
            return TRUE;
        }
        if (IsUserCancelled() || GetShellServices().IsQuitPending()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries) {
            debug.DiagLine("Retry!");
            if (nRetryPause > 0)
                SleepWithMessages(static_cast<DWORD>(nRetryPause));
        }
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    debug.DiagMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

BOOL CCommThali::InitSession()
{
    CDebugObj& debug = GetDebugObj();
    if (GetRelayAddr() != -1) {
        debug.DiagLine("Wakeup dev S...");
        return WakeupRoutedDevice(GetRelayAddr());
    }
    static constexpr char kCommand[] = "S\r";
    const int nTries = ConversationTries(kInitTriesFactor);
    const int nPause = GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT);
    const int nRetryPause = GetTimingValue(CCommTiming::RETRY_PAUSE);
    const DWORD nReplyMs = static_cast<DWORD>(std::max(0, GetTimingValue(CCommTiming::RX_CHAR_TIMEOUT)));
    // The Twinport adapter puts bytes of its own before the device's reply.
    const BOOL bStarAnywhere = IsTwinportLink();
    ResetProgressCancel();
    for (int nTry = 0; nTry < nTries; ++nTry) {
        ClearRxBuffer();
        SendText(kCommand);
        if (nPause > 0)
            SleepWithMessages(static_cast<DWORD>(nPause));
        ResetLine();
        const char* pLine = getLine(nReplyMs, TRUE);
        CString reply(pLine != nullptr ? pLine : "");
        CString shown;
        if (pLine != nullptr) {
            std::vector<char> text(reply.GetString(), reply.GetString() + reply.GetLength() + 1);
            ReplaceNonPrintable(text.data(), kThaliShownReplyChars);
            shown.Format("SEND: %s   |   RECV: %s", kCommand, text.data());
        } else {
            shown.Format("SEND: %s   |   RECV: <NUL>", kCommand);
        }
        debug.StatusText(shown);
        debug.DiagLine(shown);
        const BOOL bReady = bStarAnywhere ? reply.Find('*') >= 0 : (reply.GetLength() > 0 && reply[0] == '*');
        if (bReady) {
            debug.StatusText("S cmd: OTT device initialized.");
            debug.DiagLine("S cmd: OTT device initialized.");
            return TRUE;
        }
        if (IsUserCancelled() || GetShellServices().IsQuitPending()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
        if (nTry + 1 < nTries) {
            debug.DiagLine("Retry!");
            if (nRetryPause > 0)
                SleepWithMessages(static_cast<DWORD>(nRetryPause));
        }
    }
    debug.StatusMsgId(IDS_COMM_TIMEOUT);
    return FALSE;
}

// ---- the block transfer

BOOL CCommThali::SendTransferCommand(const std::vector<BYTE>& command, BOOL bFirst)
{
    if (bFirst) {
        const CString text(reinterpret_cast<const char*>(command.data()), static_cast<int>(command.size()));
        return SendTextNoAck(text);
    }
    return CCommKorvane::WriteBuffer(command.data(), static_cast<int>(command.size()), 0) == 0;
}

void CCommThali::ShowTransferStep(const std::vector<BYTE>& command, const BYTE* pReply)
{
    CString shown("SEND: ");
    const BYTE first = command.empty() ? 0 : command[0];
    if (std::isprint(first))
        shown += CString(reinterpret_cast<const char*>(command.data()), static_cast<int>(command.size()));
    else if (first == kAck)
        shown += "<ACK>";
    else if (first == kNak)
        shown += "<NAK>";
    else if (first == kCan)
        shown += "<CAN>";
    shown += "   |   RECV: ";
    if (pReply != nullptr) {
        CString code;
        code.Format(" %02d\n", pReply[0]);
        shown += code;
    } else {
        shown += "<NUL>\n";
    }
    GetDebugObj().StatusText(shown);
    GetDebugObj().DiagText(shown);
}

BOOL CCommThali::ReadThaliBytes(std::vector<BYTE>& data, int nCount, DWORD nTimeoutMs)
{
    data.clear();
    data.reserve(static_cast<size_t>(nCount));
    while (static_cast<int>(data.size()) < nCount) {
        const int nPart = std::min(kThaliReadChunk, nCount - static_cast<int>(data.size()));
        ResetLine();
        const BYTE* pBytes = getBytes(nPart, nTimeoutMs);
        if (pBytes == nullptr)
            return FALSE;
        data.insert(data.end(), pBytes, pBytes + nPart);
    }
    return TRUE;
}

BOOL CCommThali::ReceiveBlock(CFile& file, int nBlocks, BOOL& bGood)
{
    CDebugObj& debug = GetDebugObj();
    std::vector<BYTE> head;
    if (!ReadThaliBytes(head, 3, BlockByteTimeout())) {
        debug.DiagText("F1005: fail at get str(3)\n");
        return FALSE;
    }
    const unsigned nLength = (static_cast<unsigned>(head[0]) << 8) | head[1];
    debug.DiagPrintf("Recv local blk %d remote blk %d len %u...", nBlocks, head[2], nLength);
    std::vector<BYTE> block;
    if (!ReadThaliBytes(block, static_cast<int>(nLength) + 2, BlockByteTimeout())) {
        CString text;
        text.Format("F1005: fail recv blk %d.", nBlocks);
        ThaliDiagAndLog(text);
        return FALSE;
    }
    bGood = VerifyBlockSum16(block.data(), static_cast<int>(nLength));
    if (!bGood) {
        ThaliDiagAndLog("F1005: fail checksum.");
        return TRUE;
    }
    try {
        file.Write(block.data(), nLength);
    } catch (CFileException* e) {
        ThaliDiagAndLog("F1005: fail writing the log file.");
        e->Delete();
        bGood = FALSE;
        return FALSE;
    }
    return TRUE;
}

void CCommThali::ReportRefusal()
{
    BYTE reason[2] = {0, 0};
    for (BYTE& byte : reason) {
        ResetLine();
        const BYTE* pByte = getBytes(1, BlockByteTimeout());
        if (pByte == nullptr)
            break;
        byte = pByte[0];
    }
    CString text;
    if (reason[0] != 0 && reason[1] != 0)
        text.Format("F1005: Device returned '?%c%c'", reason[0], reason[1]);
    else
        text = "F1005: Device returned '?'";
    ThaliDiagAndLog(text);
}

BOOL CCommThali::UploadLogData(CFile& file, LPCTSTR command)
{
    CDebugObj& debug = GetDebugObj();
    if (!OpenConversation()) {
        debug.DiagLine("F1005: Can't establish conversation.  Retrying!");
        SleepWithMessages(kThaliReconnectPauseMs);
        if (!OpenConversation()) {
            debug.DiagLine("F1005: Can't establish conversation.");
            SetTransferAbandoned(TRUE);
            return FALSE;
        }
    }
    debug.DiagLine(command);
    ResetProgressCancel();
    int nBlocks = 0;
    BOOL bAnyBlock = FALSE;
    WaitQuietLine();

    const std::vector<BYTE> commandText(command, command + std::strlen(command));
    std::vector<BYTE> current = commandText;
    const int nPause = GetTimingValue(CCommTiming::RESPONSE_START_TIMEOUT);
    const DWORD nFirstByteMs = static_cast<DWORD>(std::max(0, GetTimingValue(CCommTiming::LONG_TIMEOUT_1)));
    for (int nStep = 0;; ++nStep) {
        // Until the device has sent a block it may have dropped the
        // conversation between the steps.
        if (nStep > 0 && !bAnyBlock && !OpenConversation()) {
            debug.DiagLine("F1005: Can't establish conversation.");
            SetTransferAbandoned(TRUE);
            return FALSE;
        }
        ClearRxBuffer();
        SendTransferCommand(current, nStep == 0);
        if (nPause > 0)
            SleepWithMessages(static_cast<DWORD>(nPause));
        ResetLine();
        const BYTE* pReply = getBytes(1, nFirstByteMs);
        const BYTE reply = pReply != nullptr ? pReply[0] : 0;
        ShowTransferStep(current, pReply);
        if (pReply == nullptr) {
            if (IsUserCancelled() || GetShellServices().IsQuitPending()) {
                debug.StatusMsgId(IDS_USER_CANCELLED);
                return FALSE;
            }
            debug.StatusMsgId(IDS_COMM_TIMEOUT);
            return nBlocks > 0;
        }
        switch (reply) {
        case kBlockFollows: {
            BOOL bGood = FALSE;
            if (!ReceiveBlock(file, nBlocks, bGood))
                return nBlocks > 0;
            bAnyBlock = TRUE;
            if (bGood) {
                ++nBlocks;
                current.assign(1, kAck);
            } else {
                current.assign(1, kNak);
            }
            break;
        }
        case kCrcBlockFollows:
            ThaliDiagAndLog("F1005: Unsupported CRC (02).");
            return FALSE;
        case kTransferEnd:
            return TRUE;
        case kRefused:
            ReportRefusal();
            return FALSE;
        default:
            WaitQuietLine();
            break;
        }
        // A device that keeps sending bytes of no meaning would hold the
        // loop for ever: the user's cancel ends it.
        if (IsUserCancelled() || GetShellServices().IsQuitPending()) {
            debug.StatusMsgId(IDS_USER_CANCELLED);
            return FALSE;
        }
    }
}
