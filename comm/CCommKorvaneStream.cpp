// Framed byte streams, the log flash, the port auto-close timer, SDI-12
// through the logger, the total-flow accumulator and file transfers to the
// logger.

#include "comm/CCommKorvane.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/Crc16.h"
#include "core/SleepWithMessages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

enum : BYTE {
    CMD_DUMPFLSPG = 41,
    CMD_QUERYFLSTYPE = 42,
    CMD_SETAUTOCLOSEPASSTHRUTIMER = 76,
    CMD_WARMBOOT = 134,
    CMD_TOTALFLOW = 169,
    CMD_BEGFILEXFER = 208,
    CMD_CONTFILEXFER = 209,
    CMD_ENDFILEXFER = 210,
    CMD_SDI12 = 240,
};

constexpr BYTE kStreamPrefix[4] = {0xA5, 0x5A, 0x5A, 0xA5};
constexpr DWORD kFlashUploadReadTimeoutMs = 973;
constexpr int kFlashTestPerPageMs = 500;
constexpr int kFlashTestBaseMs = 1350;
constexpr int kFlashTestSubcode = 8;
constexpr int kAutoCloseUnitSec = 15;
constexpr DWORD kSdiRetryWaitMs = 1100;
constexpr int kSdiIdMin = 20;
constexpr int kSdiIdMax = 33;
constexpr int kTotalFlowStateLength = 13;
constexpr int kMaxXferName = 241;
constexpr int kMaxXferBlock = 248;

// The framed stream in two forms: into memory or into a file.
struct StreamSink {
    BYTE* pBuffer = nullptr;
    int nCapacity = 0;
    std::FILE* pFile = nullptr;
};

} // namespace

// ---------------------------------------------------------------- framed streams

namespace {

// The stream reader shared by the memory and file forms. Every read waits
// up to the read time-out: the logger starts the stream a moment after its
// acknowledgement, so the prefix hunt must wait for it too.
template <class Korvane>
int ReadFramedStream(Korvane& link, StreamSink& sink, DWORD nReadTimeoutMs, bool bCheckCancel)
{
    BYTE byte = 0;
    int nMatched = 0;
    while (nMatched < 4) {
        const int nRead = link.ReadChar(byte, nReadTimeoutMs);
        if (nRead < 0) {
            GetDebugObj().DiagLine("Fail reading prefix.");
            return -1;
        }
        // Bytes that are not the next prefix byte are passed over, also
        // between the prefix bytes.
        if (byte == kStreamPrefix[nMatched])
            ++nMatched;
    }
    BYTE count[4];
    for (BYTE& b : count) {
        if (link.ReadChar(b, nReadTimeoutMs) < 0) {
            GetDebugObj().DiagLine("Fail reading total bytes.");
            return -2;
        }
    }
    WORD crc = kModbusCrcInit;
    for (BYTE b : count)
        crc = UpdateCrc16Modbus(crc, b);
    const DWORD nLength = static_cast<DWORD>(count[0]) | (static_cast<DWORD>(count[1]) << 8)
                         | (static_cast<DWORD>(count[2]) << 16) | (static_cast<DWORD>(count[3]) << 24);
    if (sink.pBuffer != nullptr && nLength > static_cast<DWORD>(sink.nCapacity))
        return -3;
    for (DWORD i = 0; i < nLength; ++i) {
        if (link.ReadChar(byte, nReadTimeoutMs) < 0) {
            GetDebugObj().DiagLine("Fail recv data.");
            return -4;
        }
        crc = UpdateCrc16Modbus(crc, byte);
        if (sink.pBuffer != nullptr)
            sink.pBuffer[i] = byte;
        else if (std::fputc(byte, sink.pFile) == EOF)
            return -4;
        if (bCheckCancel && link.IsUserCancelled()) {
            GetDebugObj().DiagLine("User cancelled.");
            return -10;
        }
        if (bCheckCancel && link.IsStopRequested()) {
            GetDebugObj().DiagLine("User closed.");
            return -11;
        }
    }
    BYTE check[2];
    for (BYTE& b : check) {
        if (link.ReadChar(b, nReadTimeoutMs) < 0) {
            GetDebugObj().DiagLine("Fail reading CRC16.");
            return -5;
        }
    }
    if ((check[0] | (check[1] << 8)) != crc) {
        GetDebugObj().DiagLine("Fail CRC.");
        return -6;
    }
    return static_cast<int>(nLength);
}

} // namespace

int CCommKorvane::RecvFramedStream(BYTE* pBuffer, int nCapacity, DWORD nReadTimeoutMs)
{
    StreamSink sink;
    sink.pBuffer = pBuffer;
    sink.nCapacity = nCapacity;
    return ReadFramedStream(*this, sink, nReadTimeoutMs, true);
}

