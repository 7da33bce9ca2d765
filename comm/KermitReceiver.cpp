#include "comm/KermitReceiver.h"

#include "comm/CXferFile.h"
#include "comm/XferPort.h"
#include "core/CDebugObj.h"
#include "core/SleepWithMessages.h"
#include "platform/win/SocketWait.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr BYTE SOH = 1;
constexpr BYTE KERMIT_RECEIVER_CR = 13;

// The local parameters of the Send-Init ACK: maximum packet length 94,
// time-out 10 s, no padding, pad character NUL, end of line CR, control
// prefix '#', then the agreed eighth-bit prefix, block check 1, the agreed
// repeat prefix and the capabilities (attribute packets).
constexpr BYTE kLocalMaxLength = '~';
constexpr BYTE kLocalTimeout = '*';
constexpr BYTE kLocalPadCount = ' ';
constexpr BYTE kLocalPadChar = '@';
constexpr BYTE kLocalEol = '-';
constexpr BYTE kLocalCtlPrefix = '#';
constexpr BYTE kLocalBlockCheck = '1';
constexpr BYTE kLocalCapabilities = '(';
constexpr BYTE kWillingEighthBit = 'Y';

// Before the sender has stated its own, packets time out after this.
constexpr int kInitTimeoutSec = 10;
constexpr DWORD kCharReadMs = 1000;
constexpr int kMaxRetries = 10;
// A byte the link cannot take at once is retried this long.
constexpr DWORD kByteWriteLimitMs = 30000;
constexpr DWORD kByteWritePauseMs = 2;

int Unchar(BYTE c)
{
    return static_cast<int>(c) - 32;
}

BYTE Tochar(int n)
{
    return static_cast<BYTE>(n + 32);
}

// A prefix character a Kermit may choose: '!' to '>' or '`' to '~'.
bool IsPrefixChar(BYTE c)
{
    return (c >= '!' && c <= '>') || (c >= '`' && c != 127);
}

CDebugObj& KermitReceiverDiag()
{
    return GetDebugObj();
}

std::string StripPath(const std::string& name)
{
    size_t cut = name.find_last_of("/\\:");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

} // namespace

std::time_t ParseKermitDate(const char* text)
{
    char date[10] = {};
    char time[10] = {};
    if (std::sscanf(text, "%9s %9s", date, time) < 1)
        return 0;
    int year = 0;
    int month = 0;
    int day = 0;
    if (std::strlen(date) == 6) {
        if (std::sscanf(date, "%2d%2d%2d", &year, &month, &day) != 3)
            return 0;
        year += date[0] < '5' ? 2000 : 1900;
    } else if (std::sscanf(date, "%4d%2d%2d", &year, &month, &day) != 3) {
        return 0;
    }
    int hour = 0;
    int minute = 0;
    int second = 0;
    if (time[0] != '\0')
        std::sscanf(time, "%2d:%2d:%2d", &hour, &minute, &second);
    if (year < 1970 || month < 1 || month > 12 || day < 1 || day > 31)
        return 0;
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    std::time_t seconds = std::mktime(&local);
    return seconds > 0 ? seconds : 0;
}

CKermitReceiver::CKermitReceiver(CXferPort& port, CXferHooks& hooks, DWORD nCharDelayMs)
    : CXferEngine(port, hooks)
    , m_nCharDelayMs(nCharDelayMs)
{
}

CKermitReceiver::~CKermitReceiver() = default;

BYTE CKermitReceiver::BlockCheck(const BYTE* bytes, int nCount)
{
    unsigned int sum = 0;
    for (int i = 0; i < nCount; ++i)
        sum = (sum + bytes[i]) & 0xFF;
    return Tochar(static_cast<int>((sum + ((sum & 192) / 64)) & 63));
}

int CKermitReceiver::Receive()
{
    m_sender = SParams{};
    m_state = EState::WaitInit;
    for (;;) {
        SPacket packet;
        int nFailure = 0;
        const int nTimeout = m_state == EState::WaitInit ? kInitTimeoutSec : m_sender.nTimeoutSec;
        ERead read = ReadPacket(packet, nTimeout, nFailure);
        if (read == ERead::Failed)
            return Fail(nFailure);
        int result = 0;
        switch (m_state) {
        case EState::WaitInit:
            result = HandleWaitInit(read, packet);
            break;
        case EState::WaitFile:
            result = HandleWaitFile(read, packet);
            break;
        default:
            result = HandleWaitData(read, packet);
            break;
        }
        if (result < 0)
            return Fail(result);
        if (m_state == EState::Done) {
            ReportProgress();
            return m_nFiles;
        }
    }
}

