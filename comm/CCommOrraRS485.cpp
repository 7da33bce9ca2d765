// Lookup tables over command 147, the logger's port settings and RS-485
// pass-through, and the one-shot Modbus read of a slave on the link.

#include "comm/CCommOrra.h"
#include "comm/ModbusRtu.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"
#include "core/Crc16.h"
#include "core/SleepWithMessages.h"
#include "core/ShellServices.h"
#include "platform/win/WinTime.h"

#include <algorithm>

namespace {

constexpr BYTE kCmdLookupTable = 147;
constexpr BYTE kTableCalcParm = 0;
constexpr BYTE kTableWinch = 3;
constexpr int kLookupHeader = 8;
constexpr int kLookupEntrySize = 8;
constexpr int kLookupBlock = 29;
constexpr int kMaxLookupRead = 30;
constexpr int kOrraRS485ProgTimeoutIndex = 7;
constexpr int kOrraRS485RS485SettingsPort = 1;
constexpr int kRS485RoutePort = 7;
// The logger needs this long to apply a new port speed.
constexpr DWORD kOrraRS485BaudSettleMs = 997;
constexpr DWORD kModbusReplyMs = 5000;
constexpr DWORD kModbusPollMs = 135;

} // namespace

// ---------------------------------------------------------------- lookup tables

BOOL CCommOrra::wrCalcParmLookupTable(const std::vector<PelkLookupEntry>* pTable, int nAddress)
{
    return WriteLookupTable(kTableCalcParm, pTable, nAddress);
}

BOOL CCommOrra::wrWinchLookupTable(const std::vector<PelkLookupEntry>* pTable, int nAddress)
{
    return WriteLookupTable(kTableWinch, pTable, nAddress);
}

BOOL CCommOrra::WriteLookupTable(BYTE type, const std::vector<PelkLookupEntry>* pTable, int nAddress)
{
    const int timeout = GetTimingValue(kOrraRS485ProgTimeoutIndex);
    const bool bWinch = type == kTableWinch;
    CPelkPacket packet;
    if (pTable == nullptr || pTable->empty()) {
        GetDebugObj().DiagPrintf(bWinch ? "Zeroing winch lookup table...\r\n" : "Zeroing calcparm lookup table...\r\n");
        const BYTE args[kLookupHeader] = {1, type, 0, 0, 0, 0, 0, 0};
        return RunCommand(packet, kCmdLookupTable, args, kLookupHeader, nAddress, timeout);
    }
    const int total = static_cast<int>(pTable->size());
    for (int start = 0; start < total; start += kLookupBlock) {
        const int block = std::min(kLookupBlock, total - start);
        std::vector<BYTE> args(static_cast<size_t>(kLookupHeader + block * kLookupEntrySize), 0);
        args[0] = 1;
        args[1] = type;
        args[2] = static_cast<BYTE>(total);
        args[3] = static_cast<BYTE>(start);
        args[4] = static_cast<BYTE>(block);
        for (int i = 0; i < block; ++i) {
            const PelkLookupEntry& entry = (*pTable)[static_cast<size_t>(start + i)];
            BYTE* p = &args[static_cast<size_t>(kLookupHeader + i * kLookupEntrySize)];
            PutLE32(p, entry.input);
            PutLE32(p + 4, entry.output);
        }
        GetDebugObj().DiagPrintf(bWinch ? "wrWinchLookupTable [%d..%d]...\r\n" : "wrCalcParmLookupTable [%d..%d]...\r\n",
                           start, start + block - 1);
        if (!RunCommand(packet, kCmdLookupTable, args.data(), static_cast<int>(args.size()), nAddress, 2 * timeout))
            return FALSE;
    }
    return TRUE;
}

BOOL CCommOrra::RdLookupTable(std::vector<PelkLookupEntry>* pTable, int nAddress)
{
    if (pTable == nullptr)
        return FALSE;
    GetDebugObj().DiagPrintf("Read lookup table...\r\n");
    const BYTE args[kLookupHeader] = {0, 0, 0, 0, 255, 0, 0, 0};
    CPelkPacket packet;
    if (!RunCommand(packet, kCmdLookupTable, args, kLookupHeader, nAddress, GetTimingValue(kOrraRS485ProgTimeoutIndex)))
        return FALSE;
    const int argLen = packet.GetRespArgLen();
    if (argLen < kLookupHeader) {
        GetDebugObj().DiagPrintf("Error: Num arg < 8\r\n");
        return FALSE;
    }
    const BYTE* pReply = packet.GetRespArgs();
    const int size = pReply[2];
    const int records = pReply[4];
    if (pReply[6] != kLookupEntrySize || size > kMaxLookupRead || records != size) {
        GetDebugObj().DiagPrintf("Error: Unsupported record size (!=8) or table size (>30) or mismatched table size and "
                           "numer of record.\r\n");
        return FALSE;
    }
    if (pReply[1] != kTableWinch) {
        GetDebugObj().DiagPrintf("Table type '%d' is NOT winch table.\r\n", static_cast<int>(pReply[1]));
        return FALSE;
    }
    // The records announced must all be there: a short reply is refused
    // before the caller's table is touched.
    if (argLen < kLookupHeader + records * kLookupEntrySize)
        return RejectLength(packet);
    pTable->clear();
    for (int i = 0; i < records; ++i) {
        const BYTE* p = pReply + kLookupHeader + i * kLookupEntrySize;
        pTable->push_back(PelkLookupEntry{GetLE32(p), GetLE32(p + 4)});
    }
    return TRUE;
}