int CCommKorvane::RecvBinaryBlock(BYTE* pBuffer, int nCapacity, DWORD nPerByteTimeoutMs)
{
    return RecvFramedStream(pBuffer, nCapacity, nPerByteTimeoutMs);
}

BOOL CCommKorvane::RecvFramedStreamToFile(LPCTSTR fileName, DWORD nReadTimeoutMs)
{
    StreamSink sink;
    sink.pFile = std::fopen(fileName, "ab");
    if (sink.pFile == nullptr)
        return FALSE;
    const int nResult = ReadFramedStream(*this, sink, nReadTimeoutMs, false);
    const bool bClosed = std::fclose(sink.pFile) == 0;
    return nResult >= 0 && bClosed ? TRUE : FALSE;
}

// ---------------------------------------------------------------- log flash

BOOL CCommKorvane::RdFlashInfo(BYTE* pInfo9, WORD& nUsed, BYTE* pBlock1, BYTE* pBlock2, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_QUERYFLSTYPE, nullptr, 0, nAddress))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    if (nLength != 9 && nLength != 43)
        return RejectLength(packet);
    const BYTE* args = packet.GetRespArgs();
    std::memcpy(pInfo9, args, 9);
    if (nLength == 9) {
        nUsed = 0;
        std::memset(pBlock1, 0, 16);
        std::memset(pBlock2, 0, 16);
        return TRUE;
    }
    nUsed = static_cast<WORD>(args[9] | (args[10] << 8));
    std::memcpy(pBlock1, args + 11, 16);
    std::memcpy(pBlock2, args + 27, 16);
    return TRUE;
}

BOOL CCommKorvane::UploadFlash(LPCTSTR fileName, int nFirstPage, int nPageCount, int nAddress)
{
    BYTE args[4];
    PutLE16(&args[0], nFirstPage);
    PutLE16(&args[2], nPageCount);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_DUMPFLSPG, args, 4, nAddress))
        return FALSE;
    return RecvFramedStreamToFile(fileName, kFlashUploadReadTimeoutMs);
}

BOOL CCommKorvane::TestFlashMemory(int& nErrno, int& nPage, int nFirstPage, int nPageCount, int nAddress)
{
    nErrno = 0;
    nPage = 0;
    BYTE args[5] = {static_cast<BYTE>(kFlashTestSubcode)};
    PutLE16(&args[1], nFirstPage);
    PutLE16(&args[3], nPageCount);
    CPelkPacket packet;
    const BOOL bOk = RunCommand(packet, CMD_SDI12, args, 5, nAddress, nPageCount * kFlashTestPerPageMs + kFlashTestBaseMs);
    if (!bOk && packet.IsNak() && packet.GetRespArgLen() == 4) {
        nErrno = packet.GetRespArg(0) | (packet.GetRespArg(1) << 8);
        nPage = packet.GetRespArg(2) | (packet.GetRespArg(3) << 8);
        GetDebugObj().DiagPrintf("Error: errno=%d, page=%d\r\n", nErrno, nPage);
    }
    return bOk;
}

// ---------------------------------------------------------------- port auto-close timer

BYTE CCommKorvane::AutoCloseTimerArg(int nSeconds)
{
    // The logger counts the time in 15-second ticks. Rounded up, so that the
    // port never closes before the time asked for, and held to what one byte
    // can say (folding the time modulo 256 first made 300 s into 45 s).
    if (nSeconds <= 0)
        return 0;
    return static_cast<BYTE>(std::min((nSeconds + kAutoCloseUnitSec - 1) / kAutoCloseUnitSec, 255));
}

BOOL CCommKorvane::SetAutoClosePassthruTimer(int nSeconds, int nAddress)
{
    const BYTE arg = AutoCloseTimerArg(nSeconds);
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETAUTOCLOSEPASSTHRUTIMER, &arg, 1, nAddress);
}

BOOL CCommKorvane::SetPortAutoCloseTimer(int nSeconds)
{
    if (GetRelayAddr() < 0) {
        GetDebugObj().DiagLine("Addr < 0: Skip setting port auto-close timer...");
        return TRUE;
    }
    GetDebugObj().DiagLine("Setting port auto-close timer...");
    if (SetAutoClosePassthruTimer(nSeconds, GetRelayAddr()) || SetAutoClosePassthruTimer(nSeconds, GetRelayAddr()))
        return TRUE;
    GetDebugObj().DiagPrintf("Fail setting port auto-close timer.\r\n");
    return FALSE;
}

// ---------------------------------------------------------------- SDI-12

