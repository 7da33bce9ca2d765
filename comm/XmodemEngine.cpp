#include "comm/XmodemEngine.h"

#include "comm/CXferFile.h"
#include "core/CDebugObj.h"
#include "platform/win/SocketWait.h"

#include <algorithm>
#include <array>

namespace {

constexpr BYTE XMODEM_ENGINE_SOH = 0x01;
constexpr BYTE STX = 0x02;
constexpr BYTE EOT = 0x04;
constexpr BYTE ACK = 0x06;
constexpr BYTE NAK = 0x15;
constexpr BYTE CAN = 0x18;
constexpr BYTE SUB = 0x1A;
constexpr BYTE CRC_REQUEST = 'C';

constexpr int kShortBlock = 128;
constexpr int kLongBlock = 1024;

// A receiver that has not asked for the first block within this time is
// not there.
constexpr DWORD kStartWaitMs = 60000;
// Time a sender waits for the answer to a block; a receiver for the next one.
constexpr DWORD kBlockAnswerMs = 10000;
// The bytes of one block follow each other closely; a longer gap means
// the block was cut off.
constexpr DWORD kInterCharMs = 2000;
// Retries of one block before the transfer gives up.
constexpr int kXmodemEngineMaxRetries = 10;
// A receiver asks for the first block this often, kXmodemEngineMaxRetries times.
constexpr DWORD kStartRequestMs = 3000;
// After a damaged block the line must be quiet this long before the NAK.
constexpr DWORD kQuietMs = 500;
constexpr DWORD kQuietLimitMs = 5000;

// The conventional cancel: CANs, then backspaces to rub them out of a
// terminal that shows them.
constexpr DWORD kCancelQuietMs = 500;
constexpr DWORD kCancelDrainLimitMs = 3000;
constexpr std::array<BYTE, 18> kCancelRun{CAN, CAN, CAN, CAN, CAN, CAN, CAN, CAN, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

std::array<WORD, 256> MakeCrcTable()
{
    std::array<WORD, 256> table{};
    for (int i = 0; i < 256; ++i) {
        WORD crc = static_cast<WORD>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<WORD>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x1021 : crc << 1);
        table[static_cast<size_t>(i)] = crc;
    }
    return table;
}

BYTE Checksum(const BYTE* bytes, int nCount)
{
    BYTE sum = 0;
    for (int i = 0; i < nCount; ++i)
        sum = static_cast<BYTE>(sum + bytes[i]);
    return sum;
}

} // namespace

WORD XmodemCrc16(const BYTE* bytes, int nCount, WORD crc)
{
    static const std::array<WORD, 256> table = MakeCrcTable();
    for (int i = 0; i < nCount; ++i)
        crc = static_cast<WORD>((crc << 8) ^ table[((crc >> 8) ^ bytes[i]) & 0xFF]);
    return crc;
}

CXmodemEngine::CXmodemEngine(CXferPort& port, CXferHooks& hooks, BOOL b1K)
    : CXferEngine(port, hooks)
    , m_b1K(b1K)
{
}

int CXmodemEngine::SendControl(BYTE control)
{
    return SendBytes(&control, 1, XFER_SEND_CHAR);
}

int CXmodemEngine::Cancel(int nResult)
{
    if (nResult != XFER_LOST_CARRIER) {
        SendBytes(kCancelRun.data(), static_cast<int>(kCancelRun.size()), XFER_SEND_CHAR);
        // A sender blocked on a full line reads the cancel only once we
        // take what it still had on its way.
        DrainInput(kCancelQuietMs, kCancelDrainLimitMs);
    }
    ReportProgress();
    return nResult;
}