int CKermitReceiver::CancelCheck()
{
    return PollAbort();
}

CKermitReceiver::ERead CKermitReceiver::ReadPacket(SPacket& packet, int nTimeoutSec, int& nFailure)
{
    int nFailedReads = 0;
    const int nAllowed = nTimeoutSec > 0 ? nTimeoutSec : 1;
    for (;;) {
        int c = GetByte(kCharReadMs);
        if (c >= 0 || c == kReadTimeout) {
            if (int abort = CancelCheck(); abort != 0) {
                nFailure = abort;
                return ERead::Failed;
            }
        }
        if (c == kReadTimeout) {
            if (++nFailedReads >= nAllowed)
                return ERead::Timeout;
            continue;
        }
        if (c < 0) {
            nFailure = c;
            return ERead::Failed;
        }
        if (c != SOH)
            continue;
        ERead read = ReadPacketBody(packet, nFailure);
        if (read == ERead::Packet) {
            if (int abort = CancelCheck(); abort != 0) {
                nFailure = abort;
                return ERead::Failed;
            }
        }
        return read;
    }
}

CKermitReceiver::ERead CKermitReceiver::ReadPacketBody(SPacket& packet, int& nFailure)
{
    // LEN, SEQ, TYPE, DATA and CHECK; the end of line that follows is
    // skipped with the noise before the next SOH.
    BYTE raw[MaxPacketLength + 1] = {};
    int nLength = 0;
    int nGot = 0;
    for (;;) {
        int c = GetByte(kCharReadMs);
        if (c == kReadTimeout)
            return ERead::Timeout;
        if (c < 0) {
            nFailure = c;
            return ERead::Failed;
        }
        if (c == SOH) {
            // A packet cut short by a new one: start over with the new one.
            nGot = 0;
            continue;
        }
        if (c == KERMIT_RECEIVER_CR || c == m_sender.eol)
            return ERead::Bad;
        raw[nGot++] = static_cast<BYTE>(c);
        if (nGot == 1) {
            nLength = Unchar(raw[0]);
            // Long packets (LEN 0) were not offered, and the sender was
            // told the maximum.
            if (nLength < 3 || nLength > MaxPacketLength)
                return ERead::Bad;
        }
        if (nGot == nLength + 1)
            break;
    }
    if (BlockCheck(raw, nLength) != raw[nLength])
        return ERead::Bad;
    packet.nSeq = Unchar(raw[1]);
    packet.type = raw[2];
    packet.nDataLen = nLength - 3;
    std::memcpy(packet.data, raw + 3, static_cast<size_t>(packet.nDataLen));
    return ERead::Packet;
}

int CKermitReceiver::HandleWaitInit(ERead read, const SPacket& packet)
{
    if (read == ERead::Timeout) {
        KermitReceiverDiag().DiagLine("Timeout waiting for init packet");
        return Retry() != 0 ? XFER_TOO_MANY_ERRORS : SendNak();
    }
    if (read == ERead::Bad) {
        KermitReceiverDiag().DiagLine("Funny packet");
        return Retry() != 0 ? XFER_TOO_MANY_ERRORS : SendNak();
    }
    if (packet.type == 'S') {
        KermitReceiverDiag().DiagLine("Received initial S packet");
        TakeSenderParams(packet);
        m_nRetries = 0;
        if (int result = SendInitAck(static_cast<int>(m_nPacket % 64)); result != 0)
            return result;
        ++m_nPacket;
        m_state = EState::WaitFile;
        return 0;
    }
    if (packet.type == 'E') {
        KermitReceiverDiag().DiagLine("Aborted from remote end");
        return XFER_REMOTE_ABORT;
    }
    KermitReceiverDiag().DiagLine("Protocol error");
    return XFER_BAD_PACKET_TYPE;
}