BOOL CCommKorvane::SdiPassThru(CString& reply, LPCTSTR command, int nAddress, int nTimeoutMs)
{
    BYTE args[CPelkPacket::MaxArgs] = {2};
    const int nText = static_cast<int>(std::strlen(command));
    if (nText + 1 > CPelkPacket::MaxArgs)
        return FALSE;
    std::memcpy(&args[1], command, static_cast<size_t>(nText));
    GetDebugObj().DiagPrintf("Send SDI-12 cmd: '%s'\r\n", command);
    reply.Empty();
    CPelkPacket packet;
    const int nWaitMs = nTimeoutMs > 0 ? nTimeoutMs : GetTimingValue(7);
    if (!RunCommand(packet, CMD_SDI12, args, nText + 1, nAddress, nWaitMs)) {
        static constexpr const char* kCauses[] = {"   Resp: ???", "   Resp: Fail sending CMD", "   Resp: Fail Checksum",
                                                  "   Resp: NAK", "   Resp: ???", "   Resp: Unknown ECODE"};
        const int nError = packet.GetLastError();
        GetDebugObj().DiagLine(nError >= 1 && nError <= 5 ? kCauses[nError] : kCauses[0]);
        return FALSE;
    }
    CString shown = "Recv SDI-12 resp ACK: '";
    for (int i = 0; i < packet.GetRespArgLen(); ++i) {
        const char c = static_cast<char>(packet.GetRespArg(i));
        if (c == '\r') {
            shown += "<CR>";
        } else if (c == '\n') {
            shown += "<LF>";
        } else {
            reply += c;
            shown += c;
        }
    }
    GetDebugObj().DiagLine(shown + "'");
    return TRUE;
}

BOOL CCommKorvane::ParseSdiIdentification(const CString& reply, SdiIdentification& id)
{
    const int nLength = reply.GetLength();
    if (nLength < kSdiIdMin || nLength > kSdiIdMax)
        return FALSE;
    id.nAddress = std::atoi(reply.Mid(0, 1));
    id.nVersion = std::atoi(reply.Mid(1, 2));
    id.vendor = reply.Mid(3, 8);
    id.model = reply.Mid(11, 6);
    id.firmware = reply.Mid(17, 3);
    id.optional = nLength > kSdiIdMin ? reply.Mid(kSdiIdMin) : CString();
    return TRUE;
}

BOOL CCommKorvane::SdiIdentify(SdiIdentification& id, int nSdiAddress, int nAddress)
{
    CString command;
    command.Format("%dI!", nSdiAddress);
    CString reply;
    if (!SdiPassThru(reply, command, nAddress)) {
        SleepWithMessages(kSdiRetryWaitMs);
        if (!SdiPassThru(reply, command, nAddress))
            return FALSE;
    }
    SdiIdentification parsed;
    if (!ParseSdiIdentification(reply, parsed)) {
        GetDebugObj().DiagPrintf("Unrecognized SDI-12 ID respond: '%s'\r\n", static_cast<LPCTSTR>(reply));
        return FALSE;
    }
    id = parsed;
    GetDebugObj().DiagPrintf("SDI-12 Addr : '%s'\r\n", static_cast<LPCTSTR>(reply.Mid(0, 1)));
    GetDebugObj().DiagPrintf("SDI-12 Ver  : '%s'\r\n", static_cast<LPCTSTR>(reply.Mid(1, 2)));
    GetDebugObj().DiagPrintf("Vendor      : '%s'\r\n", static_cast<LPCTSTR>(id.vendor));
    GetDebugObj().DiagPrintf("Model       : '%s'\r\n", static_cast<LPCTSTR>(id.model));
    GetDebugObj().DiagPrintf("Firmware Ver: '%s'\r\n", static_cast<LPCTSTR>(id.firmware));
    GetDebugObj().DiagPrintf("Opt         : '%s'\r\n", static_cast<LPCTSTR>(id.optional));
    return TRUE;
}

// ---------------------------------------------------------------- total flow

namespace {

void LogTotalFlow(const BYTE* state)
{
    GetDebugObj().DiagPrintf("Total flow reset level: %1.4f\r\n", static_cast<double>(GetFloatLE(state)));
    GetDebugObj().DiagPrintf("Total flow accumulator: %1.4f\r\n", static_cast<double>(GetFloatLE(state + 4)));
    const time_t when = static_cast<time_t>(GetLE32(state + 8));
    struct tm local {};
    char text[64] = "";
    if (localtime_r(&when, &local) != nullptr)
        std::strftime(text, sizeof text, "%x %X", &local);
    GetDebugObj().DiagPrintf("Last total flow calculation time: %s\r\n", text);
    GetDebugObj().DiagPrintf("Number total flow reset: %d\r\n", static_cast<int>(state[12]));
}

} // namespace