int CXmodemEngine::Send(const CString& fileName)
{
    std::unique_ptr<CXferFile> file;
    if (int result = OpenFile(fileName, EXferDirection::Send, file); result != 0)
        return Cancel(result);
    BOOL bCrc = FALSE;
    if (int result = WaitForReceiverStart(bCrc); result != 0)
        return Cancel(result);
    // 1K blocks need the CRC; a receiver that asks for the checksum gets
    // 128-byte blocks.
    const int nBlockSize = m_b1K && bCrc ? kLongBlock : kShortBlock;
    std::vector<BYTE> data(static_cast<size_t>(nBlockSize));
    BYTE nBlock = 1;
    for (;;) {
        int nRead = file->Read(data.data(), nBlockSize);
        if (nRead < 0)
            return Cancel(XFER_FILE_IO);
        if (nRead == 0)
            break;
        // The tail goes in short blocks when it fits one: less padding.
        int nSize = nRead <= kShortBlock ? kShortBlock : nBlockSize;
        std::fill(data.begin() + nRead, data.begin() + nSize, SUB);
        if (int result = SendBlock(nBlock, data.data(), nSize, bCrc); result != 0)
            return Cancel(result);
        m_nBytes += nRead;
        ++m_nBlocks;
        ++nBlock;
        if (nRead < nBlockSize)
            break;
    }
    if (int result = SendEndOfFile(); result != 0)
        return Cancel(result);
    ReportProgress();
    return 1;
}

int CXmodemEngine::WaitForReceiverStart(BOOL& bCrc)
{
    CWaitDeadline deadline(kStartWaitMs);
    while (!deadline.HasExpired()) {
        int c = GetByte(deadline.RemainingMs());
        if (c == kReadTimeout)
            break;
        if (c < 0)
            return c;
        if (c == NAK || c == CRC_REQUEST) {
            bCrc = c == CRC_REQUEST ? TRUE : FALSE;
            return 0;
        }
        if (c == CAN && GetByte(kInterCharMs) == CAN)
            return XFER_REMOTE_ABORT;
    }
    GetDebugObj().DiagText("XMODEM: the receiver did not ask for the first block\r\n");
    return XFER_TIMEOUT;
}

int CXmodemEngine::SendBlock(BYTE nBlock, const BYTE* data, int nSize, BOOL bCrc)
{
    std::vector<BYTE> frame;
    frame.reserve(static_cast<size_t>(nSize) + 5);
    frame.push_back(nSize == kLongBlock ? STX : XMODEM_ENGINE_SOH);
    frame.push_back(nBlock);
    frame.push_back(static_cast<BYTE>(~nBlock));
    frame.insert(frame.end(), data, data + nSize);
    if (bCrc) {
        WORD crc = XmodemCrc16(data, nSize);
        frame.push_back(static_cast<BYTE>(crc >> 8));
        frame.push_back(static_cast<BYTE>(crc & 0xFF));
    } else {
        frame.push_back(Checksum(data, nSize));
    }
    for (int nTry = 0; nTry < kXmodemEngineMaxRetries; ++nTry) {
        if (int result = SendBytes(frame.data(), static_cast<int>(frame.size()), XFER_SEND_BUFFER); result != 0)
            return result;
        if (int abort = PollAbort(); abort != 0)
            return abort;
        for (;;) {
            int c = GetByte(kBlockAnswerMs);
            if (c == ACK)
                return 0;
            if (c == CAN) {
                if (GetByte(kInterCharMs) == CAN)
                    return XFER_REMOTE_ABORT;
                continue;
            }
            if (c == NAK || c == kReadTimeout)
                break;
            if (c < 0)
                return c;
            // Anything else is line noise: keep waiting for the answer.
        }
        ++m_nErrors;
    }
    return XFER_TOO_MANY_ERRORS;
}

int CXmodemEngine::SendEndOfFile()
{
    for (int nTry = 0; nTry < kXmodemEngineMaxRetries; ++nTry) {
        if (SendControl(EOT) != 0)
            return XFER_CANT_SEND_EOT;
        int c = GetByte(kBlockAnswerMs);
        if (c == ACK)
            return 0;
        if (c < 0 && c != kReadTimeout)
            return c;
        ++m_nErrors;
    }
    return XFER_TIMEOUT;
}