int CKermitReceiver::HandleWaitFile(ERead read, const SPacket& packet)
{
    if (read == ERead::Timeout) {
        KermitReceiverDiag().DiagLine("Timeout waiting for B or F packet");
        return Retry() != 0 ? XFER_TOO_MANY_ERRORS : SendNak();
    }
    if (read == ERead::Bad) {
        KermitReceiverDiag().DiagLine("Funny packet");
        return Retry() != 0 ? XFER_TOO_MANY_ERRORS : SendNak();
    }
    switch (packet.type) {
    case 'F':
        if (int result = OpenReceivedFile(packet); result != 0)
            return result;
        m_nRetries = 0;
        m_state = EState::WaitData;
        return SendAck();
    case 'B':
        KermitReceiverDiag().DiagLine("Received break command");
        if (int result = SendAck(); result != 0)
            return result;
        m_state = EState::Done;
        return 0;
    case 'E':
        KermitReceiverDiag().DiagLine("Aborted from remote end");
        return XFER_REMOTE_ABORT;
    case 'S':
        return HandleDuplicate("Received duplicate S-Init packet", packet, TRUE);
    case 'Z':
        return HandleDuplicate("Received duplicate Z-End-of-file packet", packet, FALSE);
    default:
        KermitReceiverDiag().DiagLine("Protocol error");
        return XFER_BAD_PACKET_TYPE;
    }
}

int CKermitReceiver::HandleWaitData(ERead read, const SPacket& packet)
{
    if (read == ERead::Timeout) {
        KermitReceiverDiag().DiagLine("Timeout waiting for Data packet");
        return Retry() != 0 ? XFER_TOO_MANY_ERRORS : SendNak();
    }
    if (read == ERead::Bad) {
        KermitReceiverDiag().DiagLine("Funny packet");
        return Retry() != 0 ? XFER_TOO_MANY_ERRORS : SendNak();
    }
    switch (packet.type) {
    case 'A':
        // The sender repeats an attribute packet whose ACK it missed; taking
        // it as new would put the two sides a packet apart and lose data.
        if (packet.nSeq != m_nPacket % 64)
            return HandleDuplicate("Received duplicate 'A' packet", packet, FALSE);
        KermitReceiverDiag().DiagLine("Received an 'A' packet");
        ReadAttributes(packet);
        m_nRetries = 0;
        return SendAck();
    case 'D':
        if (packet.nSeq != m_nPacket % 64) {
            KermitReceiverDiag().DiagLine("Received duplicate data block");
            ClearInput();
            if (packet.nSeq != (m_nPacket + 63) % 64)
                return XFER_BAD_PACKET_TYPE;
            return SendPacket('Y', packet.nSeq, nullptr, 0);
        }
        KermitReceiverDiag().DiagPrintf("Received block %ld\r\n", m_nPacket);
        if (int result = DecodeToFile(packet); result != 0)
            return result;
        m_nRetries = 0;
        return SendAck();
    case 'Z': {
        KermitReceiverDiag().DiagLine("Closing file");
        // "D" in the end-of-file packet: the sender gave the file up.
        const BOOL bDiscard = packet.nDataLen > 0 && packet.data[0] == 'D';
        if (int result = CloseReceivedFile(bDiscard); result != 0)
            return result;
        m_nRetries = 0;
        m_state = EState::WaitFile;
        return SendAck();
    }
    case 'E':
        KermitReceiverDiag().DiagLine("Aborted from remote end");
        return XFER_REMOTE_ABORT;
    case 'F':
        return HandleDuplicate("Received duplicate File Header packet", packet, FALSE);
    default:
        KermitReceiverDiag().DiagLine("Protocol error");
        return XFER_BAD_PACKET_TYPE;
    }
}

int CKermitReceiver::HandleDuplicate(const char* line, const SPacket& packet, BOOL bInitAck)
{
    KermitReceiverDiag().DiagLine(line);
    if (Retry() != 0)
        return XFER_TOO_MANY_ERRORS;
    ClearInput();
    // Only the packet before the current one can come again: its ACK was
    // lost. Anything older means the two sides are out of step.
    if (packet.nSeq != (m_nPacket + 63) % 64)
        return XFER_BAD_PACKET_TYPE;
    return bInitAck ? SendInitAck(packet.nSeq) : SendPacket('Y', packet.nSeq, nullptr, 0);
}