BOOL CCommKorvane::ResetTotalFlow(int nAddress)
{
    const BYTE sub = 0;
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_TOTALFLOW, &sub, 1, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < kTotalFlowStateLength)
        return RejectLength(packet);
    LogTotalFlow(packet.GetRespArgs());
    return TRUE;
}

BOOL CCommKorvane::RdTotalFlow(float& fResetLevel, int nAddress)
{
    const BYTE sub = 1;
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_TOTALFLOW, &sub, 1, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < kTotalFlowStateLength)
        return RejectLength(packet);
    LogTotalFlow(packet.GetRespArgs());
    fResetLevel = GetFloatLE(packet.GetRespArgs());
    return TRUE;
}

BOOL CCommKorvane::SetTotalFlowResetLevel(float fLevel, int nAddress)
{
    BYTE args[5] = {2};
    std::memcpy(&args[1], &fLevel, 4);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_TOTALFLOW, args, 5, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < kTotalFlowStateLength)
        return RejectLength(packet);
    LogTotalFlow(packet.GetRespArgs());
    // A logger that keeps another level has not taken the new one.
    if (std::memcmp(packet.GetRespArgs(), &args[1], 4) != 0) {
        GetDebugObj().DiagPrintf("Total flow reset level not taken: sent %1.4f, logger keeps %1.4f.\r\n",
                           static_cast<double>(fLevel), static_cast<double>(GetFloatLE(packet.GetRespArgs())));
        return FALSE;
    }
    GetDebugObj().DiagLine("Confirmed total flow reset level.");
    return TRUE;
}

// ---------------------------------------------------------------- file transfer

namespace {

void LogXferError(const CPelkPacket& packet, const char* pFormat)
{
    if (packet.GetRespArgLen() >= 2)
        GetDebugObj().DiagPrintf(pFormat, packet.GetRespArg(0) | (packet.GetRespArg(1) << 8));
}

} // namespace

BOOL CCommKorvane::BegFileXfer(LPCTSTR name, DWORD nLength, int nAddress)
{
    const int nName = static_cast<int>(std::strlen(name));
    if (nName > kMaxXferName) {
        GetDebugObj().DiagPrintf("File name too long '%d'\r\n", nName);
        return FALSE;
    }
    BYTE args[CPelkPacket::MaxArgs] = {};
    PutLE32(&args[0], nLength);
    PutLE32(&args[4], 1);
    std::memcpy(&args[8], name, static_cast<size_t>(nName));
    args[8 + nName] = 0;
    CPelkPacket packet;
    if (RunCommand(packet, CMD_BEGFILEXFER, args, nName + 9, nAddress))
        return TRUE;
    LogXferError(packet, "BegFileXfer() error.  Ecode=%d\r\n");
    return FALSE;
}

BOOL CCommKorvane::ContFileXfer(const BYTE* pData, int nLength, int nBlock, int nAddress)
{
    if (nLength > kMaxXferBlock || nLength < 0) {
        GetDebugObj().DiagPrintf("Block len too long '%d'\r\n", nLength);
        return FALSE;
    }
    BYTE args[CPelkPacket::MaxArgs] = {};
    PutLE16(&args[0], nBlock);
    if (nLength > 0)
        std::memcpy(&args[2], pData, static_cast<size_t>(nLength));
    CPelkPacket packet;
    if (RunCommand(packet, CMD_CONTFILEXFER, args, nLength + 2, nAddress))
        return TRUE;
    LogXferError(packet, "ContFileXfer() error.  Ecode=%d\r\n");
    return FALSE;
}

BOOL CCommKorvane::EndFileXfer(DWORD nCheck, int nAddress)
{
    BYTE args[4];
    PutLE32(args, nCheck);
    CPelkPacket packet;
    if (RunCommand(packet, CMD_ENDFILEXFER, args, 4, nAddress))
        return TRUE;
    LogXferError(packet, "EndFileXfer() error.  Ecode=%d\r\n");
    return FALSE;
}

BOOL CCommKorvane::WarmBoot(int nAddress)
{
    CPelkPacket packet;
    if (RunCommand(packet, CMD_WARMBOOT, nullptr, 0, nAddress))
        return TRUE;
    LogXferError(packet, "WarmBoot() error.  Ecode=%d\r\n");
    return FALSE;
}

BOOL CCommKorvane::EndFileXferV2(int nAddress)
{
    CPelkPacket packet;
    if (RunCommand(packet, CMD_WARMBOOT, nullptr, 0, nAddress))
        return TRUE;
    LogXferError(packet, "EndFileXfer() error.  Ecode=%d\r\n");
    return FALSE;
}
