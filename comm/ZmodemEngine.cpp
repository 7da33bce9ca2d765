#include "comm/ZmodemEngine.h"

#include "comm/CXferFile.h"
#include "comm/XmodemEngine.h"
#include "core/CDebugObj.h"
#include "core/FileOperations.h"
#include "platform/win/SocketWait.h"

#include <array>
#include <cstdio>

namespace {

constexpr BYTE ZPAD = '*';
constexpr BYTE ZDLE = 0x18;
constexpr BYTE ZBIN = 'A';
constexpr BYTE ZHEX = 'B';
constexpr BYTE ZBIN32 = 'C';
constexpr BYTE ZCRCE = 'h'; // frame ends, a header follows
constexpr BYTE ZCRCG = 'i'; // frame goes on
constexpr BYTE ZCRCQ = 'j'; // frame goes on, ZACK expected
constexpr BYTE ZCRCW = 'k'; // frame ends, ZACK expected
constexpr BYTE ZRUB0 = 'l'; // 0x7F
constexpr BYTE ZRUB1 = 'm'; // 0xFF
constexpr BYTE XON = 0x11;
constexpr BYTE XOFF = 0x13;
constexpr BYTE ZMODEM_ENGINE_CAN = 0x18;

// ZRINIT capabilities (flags byte ZF0).
constexpr BYTE CANFDX = 0x01;
constexpr BYTE CANOVIO = 0x02;
constexpr BYTE CANFC32 = 0x20;
constexpr BYTE ESCCTL = 0x40;
// ZFILE conversion option (ZF0): binary.
constexpr BYTE ZCBIN = 1;
// Header byte positions: the flags of ZF0 are the last byte, positions are
// little-endian in all four.
constexpr int ZF0 = 3;
constexpr int ZP0 = 0;
constexpr int ZP1 = 1;

// Results of the frame readers besides bytes and the transfer codes.
constexpr int kGarbled = -2;
constexpr int kGotCan = -3;
// A data subpacket end, as ReadEscaped returns it: the flag and the type.
constexpr int kFrameEndFlag = 0x100;
// Results of the sender's steps besides 0 and the transfer codes.
constexpr int kSkipped = -4;
constexpr int kRestart = -5;

constexpr int kZmodemEngineBlockSize = 1024;
constexpr size_t kMaxSubpacket = 8192;
// Bytes that may stand before a header: what a streaming sender still had
// on its way when the receiver asked it to go back.
constexpr int kGarbageLimit = 65536;
constexpr DWORD kHeaderTimeoutMs = 10000;
constexpr DWORD kFollowingHeaderMs = 2000;
constexpr DWORD kSessionEndMs = 5000;
constexpr DWORD kOverAndOutMs = 1000;
constexpr int kMaxTries = 10;
constexpr int kMaxErrors = 20;
// A sender sent back to the same position this often gives up.
constexpr int kMaxSamePosition = 12;

constexpr DWORD kZmodemEngineCancelQuietMs = 500;
constexpr DWORD kZmodemEngineCancelDrainLimitMs = 3000;
constexpr std::array<BYTE, 18> kZmodemEngineCancelRun{ZMODEM_ENGINE_CAN, ZMODEM_ENGINE_CAN, ZMODEM_ENGINE_CAN, ZMODEM_ENGINE_CAN, ZMODEM_ENGINE_CAN, ZMODEM_ENGINE_CAN, ZMODEM_ENGINE_CAN, ZMODEM_ENGINE_CAN, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8};

class CCrc32 {
public:
    void Add(BYTE byte) { Crc32Update(byte, m_crc); }
    void Add(const BYTE* bytes, size_t nCount) { Crc32Update(bytes, nCount, m_crc); }
    DWORD Value() const { return ~m_crc & 0xFFFFFFFFu; }

private:
    DWORD m_crc = 0xFFFFFFFFu;
};

int HexValue(int c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

void AppendHex(std::string& out, BYTE value)
{
    static const char digits[] = "0123456789abcdef";
    out += digits[value >> 4];
    out += digits[value & 0x0F];
}

bool IsFlowControl(int c)
{
    return c == XON || c == XOFF || c == (XON | 0x80) || c == (XOFF | 0x80);
}

bool IsTransferResult(int nResult)
{
    return nResult <= XFER_NO_MEMORY;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

DWORD ZmodemCrc32(const BYTE* bytes, int nCount)
{
    CCrc32 crc;
    crc.Add(bytes, static_cast<size_t>(nCount > 0 ? nCount : 0));
    return crc.Value();
}

long long CZmodemEngine::SHeader::Position() const
{
    return static_cast<long long>(data[0]) | (static_cast<long long>(data[1]) << 8) |
           (static_cast<long long>(data[2]) << 16) | (static_cast<long long>(data[3]) << 24);
}

void CZmodemEngine::SHeader::SetPosition(long long nPos)
{
    for (int i = 0; i < 4; ++i)
        data[i] = static_cast<BYTE>((nPos >> (8 * i)) & 0xFF);
}

CZmodemEngine::CZmodemEngine(CXferPort& port, CXferHooks& hooks)
    : CXferEngine(port, hooks)
{
}

CZmodemEngine::~CZmodemEngine() = default;

// ---------------------------------------------------------------- reading

int CZmodemEngine::Read7(DWORD nTimeoutMs)
{
    for (;;) {
        int c = GetByte(nTimeoutMs);
        if (c < 0)
            return c;
        c &= 0x7F;
        if (c != XON && c != XOFF)
            return c;
    }
}

int CZmodemEngine::ReadHexByte()
{
    int high = Read7(kHeaderTimeoutMs);
    if (high < 0)
        return high;
    int low = Read7(kHeaderTimeoutMs);
    if (low < 0)
        return low;
    if (HexValue(high) < 0 || HexValue(low) < 0)
        return kGarbled;
    return (HexValue(high) << 4) | HexValue(low);
}

int CZmodemEngine::ReadEscaped(DWORD nTimeoutMs)
{
    int c;
    for (;;) {
        c = GetByte(nTimeoutMs);
        if (c < 0)
            return c;
        if (c == ZDLE)
            break;
        if (!IsFlowControl(c))
            return c;
    }
    for (;;) {
        c = GetByte(nTimeoutMs);
        // ZDLE is CAN: ZDLE and four more CANs are the cancel run.
        for (int nCans = 1; c == ZMODEM_ENGINE_CAN && nCans < 4; ++nCans) {
            c = GetByte(nTimeoutMs);
        }
        if (c < 0)
            return c;
        switch (c) {
        case ZMODEM_ENGINE_CAN:
            return kGotCan;
        case ZCRCE:
        case ZCRCG:
        case ZCRCQ:
        case ZCRCW:
            return kFrameEndFlag | c;
        case ZRUB0:
            return 0x7F;
        case ZRUB1:
            return 0xFF;
        default:
            if (IsFlowControl(c))
                continue;
            if ((c & 0x60) == 0x40)
                return c ^ 0x40;
            return kGarbled;
        }
    }
}

int CZmodemEngine::ReadHeader(SHeader& header, DWORD nTimeoutMs)
{
    int nGarbage = 0;
    int nCans = 0;
    for (;;) {
        int c = GetByte(nTimeoutMs);
        if (c < 0)
            return c;
        if (c == ZMODEM_ENGINE_CAN) {
            if (++nCans >= 5)
                return kGotCan;
            continue;
        }
        nCans = 0;
        if ((c & 0x7F) != ZPAD) {
            if (++nGarbage > kGarbageLimit)
                return kGarbled;
            continue;
        }
        do {
            c = Read7(nTimeoutMs);
        } while (c == ZPAD);
        if (c < 0)
            return c;
        if (c != ZDLE) {
            ++nGarbage;
            continue;
        }
        c = Read7(nTimeoutMs);
        if (c < 0)
            return c;
        switch (c) {
        case ZBIN:
            m_bRxCrc32 = FALSE;
            return ReadBinaryHeader(header, FALSE);
        case ZBIN32:
            m_bRxCrc32 = TRUE;
            return ReadBinaryHeader(header, TRUE);
        case ZHEX:
            return ReadHexHeader(header);
        case ZMODEM_ENGINE_CAN:
            nCans = 2;
            continue;
        default:
            ++nGarbage;
            continue;
        }
    }
}

int CZmodemEngine::ReadHexHeader(SHeader& header)
{
    BYTE bytes[7] = {};
    for (BYTE& byte : bytes) {
        int value = ReadHexByte();
        if (value < 0)
            return value;
        byte = static_cast<BYTE>(value);
    }
    WORD crc = XmodemCrc16(bytes, 5);
    if (bytes[5] != (crc >> 8) || bytes[6] != (crc & 0xFF))
        return kGarbled;
    header.type = bytes[0];
    std::copy(bytes + 1, bytes + 5, header.data);
    // The CR LF after a hex header; what follows them is left to be read.
    int c = GetByte(100);
    if (c >= 0 && (c & 0x7F) == '\r')
        c = GetByte(100);
    if (c >= 0 && (c & 0x7F) != '\n')
        UngetByte();
    return 0;
}

int CZmodemEngine::ReadBinaryHeader(SHeader& header, BOOL bCrc32)
{
    const int nCrcBytes = bCrc32 ? 4 : 2;
    BYTE bytes[9] = {};
    for (int i = 0; i < 5 + nCrcBytes; ++i) {
        int c = ReadEscaped(kHeaderTimeoutMs);
        if (c < 0)
            return c;
        if ((c & kFrameEndFlag) != 0)
            return kGarbled;
        bytes[i] = static_cast<BYTE>(c);
    }
    if (bCrc32) {
        DWORD crc = ZmodemCrc32(bytes, 5);
        DWORD got = bytes[5] | (bytes[6] << 8) | (bytes[7] << 16) | (static_cast<DWORD>(bytes[8]) << 24);
        if (crc != got)
            return kGarbled;
    } else {
        WORD crc = XmodemCrc16(bytes, 5);
        if (bytes[5] != (crc >> 8) || bytes[6] != (crc & 0xFF))
            return kGarbled;
    }
    header.type = bytes[0];
    std::copy(bytes + 1, bytes + 5, header.data);
    return 0;
}

int CZmodemEngine::ReadSubpacket(std::vector<BYTE>& data, int& nFrameEnd)
{
    data.clear();
    for (;;) {
        int c = ReadEscaped(kHeaderTimeoutMs);
        if (c < 0)
            return c;
        if ((c & kFrameEndFlag) != 0) {
            nFrameEnd = c & 0xFF;
            break;
        }
        if (data.size() >= kMaxSubpacket)
            return kGarbled;
        data.push_back(static_cast<BYTE>(c));
    }
    const int nCrcBytes = m_bRxCrc32 ? 4 : 2;
    BYTE crcBytes[4] = {};
    for (int i = 0; i < nCrcBytes; ++i) {
        int c = ReadEscaped(kHeaderTimeoutMs);
        if (c < 0)
            return c;
        if ((c & kFrameEndFlag) != 0)
            return kGarbled;
        crcBytes[i] = static_cast<BYTE>(c);
    }
    const BYTE end = static_cast<BYTE>(nFrameEnd);
    if (m_bRxCrc32) {
        CCrc32 crc;
        crc.Add(data.data(), data.size());
        crc.Add(end);
        DWORD got = crcBytes[0] | (crcBytes[1] << 8) | (crcBytes[2] << 16) | (static_cast<DWORD>(crcBytes[3]) << 24);
        return crc.Value() == got ? 0 : kGarbled;
    }
    WORD crc = XmodemCrc16(data.data(), static_cast<int>(data.size()));
    crc = XmodemCrc16(&end, 1, crc);
    return crcBytes[0] == (crc >> 8) && crcBytes[1] == (crc & 0xFF) ? 0 : kGarbled;
}

// ---------------------------------------------------------------- writing

void CZmodemEngine::AppendEscaped(std::string& out, BYTE c)
{
    bool bEscape = false;
    switch (c) {
    case ZDLE:
    case 0x10:
    case XON:
    case XOFF:
    case 0x90:
    case XON | 0x80:
    case XOFF | 0x80:
        bEscape = true;
        break;
    case '\r':
    case '\r' | 0x80:
        // "@" CR starts a command of some packet networks.
        bEscape = m_bEscapeAll || (m_lastSent & 0x7F) == '@';
        break;
    default:
        bEscape = m_bEscapeAll && (c & 0x60) == 0;
        break;
    }
    if (bEscape) {
        out += static_cast<char>(ZDLE);
        c = static_cast<BYTE>(c ^ 0x40);
    }
    out += static_cast<char>(c);
    m_lastSent = c;
}

int CZmodemEngine::SendRaw(const std::string& bytes)
{
    return SendBytes(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<int>(bytes.size()), XFER_SEND_BUFFER);
}

int CZmodemEngine::SendHexHeader(BYTE type, const BYTE data[4])
{
    std::string out{static_cast<char>(ZPAD), static_cast<char>(ZPAD), static_cast<char>(ZDLE), static_cast<char>(ZHEX)};
    BYTE bytes[5] = {type, data[0], data[1], data[2], data[3]};
    for (BYTE byte : bytes)
        AppendHex(out, byte);
    WORD crc = XmodemCrc16(bytes, 5);
    AppendHex(out, static_cast<BYTE>(crc >> 8));
    AppendHex(out, static_cast<BYTE>(crc & 0xFF));
    out += '\r';
    out += static_cast<char>(0x8A);
    // The XON restarts a sender that a stray XOFF has stopped; the two
    // answers that end an exchange go without it.
    if (type != ZFIN && type != ZACK)
        out += static_cast<char>(XON);
    m_lastSent = 0;
    return SendRaw(out);
}

int CZmodemEngine::SendHexHeader(BYTE type, long long nPos)
{
    SHeader header;
    header.SetPosition(nPos);
    return SendHexHeader(type, header.data);
}

int CZmodemEngine::SendBinaryHeader(BYTE type, const BYTE data[4])
{
    std::string out{static_cast<char>(ZPAD), static_cast<char>(ZDLE), static_cast<char>(m_bTxCrc32 ? ZBIN32 : ZBIN)};
    BYTE bytes[5] = {type, data[0], data[1], data[2], data[3]};
    for (BYTE byte : bytes)
        AppendEscaped(out, byte);
    if (m_bTxCrc32) {
        DWORD crc = ZmodemCrc32(bytes, 5);
        for (int i = 0; i < 4; ++i)
            AppendEscaped(out, static_cast<BYTE>((crc >> (8 * i)) & 0xFF));
    } else {
        WORD crc = XmodemCrc16(bytes, 5);
        AppendEscaped(out, static_cast<BYTE>(crc >> 8));
        AppendEscaped(out, static_cast<BYTE>(crc & 0xFF));
    }
    return SendRaw(out);
}

int CZmodemEngine::SendBinaryHeader(BYTE type, long long nPos)
{
    SHeader header;
    header.SetPosition(nPos);
    return SendBinaryHeader(type, header.data);
}

int CZmodemEngine::SendSubpacket(const BYTE* data, int nCount, BYTE frameEnd)
{
    std::string out;
    out.reserve(static_cast<size_t>(nCount) * 2 + 16);
    for (int i = 0; i < nCount; ++i)
        AppendEscaped(out, data[i]);
    out += static_cast<char>(ZDLE);
    out += static_cast<char>(frameEnd);
    m_lastSent = frameEnd;
    if (m_bTxCrc32) {
        CCrc32 crc;
        crc.Add(data, static_cast<size_t>(nCount));
        crc.Add(frameEnd);
        DWORD value = crc.Value();
        for (int i = 0; i < 4; ++i)
            AppendEscaped(out, static_cast<BYTE>((value >> (8 * i)) & 0xFF));
    } else {
        WORD crc = XmodemCrc16(data, nCount);
        crc = XmodemCrc16(&frameEnd, 1, crc);
        AppendEscaped(out, static_cast<BYTE>(crc >> 8));
        AppendEscaped(out, static_cast<BYTE>(crc & 0xFF));
    }
    if (frameEnd == ZCRCW)
        out += static_cast<char>(XON);
    return SendRaw(out);
}

int CZmodemEngine::Cancel(int nResult)
{
    if (nResult != XFER_LOST_CARRIER) {
        SendBytes(kZmodemEngineCancelRun.data(), static_cast<int>(kZmodemEngineCancelRun.size()), XFER_SEND_CHAR);
        // A sender blocked on a full line reads the cancel only once we
        // take what it still had on its way.
        DrainInput(kZmodemEngineCancelQuietMs, kZmodemEngineCancelDrainLimitMs);
    }
    ReportProgress();
    return nResult;
}

int CZmodemEngine::CountError(int nFailure)
{
    if (IsTransferResult(nFailure))
        return nFailure;
    if (nFailure == kGotCan)
        return XFER_REMOTE_ABORT;
    ++m_nErrors;
    return ++m_nConsecutiveErrors >= kMaxErrors ? XFER_TOO_MANY_ERRORS : 0;
}

// ---------------------------------------------------------------- sender

int CZmodemEngine::Send(const CString& fileName)
{
    std::unique_ptr<CXferFile> file;
    if (int result = OpenFile(fileName, EXferDirection::Send, file); result != 0)
        return result;
    // "rz" and CR start a receiver on a remote shell; a waiting receiver
    // takes them as noise.
    if (int result = SendRaw("rz\r"); result != 0)
        return Cancel(result);
    if (int result = WaitForReceiverInit(); result != 0)
        return Cancel(result);
    long long nStart = 0;
    int result = SendFileHeader(*file, nStart);
    if (result == 0)
        result = SendFileData(*file, nStart);
    if (result == kSkipped) {
        GetDebugObj().DiagText("ZMODEM: the receiver skipped the file\r\n");
        EndSession();
        return XFER_NO_FILES;
    }
    if (result != 0)
        return Cancel(result);
    EndSession();
    ReportProgress();
    return 1;
}

int CZmodemEngine::WaitForReceiverInit()
{
    for (int nTry = 0; nTry < kMaxTries; ++nTry) {
        if (int result = SendHexHeader(ZRQINIT, 0LL); result != 0)
            return result;
        for (;;) {
            SHeader header;
            int result = ReadHeader(header, kHeaderTimeoutMs);
            if (result == kGotCan)
                return XFER_REMOTE_ABORT;
            if (IsTransferResult(result))
                return result;
            if (result != 0)
                break;
            if (header.type == ZRINIT) {
                const BYTE flags = header.data[ZF0];
                m_bTxCrc32 = (flags & CANFC32) != 0 ? TRUE : FALSE;
                m_bEscapeAll = (flags & ESCCTL) != 0 ? TRUE : FALSE;
                m_nRxBufferSize = header.data[ZP0] | (header.data[ZP1] << 8);
                return 0;
            }
            if (header.type == ZCHALLENGE) {
                if (int sent = SendHexHeader(ZACK, header.data); sent != 0)
                    return sent;
                continue;
            }
            if (header.type == ZCAN || header.type == ZABORT)
                return XFER_REMOTE_ABORT;
            if (header.type == ZRQINIT)
                continue;
            break;
        }
        ++m_nErrors;
    }
    GetDebugObj().DiagText("ZMODEM: no receiver answered\r\n");
    return XFER_TIMEOUT;
}

int CZmodemEngine::SendFileHeader(CXferFile& file, long long& nStart)
{
    const std::string name = BaseName(file.GetPath().GetStdString());
    char details[96];
    std::snprintf(details, sizeof(details), "%lld %llo 0 0 1 %lld", file.GetSize(),
                  static_cast<unsigned long long>(file.GetModTime()), file.GetSize());
    std::string info = name;
    info += '\0';
    info += details;
    info += '\0';
    BYTE flags[4] = {0, 0, 0, ZCBIN};
    for (int nTry = 0; nTry < kMaxTries; ++nTry) {
        if (int result = SendBinaryHeader(ZFILE, flags); result != 0)
            return result;
        if (int result = SendSubpacket(reinterpret_cast<const BYTE*>(info.data()), static_cast<int>(info.size()), ZCRCW);
            result != 0)
            return result;
        DWORD nWait = kHeaderTimeoutMs;
        for (;;) {
            SHeader header;
            int result = ReadHeader(header, nWait);
            if (result == kGotCan)
                return XFER_REMOTE_ABORT;
            if (IsTransferResult(result))
                return result;
            if (result != 0)
                break;
            switch (header.type) {
            case ZRPOS:
                nStart = header.Position();
                return 0;
            case ZSKIP:
                return kSkipped;
            case ZRINIT:
                // An answer to our ZRQINIT that came late: the answer to
                // the ZFILE may follow it.
                nWait = kFollowingHeaderMs;
                continue;
            case ZCRC: {
                SHeader crc;
                crc.SetPosition(FileCrc(file));
                if (int sent = SendHexHeader(ZCRC, crc.data); sent != 0)
                    return sent;
                continue;
            }
            case ZCAN:
            case ZABORT:
            case ZFERR:
            case ZFIN:
                return XFER_REMOTE_ABORT;
            default:
                continue;
            }
        }
        ++m_nErrors;
    }
    return XFER_TOO_MANY_ERRORS;
}

long long CZmodemEngine::FileCrc(CXferFile& file)
{
    CCrc32 crc;
    BYTE buffer[kZmodemEngineBlockSize];
    file.Seek(0);
    for (;;) {
        int nRead = file.Read(buffer, kZmodemEngineBlockSize);
        if (nRead <= 0)
            break;
        crc.Add(buffer, static_cast<size_t>(nRead));
    }
    return crc.Value();
}

int CZmodemEngine::SendFileData(CXferFile& file, long long nStart)
{
    long long nPos = nStart;
    for (;;) {
        BOOL bDone = FALSE;
        if (int result = SendFrameFrom(file, nPos, bDone); result != 0)
            return result;
        if (!bDone)
            continue;
        if (int result = SendEndOfFile(file, nPos, bDone); result != 0)
            return result;
        if (bDone)
            return 0;
    }
}

int CZmodemEngine::SendFrameFrom(CXferFile& file, long long& nPos, BOOL& bDone)
{
    bDone = FALSE;
    if (!file.Seek(nPos))
        return XFER_FILE_IO;
    if (int result = SendBinaryHeader(ZDATA, nPos); result != 0)
        return result;
    BYTE buffer[kZmodemEngineBlockSize];
    long long nSinceAck = 0;
    for (;;) {
        int nRead = file.Read(buffer, kZmodemEngineBlockSize);
        if (nRead < 0)
            return XFER_FILE_IO;
        const bool bEnd = nRead < kZmodemEngineBlockSize;
        BYTE frameEnd = ZCRCG;
        if (bEnd)
            frameEnd = ZCRCE;
        else if (m_nRxBufferSize > 0 && nSinceAck + nRead >= m_nRxBufferSize)
            frameEnd = ZCRCW;
        if (int result = SendSubpacket(buffer, nRead, frameEnd); result != 0)
            return result;
        nPos += nRead;
        nSinceAck += nRead;
        m_nBytes = static_cast<long>(nPos);
        ++m_nBlocks;
        if (bEnd) {
            bDone = TRUE;
            return 0;
        }
        if (frameEnd == ZCRCW) {
            int result = SyncAfterInterrupt(nPos);
            if (result == kRestart)
                return 0;
            if (result != 0)
                return result;
            // ZCRCW ended the frame: the data goes on in a new one.
            nSinceAck = 0;
            if (int sent = SendBinaryHeader(ZDATA, nPos); sent != 0)
                return sent;
        }
        // The receiver's answers come back while we stream: a header here
        // is a request to go back (ZRPOS) or an acknowledgement.
        if (int result = PollInput(); result != 0)
            return result;
        while (HasBufferedInput()) {
            int c = GetByte(0);
            if (c != ZPAD && c != (ZPAD | 0x80) && c != ZMODEM_ENGINE_CAN)
                continue;
            UngetByte();
            int result = SyncAfterInterrupt(nPos);
            if (result == kRestart) {
                // End the frame so the receiver is not left inside it.
                SendSubpacket(buffer, 0, ZCRCE);
                return 0;
            }
            if (result != 0)
                return result;
        }
        if (int abort = PollAbort(); abort != 0)
            return abort;
    }
}

int CZmodemEngine::SyncAfterInterrupt(long long& nPos)
{
    for (int nTry = 0; nTry < kMaxTries; ++nTry) {
        SHeader header;
        int result = ReadHeader(header, kHeaderTimeoutMs);
        if (result == kGotCan)
            return XFER_REMOTE_ABORT;
        if (IsTransferResult(result))
            return result;
        if (result == kReadTimeout)
            return XFER_TIMEOUT;
        if (result != 0) {
            SendBinaryHeader(ZNAK, 0LL);
            continue;
        }
        switch (header.type) {
        case ZACK:
            return 0;
        case ZRPOS: {
            const long long nAsked = header.Position();
            ++m_nErrors;
            m_nConsecutiveErrors = nAsked == m_nLastSyncPos ? m_nConsecutiveErrors + 1 : 0;
            m_nLastSyncPos = nAsked;
            if (m_nConsecutiveErrors > kMaxSamePosition)
                return XFER_TOO_MANY_ERRORS;
            nPos = nAsked;
            return kRestart;
        }
        case ZSKIP:
        case ZRINIT:
            return kSkipped;
        case ZCAN:
        case ZABORT:
        case ZFIN:
            return XFER_REMOTE_ABORT;
        default:
            SendBinaryHeader(ZNAK, 0LL);
            continue;
        }
    }
    return XFER_TOO_MANY_ERRORS;
}

int CZmodemEngine::SendEndOfFile(CXferFile& file, long long& nPos, BOOL& bDone)
{
    bDone = FALSE;
    for (int nTry = 0; nTry < kMaxTries; ++nTry) {
        if (int result = SendBinaryHeader(ZEOF, file.GetSize()); result != 0)
            return result;
        for (;;) {
            SHeader header;
            int result = ReadHeader(header, kHeaderTimeoutMs);
            if (result == kGotCan)
                return XFER_REMOTE_ABORT;
            if (IsTransferResult(result))
                return result;
            if (result != 0)
                break;
            switch (header.type) {
            case ZRINIT:
                bDone = TRUE;
                return 0;
            case ZRPOS:
                ++m_nErrors;
                nPos = header.Position();
                return 0;
            case ZSKIP:
                return kSkipped;
            case ZCAN:
            case ZABORT:
            case ZFERR:
                return XFER_REMOTE_ABORT;
            default:
                continue;
            }
        }
        ++m_nErrors;
    }
    return XFER_TIMEOUT;
}

void CZmodemEngine::EndSession()
{
    for (int nTry = 0; nTry < 3; ++nTry) {
        if (SendHexHeader(ZFIN, 0LL) != 0)
            return;
        SHeader header;
        int result = ReadHeader(header, kSessionEndMs);
        if (result == 0 && header.type == ZFIN) {
            SendRaw("OO");
            return;
        }
        if (result != kGarbled && result != 0)
            return;
    }
}

// ---------------------------------------------------------------- receiver

int CZmodemEngine::Receive()
{
    m_nFiles = 0;
    for (;;) {
        std::vector<BYTE> info;
        BOOL bEnd = FALSE;
        if (int result = WaitForFileOrEnd(info, bEnd); result != 0)
            return Cancel(result);
        if (bEnd) {
            AnswerSenderEnd();
            ReportProgress();
            return m_nFiles;
        }
        if (int result = ReceiveFile(info); result != 0)
            return Cancel(result);
    }
}

int CZmodemEngine::WaitForFileOrEnd(std::vector<BYTE>& info, BOOL& bEnd)
{
    const BYTE init[4] = {0, 0, 0, CANFDX | CANOVIO | CANFC32};
    int nTimeouts = 0;
    BOOL bAnswer = TRUE;
    for (;;) {
        if (bAnswer) {
            if (int result = SendHexHeader(ZRINIT, init); result != 0)
                return result;
        }
        bAnswer = TRUE;
        SHeader header;
        int result = ReadHeader(header, kHeaderTimeoutMs);
        if (result == kReadTimeout) {
            if (++nTimeouts >= kMaxTries) {
                GetDebugObj().DiagText("ZMODEM: no sender started\r\n");
                return XFER_TIMEOUT;
            }
            continue;
        }
        if (result != 0) {
            if (int failure = CountError(result); failure != 0)
                return failure;
            continue;
        }
        nTimeouts = 0;
        int nFrameEnd = 0;
        switch (header.type) {
        case ZFILE:
            result = ReadSubpacket(info, nFrameEnd);
            if (result == 0)
                return 0;
            if (int failure = CountError(result); failure != 0)
                return failure;
            continue;
        case ZSINIT: {
            // The sender's attention string: nothing here needs it.
            std::vector<BYTE> attention;
            result = ReadSubpacket(attention, nFrameEnd);
            if (IsTransferResult(result))
                return result;
            if (result == 0) {
                m_bEscapeAll = (header.data[ZF0] & ESCCTL) != 0 ? TRUE : FALSE;
                if (int sent = SendHexHeader(ZACK, 1LL); sent != 0)
                    return sent;
                bAnswer = FALSE;
            }
            continue;
        }
        case ZFIN:
            bEnd = TRUE;
            return 0;
        case ZCAN:
        case ZABORT:
            return XFER_REMOTE_ABORT;
        case ZRQINIT:
            continue;
        default:
            if (int failure = CountError(kGarbled); failure != 0)
                return failure;
            continue;
        }
    }
}

int CZmodemEngine::ReceiveFile(const std::vector<BYTE>& info)
{
    std::string name;
    size_t i = 0;
    while (i < info.size() && info[i] != 0)
        name += static_cast<char>(info[i++]);
    std::unique_ptr<CXferFile> file;
    m_nBytes = 0;
    if (int result = OpenFile(CString(name), EXferDirection::Receive, file); result != 0)
        return result;
    if (int result = ReceiveData(*file); result != 0) {
        file->Discard();
        return result;
    }
    if (!file->Commit())
        return XFER_FILE_IO;
    ++m_nFiles;
    return 0;
}

int CZmodemEngine::ReceiveData(CXferFile& file)
{
    long long nPos = 0;
    int nTimeouts = 0;
    m_nConsecutiveErrors = 0;
    if (int result = SendHexHeader(ZRPOS, nPos); result != 0)
        return result;
    for (;;) {
        SHeader header;
        int result = ReadHeader(header, kHeaderTimeoutMs);
        if (result == kReadTimeout) {
            if (++nTimeouts >= kMaxTries)
                return XFER_TIMEOUT;
        } else if (result != 0) {
            if (int failure = CountError(result); failure != 0)
                return failure;
        } else {
            nTimeouts = 0;
            switch (header.type) {
            case ZDATA:
                if (header.Position() == nPos) {
                    result = ReadFrameData(file, nPos);
                    if (result == 0)
                        continue;
                }
                if (int failure = CountError(result != 0 ? result : kGarbled); failure != 0)
                    return failure;
                break;
            case ZEOF:
                // A ZEOF that does not match what we have is one sent
                // before our last ZRPOS reached the sender: more follows.
                if (header.Position() != nPos)
                    continue;
                return 0;
            case ZFILE: {
                std::vector<BYTE> ignored;
                int nFrameEnd = 0;
                ReadSubpacket(ignored, nFrameEnd);
                break;
            }
            case ZCAN:
            case ZABORT:
            case ZFERR:
                return XFER_REMOTE_ABORT;
            default:
                break;
            }
        }
        if (int sent = SendHexHeader(ZRPOS, nPos); sent != 0)
            return sent;
    }
}

int CZmodemEngine::ReadFrameData(CXferFile& file, long long& nPos)
{
    std::vector<BYTE> data;
    for (;;) {
        int nFrameEnd = 0;
        if (int result = ReadSubpacket(data, nFrameEnd); result != 0)
            return result;
        if (!file.Write(data.data(), static_cast<int>(data.size())))
            return XFER_FILE_IO;
        nPos += static_cast<long long>(data.size());
        m_nBytes = static_cast<long>(nPos);
        ++m_nBlocks;
        m_nConsecutiveErrors = 0;
        switch (nFrameEnd) {
        case ZCRCW:
            return SendHexHeader(ZACK, nPos);
        case ZCRCQ:
            if (int sent = SendHexHeader(ZACK, nPos); sent != 0)
                return sent;
            break;
        case ZCRCE:
            return 0;
        default:
            break;
        }
    }
}

int CZmodemEngine::AnswerSenderEnd()
{
    // The sender's "OO" closes the session; the files are already stored,
    // so a sender that leaves without it is not waited for long. A sender
    // that missed our ZFIN sends its own again.
    for (int nTry = 0; nTry < 3; ++nTry) {
        if (int result = SendHexHeader(ZFIN, 0LL); result != 0)
            return result;
        int c = GetByte(kOverAndOutMs);
        if (c == 'O') {
            GetByte(100);
            return 0;
        }
        if (c != ZPAD)
            return 0;
        SHeader header;
        UngetByte();
        if (ReadHeader(header, kOverAndOutMs) != 0 || header.type != ZFIN)
            return 0;
    }
    return 0;
}