void CKermitReceiver::TakeSenderParams(const SPacket& packet)
{
    const BYTE* d = packet.data;
    const int n = packet.nDataLen;
    if (n >= 1)
        m_sender.nMaxLength = Unchar(d[0]);
    if (n >= 2)
        m_sender.nTimeoutSec = Unchar(d[1]);
    if (n >= 3)
        m_sender.nPadCount = std::max(0, Unchar(d[2]));
    if (n >= 4)
        m_sender.padChar = static_cast<BYTE>(d[3] ^ 64);
    if (n >= 5)
        m_sender.eol = static_cast<BYTE>(Unchar(d[4]));
    if (n >= 6)
        m_sender.ctlPrefix = d[5];
    if (n >= 7 && d[6] != 'N' && d[6] != 'Y' && IsPrefixChar(d[6]))
        m_sender.binPrefix = d[6];
    if (n >= 9 && IsPrefixChar(d[8]) && d[8] != m_sender.ctlPrefix && d[8] != m_sender.binPrefix)
        m_sender.repeatPrefix = d[8];
}

int CKermitReceiver::SendInitAck(int nSeq)
{
    const BYTE data[10] = {
        kLocalMaxLength,
        kLocalTimeout,
        kLocalPadCount,
        kLocalPadChar,
        kLocalEol,
        kLocalCtlPrefix,
        m_sender.binPrefix != 0 ? m_sender.binPrefix : kWillingEighthBit,
        kLocalBlockCheck,
        m_sender.repeatPrefix != 0 ? m_sender.repeatPrefix : static_cast<BYTE>(' '),
        kLocalCapabilities,
    };
    return SendPacket('Y', nSeq, data, static_cast<int>(sizeof(data)));
}

int CKermitReceiver::OpenReceivedFile(const SPacket& packet)
{
    const std::string proposed = DecodeText(packet);
    const std::string name = StripPath(proposed);
    if (name != proposed)
        KermitReceiverDiag().DiagPrintf("Stripped name: %s\r\n", name.c_str());
    KermitReceiverDiag().DiagPrintf("Opening file: %s\r\n", name.c_str());
    KermitReceiverDiag().DiagPrintf("Opening file %s\r\n", name.c_str());
    m_nBytes = 0;
    m_nFileSize = -1;
    m_fileDate = 0;
    if (OpenFile(CString(name), EXferDirection::Receive, m_file) != 0) {
        KermitReceiverDiag().DiagLine("Failed to open file");
        return XFER_FILE_OPEN;
    }
    return 0;
}

int CKermitReceiver::CloseReceivedFile(BOOL bDiscard)
{
    if (m_file == nullptr)
        return 0;
    std::unique_ptr<CXferFile> file = std::move(m_file);
    if (bDiscard) {
        KermitReceiverDiag().DiagLine("The sender gave the file up; it is not kept");
        file->Discard();
        return 0;
    }
    file->SetModTime(m_fileDate);
    if (!file->Commit())
        return XFER_FILE_IO;
    ++m_nFiles;
    return 0;
}

void CKermitReceiver::ReadAttributes(const SPacket& packet)
{
    int i = 0;
    while (i + 1 < packet.nDataLen) {
        const BYTE tag = packet.data[i];
        const int nLength = Unchar(packet.data[i + 1]);
        i += 2;
        if (nLength < 0 || i + nLength > packet.nDataLen)
            return;
        const std::string value(reinterpret_cast<const char*>(packet.data + i), static_cast<size_t>(nLength));
        i += nLength;
        if (tag == '#')
            m_fileDate = ParseKermitDate(value.c_str());
        else if (tag == '1')
            m_nFileSize = std::atoll(value.c_str());
    }
}

std::string CKermitReceiver::DecodeText(const SPacket& packet) const
{
    std::string text;
    const BYTE* d = packet.data;
    const int n = packet.nDataLen;
    for (int i = 0; i < n; ++i) {
        int nCount = 1;
        BYTE c = d[i];
        if (m_sender.repeatPrefix != 0 && c == m_sender.repeatPrefix && i + 2 < n) {
            nCount = Unchar(d[++i]);
            c = d[++i];
        }
        BYTE eighth = 0;
        if (m_sender.binPrefix != 0 && c == m_sender.binPrefix && i + 1 < n) {
            eighth = 0x80;
            c = d[++i];
        }
        if (c == m_sender.ctlPrefix && i + 1 < n) {
            c = d[++i];
            const BYTE low = static_cast<BYTE>(c & 0x7F);
            if (low >= 63 && low <= 95)
                c = static_cast<BYTE>(c ^ 64);
        }
        c = static_cast<BYTE>(c | eighth);
        text.append(static_cast<size_t>(std::max(nCount, 0)), static_cast<char>(c));
    }
    return text;
}