// ---------------------------------------------------------------- port settings and pass-through

BOOL CCommOrra::OpenPelkRS485Port(int nAddress, int nBaudCode)
{
    GetDebugObj().DiagPrintf("Setting RS-485 port baud rate...\r\n");
    if (!WrPortSetting(kOrraRS485RS485SettingsPort, nBaudCode, 0, nAddress, FALSE))
        return FALSE;
    SleepWithMessages(kOrraRS485BaudSettleMs);
    GetDebugObj().DiagPrintf("Openning RS-485 port...\r\n");
    return OpenPortRoute(nAddress, kRS485RoutePort, FALSE, 0, 0, 0);
}

BOOL CCommOrra::ClosePelkRS485Port(int nAddress)
{
    GetDebugObj().DiagPrintf("Closing RS-485 port...\r\n");
    return ClosePortRoute(nAddress);
}

// ---------------------------------------------------------------- Modbus read

BOOL CCommOrra::ModbusTransact(CDWordArray& values, int nModbusAddr)
{
    const int n = static_cast<int>(values.GetSize());
    if (n < 1 || n > 125) {
        // One reply carries at most 125 registers (250 data bytes).
        m_lastErrText.Format("Bad number of Modbus registers: %d", n);
        GetDebugObj().DiagPrintf("%s\r\n", m_lastErrText.GetString());
        return FALSE;
    }
    BYTE request[8] = {static_cast<BYTE>(nModbusAddr), 4, 0, 0, 0, static_cast<BYTE>(n), 0, 0};
    const WORD crc = CalcModbusCrc16(request, 6);
    request[6] = static_cast<BYTE>(crc);
    request[7] = static_cast<BYTE>(crc >> 8);
    ClearRxBuffer();
    WriteBuffer(request, 8, 0);

    // A normal reply is address, function, byte count, 2n data bytes and
    // the CRC; an exception reply is address, function | 0x80, code, CRC.
    constexpr int kExceptionLength = 5;
    std::vector<BYTE> reply;
    const DWORD start = GetTickCount();
    int wanted = 2 * n + 5;
    while (static_cast<int>(reply.size()) < wanted) {
        const DWORD elapsed = GetTickCount() - start;
        // A device that hung up fails the read as its silence would, but now.
        if (elapsed >= kModbusReplyMs || IsLinkLost()) {
            m_lastErrText = "Timeout recv modbus response.";
            GetDebugObj().DiagPrintf("%s\r\n", m_lastErrText.GetString());
            return FALSE;
        }
        BYTE byte = 0;
        const int result = ReadChar(byte, std::min<DWORD>(kModbusPollMs, kModbusReplyMs - elapsed));
        if (result < 0)
            continue;
        reply.push_back(byte);
        if (reply.size() == 2 && (reply[1] & 0x80))
            wanted = kExceptionLength;
        else if (reply.size() == 3 && !(reply[1] & 0x80))
            wanted = reply[2] + 5;
    }

    if (reply[0] != static_cast<BYTE>(nModbusAddr)) {
        m_lastErrText = "Reply from another Modbus address.";
        return FALSE;
    }
    if (!ModbusCheckCRC(reply.data(), static_cast<int>(reply.size()))) {
        m_lastErrText = "Bad CRC in modbus response.";
        GetDebugObj().DiagPrintf("%s\r\n", m_lastErrText.GetString());
        return FALSE;
    }
    if (reply[1] == 0x84) {
        m_lastErrText.Format("Modbus Exception: %d - %s", static_cast<int>(reply[2]), ModbusExceptionText(reply[2]));
        GetDebugObj().DiagPrintf("%s\r\n", m_lastErrText.GetString());
        return FALSE;
    }
    if (reply[1] != 4) {
        m_lastErrText.Format("Unknown returned function code: %d", static_cast<int>(reply[1]));
        GetDebugObj().DiagPrintf("%s\r\n", m_lastErrText.GetString());
        return FALSE;
    }
    const int count = (reply[2] & 0x7F) / 2;
    if (count != n) {
        m_lastErrText.Format("Mismatch num returned val.  Expect %d but got %d.", n, count);
        GetDebugObj().DiagPrintf("%s\r\n", m_lastErrText.GetString());
        return FALSE;
    }
    for (int i = 0; i < n; ++i) {
        const int value = (reply[static_cast<size_t>(3 + 2 * i)] << 8) | reply[static_cast<size_t>(4 + 2 * i)];
        values.SetAt(i, static_cast<DWORD>(value / 100));
    }
    return TRUE;
}