int CXmodemEngine::Receive(const CString& fileName)
{
    std::unique_ptr<CXferFile> file;
    if (int result = OpenFile(fileName, EXferDirection::Receive, file); result != 0)
        return Cancel(result);
    // XMODEM-1K senders need the CRC; plain XMODEM asks for the checksum.
    const BOOL bCrc = m_b1K;
    int result = ReceiveBlocks(*file, bCrc);
    if (result < 0) {
        file->Discard();
        return Cancel(result);
    }
    if (!file->Commit())
        return Cancel(XFER_FILE_IO);
    ReportProgress();
    return 1;
}

int CXmodemEngine::ReceiveBlocks(CXferFile& file, BOOL bCrc)
{
    BYTE nExpected = 1;
    BOOL bStarted = FALSE;
    int nRetries = 0;
    std::vector<BYTE> data;
    BYTE answer = bCrc ? CRC_REQUEST : NAK;
    if (int result = SendControl(answer); result != 0)
        return result == XFER_LOST_CARRIER ? result : XFER_CANT_SEND_NAK;
    for (;;) {
        int c = GetByte(bStarted ? kBlockAnswerMs : kStartRequestMs);
        if (c == EOT) {
            if (SendControl(ACK) != 0)
                return XFER_CANT_SEND_ACK;
            return 0;
        }
        if (c == CAN) {
            if (GetByte(kInterCharMs) == CAN)
                return XFER_REMOTE_ABORT;
            continue;
        }
        int result = 0;
        if (c == XMODEM_ENGINE_SOH || c == STX) {
            BYTE nBlock = 0;
            result = ReadBlock(c, bCrc, nBlock, data);
            if (result == 0 && nBlock == nExpected) {
                if (!file.Write(data.data(), static_cast<int>(data.size())))
                    return XFER_FILE_IO;
                m_nBytes += static_cast<long>(data.size());
                ++m_nBlocks;
                ++nExpected;
                bStarted = TRUE;
                nRetries = 0;
                if (SendControl(ACK) != 0)
                    return XFER_CANT_SEND_ACK;
                ReportProgress();
                continue;
            }
            // The sender missed our ACK and sent the last block again.
            if (result == 0 && nBlock == static_cast<BYTE>(nExpected - 1)) {
                if (SendControl(ACK) != 0)
                    return XFER_CANT_SEND_ACK;
                continue;
            }
        } else if (c != kReadTimeout && c < 0) {
            return c;
        } else if (c != kReadTimeout) {
            continue; // noise between blocks
        }
        if (result < 0 && result != kReadTimeout)
            return result;
        ++m_nErrors;
        if (++nRetries >= kXmodemEngineMaxRetries)
            return bStarted || c != kReadTimeout ? XFER_TOO_MANY_ERRORS : XFER_TIMEOUT;
        if (int drained = DrainInput(kQuietMs, kQuietLimitMs); drained != 0)
            return drained;
        if (SendControl(bStarted ? NAK : answer) != 0)
            return XFER_CANT_SEND_NAK;
    }
}

int CXmodemEngine::ReadBlock(int nFirst, BOOL bCrc, BYTE& nBlock, std::vector<BYTE>& data)
{
    const int nSize = nFirst == STX ? kLongBlock : kShortBlock;
    const int nCheck = bCrc ? 2 : 1;
    std::vector<BYTE> raw(static_cast<size_t>(nSize + 2 + nCheck));
    for (BYTE& byte : raw) {
        int c = GetByte(kInterCharMs);
        if (c < 0)
            return c;
        byte = static_cast<BYTE>(c);
    }
    if (static_cast<BYTE>(raw[0] + raw[1]) != 0xFF)
        return kReadTimeout;
    const BYTE* body = raw.data() + 2;
    if (bCrc) {
        WORD crc = XmodemCrc16(body, nSize);
        if (raw[static_cast<size_t>(nSize + 2)] != (crc >> 8) || raw[static_cast<size_t>(nSize + 3)] != (crc & 0xFF))
            return kReadTimeout;
    } else if (raw[static_cast<size_t>(nSize + 2)] != Checksum(body, nSize)) {
        return kReadTimeout;
    }
    nBlock = raw[0];
    data.assign(body, body + nSize);
    return 0;
}