int CKermitReceiver::DecodeToFile(const SPacket& packet)
{
    const std::string bytes = DecodeText(packet);
    if (m_file == nullptr || !m_file->Write(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size())))
        return XFER_FILE_IO;
    m_nBytes += static_cast<long>(bytes.size());
    return 0;
}

int CKermitReceiver::SendPacket(BYTE type, int nSeq, const BYTE* data, int nDataLen)
{
    std::string packet(static_cast<size_t>(m_sender.nPadCount), static_cast<char>(m_sender.padChar));
    const size_t nStart = packet.size();
    packet += static_cast<char>(SOH);
    packet += static_cast<char>(Tochar(nDataLen + 3));
    packet += static_cast<char>(Tochar(nSeq % 64));
    packet += static_cast<char>(type);
    if (nDataLen > 0)
        packet.append(reinterpret_cast<const char*>(data), static_cast<size_t>(nDataLen));
    packet += static_cast<char>(
        BlockCheck(reinterpret_cast<const BYTE*>(packet.data()) + nStart + 1, static_cast<int>(packet.size() - nStart - 1)));
    packet += static_cast<char>(m_sender.eol);
    const BYTE* bytes = reinterpret_cast<const BYTE*>(packet.data());
    const int nCount = static_cast<int>(packet.size());
    if (m_nCharDelayMs > 0)
        return SendBytesDelayed(bytes, nCount);
    int result = m_port.Write(bytes, nCount, static_cast<DWORD>(nCount));
    if (result == 0)
        return 0;
    KermitReceiverDiag().DiagPrintf("Error %d sending buffer\r\n", m_port.GetLastCode());
    return result == CXferPort::PORT_LOST ? XFER_LOST_CARRIER : XFER_SEND_BUFFER;
}

int CKermitReceiver::SendBytesDelayed(const BYTE* bytes, int nCount)
{
    for (int i = 0; i < nCount; ++i) {
        if (int result = WriteByteRetrying(bytes[i]); result != 0) {
            KermitReceiverDiag().DiagLine("Error sending buffer");
            return result == XFER_LOST_CARRIER ? result : XFER_SEND_BUFFER;
        }
        SleepWithMessages(m_nCharDelayMs);
    }
    return 0;
}

int CKermitReceiver::WriteByteRetrying(BYTE byte)
{
    CWaitDeadline limit(kByteWriteLimitMs);
    DWORD nNextNotice = 25;
    for (;;) {
        int result = m_port.WriteByteNoWait(byte);
        if (result == 0)
            return 0;
        if (result != CXferPort::PORT_FULL) {
            KermitReceiverDiag().DiagPrintf("Error %d sending buffer\r\n", m_port.GetLastCode());
            return result == CXferPort::PORT_LOST ? XFER_LOST_CARRIER : XFER_SEND_CHAR;
        }
        if (limit.HasExpired()) {
            KermitReceiverDiag().DiagLine("Timeout error sending buffer");
            return XFER_SEND_CHAR;
        }
        const DWORD nSecondsLeft = limit.RemainingMs() / 1000;
        if (nSecondsLeft < nNextNotice && nNextNotice > 0) {
            KermitReceiverDiag().DiagPrintf("%d sec left to WriteChar\r\n", static_cast<int>(nNextNotice));
            nNextNotice -= 5;
        }
        SleepWithMessages(kByteWritePauseMs);
    }
}

int CKermitReceiver::SendAck()
{
    int result = SendPacket('Y', static_cast<int>(m_nPacket % 64), nullptr, 0);
    ++m_nPacket;
    // The progress window counts packets as blocks.
    m_nBlocks = m_nPacket;
    return result;
}

int CKermitReceiver::SendNak()
{
    return SendPacket('N', static_cast<int>(m_nPacket % 64), nullptr, 0);
}

int CKermitReceiver::Retry()
{
    ++m_nErrors;
    return ++m_nRetries >= kMaxRetries ? XFER_TOO_MANY_ERRORS : 0;
}

int CKermitReceiver::Fail(int nResult)
{
    if (nResult == XFER_USER_ABORT)
        KermitReceiverDiag().DiagLine("Transfer aborted...");
    // The sender learns of the end from an error packet, unless the line
    // itself is gone.
    if (nResult != XFER_LOST_CARRIER)
        SendPacket('E', static_cast<int>(m_nPacket % 64), nullptr, 0);
    if (m_file != nullptr)
        m_file->Discard();
    m_file.reset();
    ReportProgress();
    return nResult;
}
