// The logger's settings: defaults, operating and log modes, ports,
// intervals, battery thresholds, satellite schedule, maintenance switch,
// slave list and Modbus scale.

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

enum : BYTE {
    CMD_SETUPDEFAULT = 13,
    CMD_DEVMODE = 61,
    CMD_SETCOMMDEV = 70,
    CMD_SETCOMMPROTO = 72,
    CMD_BATTHRESHOLDS = 124,
    CMD_PORTCFG = 126,
    CMD_MAINTSWITCH = 139,
    CMD_SAMPLOGINTV = 140,
    CMD_LOGOPTIONS = 142,
    CMD_LOGMODEEX = 155,
    CMD_COMMMODULEID = 156,
    CMD_MODBUSSCALE = 159,
    CMD_SLAVELIST = 167,
    CMD_IRIDIUMTX = 176,
};

constexpr int kNewModelCode = 800;
constexpr int kNewModelIntervalTimeoutMs = 1997;
constexpr int kOldModelIntervalTimeoutMs = 1751;
constexpr int kMaxTriggerChars = 15;
constexpr std::array<int, 8> kModbusTypeRegisters{1, 2, 2, 2, 2, 1, 2, 2};

long LongAt(const BYTE* p)
{
    return static_cast<int32_t>(static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8)
                                | (static_cast<DWORD>(p[2]) << 16) | (static_cast<DWORD>(p[3]) << 24));
}

void KorvaneConfigPutLong(BYTE* out, long value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<BYTE>((static_cast<DWORD>(value) >> (8 * i)) & 0xFF);
}

} // namespace

BOOL CCommKorvane::FactoryReset(int nAddress, BOOL bAll)
{
    const BYTE arg = bAll ? 15 : 0;
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETUPDEFAULT, &arg, 1, nAddress);
}

BOOL CCommKorvane::RdDevMode(BYTE& mode, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_DEVMODE, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 1)
        return RejectLength(packet);
    mode = packet.GetRespArg(0);
    return TRUE;
}

BOOL CCommKorvane::SetDevMode(BYTE mode, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_DEVMODE, &mode, 1, nAddress);
}

BOOL CCommKorvane::SetCommProtocol(BYTE protocol, int nAddress)
{
    const BYTE args[2] = {0, protocol};
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETCOMMPROTO, args, 2, nAddress);
}

BOOL CCommKorvane::SetCommDev(BYTE module, int nAddress)
{
    const BYTE args[2] = {0, module};
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETCOMMDEV, args, 2, nAddress);
}

BOOL CCommKorvane::SetCommModuleId(BYTE module, int nAddress)
{
    const BYTE args[2] = {0, module};
    CPelkPacket packet;
    return RunCommand(packet, CMD_COMMMODULEID, args, 2, nAddress);
}

BOOL CCommKorvane::RdCommModuleId(BYTE& module, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_COMMMODULEID, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 2)
        return RejectLength(packet);
    module = packet.GetRespArg(1);
    return TRUE;
}

// ---------------------------------------------------------------- log modes

BOOL CCommKorvane::SetLogOptionBit(BOOL bOn, int nAddress, int nBit)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_LOGOPTIONS, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 1)
        return RejectLength(packet);
    BYTE options = packet.GetRespArg(0);
    if (bOn)
        options = static_cast<BYTE>(options | (1 << nBit));
    else
        options = static_cast<BYTE>(options & ~(1 << nBit));
    return RunCommand(packet, CMD_LOGOPTIONS, &options, 1, nAddress);
}

BOOL CCommKorvane::RdLogOptionBit(BOOL& bOn, int& nSecond, int nAddress, int nBit)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_LOGOPTIONS, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 1)
        return RejectLength(packet);
    bOn = (packet.GetRespArg(0) >> nBit) & 1;
    if (packet.GetRespArgLen() > 1)
        nSecond = packet.GetRespArg(1);
    return TRUE;
}

BOOL CCommKorvane::SetLogMemMode(int nMode, int nAddress)
{
    return SetLogOptionBit(nMode & 1, nAddress, 0);
}

BOOL CCommKorvane::RdLogMemMode(int& nMode, int& nRolledOver, int nAddress)
{
    BOOL bOn = FALSE;
    if (!RdLogOptionBit(bOn, nRolledOver, nAddress, 0))
        return FALSE;
    nMode = bOn ? 1 : 0;
    return TRUE;
}

BOOL CCommKorvane::WrLogModeEx(int nMode, LPCTSTR trigger, int nAddress)
{
    BYTE args[kMaxTriggerChars + 2] = {static_cast<BYTE>(nMode)};
    int n = 1;
    const int nLength = static_cast<int>(std::strlen(trigger));
    const char* p = trigger + (nLength > kMaxTriggerChars ? nLength - kMaxTriggerChars : 0);
    for (; *p != '\0'; ++p) {
        char c = *p;
        if (c == '\\') {
            ++p;
            if (*p == '\0')
                break;
            c = *p == 'r' ? '\r' : *p == 'n' ? '\n' : *p == 't' ? '\t' : *p;
        }
        args[n++] = static_cast<BYTE>(c);
    }
    args[n++] = 0;
    CPelkPacket packet;
    return RunCommand(packet, CMD_LOGMODEEX, args, n, nAddress);
}

BOOL CCommKorvane::RdLogModeEx(int& nMode, CString& trigger, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_LOGMODEEX, nullptr, 0, nAddress))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    if (nLength < 2 || packet.GetRespArg(nLength - 1) != 0)
        return RejectLength(packet);
    nMode = packet.GetRespArg(0);
    trigger.Empty();
    for (int i = 1; i < nLength; ++i) {
        const char c = static_cast<char>(packet.GetRespArg(i));
        if (c == '\r')
            trigger += "\\r";
        else if (c == '\n')
            trigger += "\\n";
        else if (c == '\t')
            trigger += "\\t";
        else if (c != '\0')
            trigger += c;
    }
    return TRUE;
}

namespace {

enum class LogModeForm { None, Extended, OptionBit };

LogModeForm PickLogModeForm(WORD model, WORD firmware, WORD hardware)
{
    if (hardware < 6 || model % 100 < 13)
        return LogModeForm::None;
    if (model % 100 > 13 || firmware >= 12)
        return LogModeForm::Extended;
    return firmware >= 2 ? LogModeForm::OptionBit : LogModeForm::None;
}

} // namespace

BOOL CCommKorvane::SetLogMode(int nMode, LPCTSTR trigger, int nAddress)
{
    WORD id = 0, model = 0, firmware = 0, hardware = 0;
    int nAddr = nAddress;
    if (!RdDeviceID(id, model, firmware, hardware, nAddr)) {
        GetDebugObj().DiagLine("Fail to read device ID.");
        return FALSE;
    }
    switch (PickLogModeForm(model, firmware, hardware)) {
    case LogModeForm::Extended:
        return WrLogModeEx(nMode, trigger, nAddress);
    case LogModeForm::OptionBit:
        return SetLogOptionBit(nMode != 0, nAddress, 2);
    case LogModeForm::None:
        break;
    }
    return TRUE;
}

BOOL CCommKorvane::RdLogMode(int& nMode, CString& trigger, int nAddress)
{
    nMode = 0;
    trigger.Empty();
    WORD id = 0, model = 0, firmware = 0, hardware = 0;
    int nAddr = nAddress;
    if (!RdDeviceID(id, model, firmware, hardware, nAddr)) {
        GetDebugObj().DiagLine("Fail to read device ID.");
        return FALSE;
    }
    switch (PickLogModeForm(model, firmware, hardware)) {
    case LogModeForm::Extended:
        return RdLogModeEx(nMode, trigger, nAddress);
    case LogModeForm::OptionBit: {
        BOOL bOn = FALSE;
        int nSecond = 0;
        if (!RdLogOptionBit(bOn, nSecond, nAddress, 2))
            return FALSE;
        nMode = bOn ? 1 : 0;
        return TRUE;
    }
    case LogModeForm::None:
        break;
    }
    return TRUE;
}

// ---------------------------------------------------------------- ports

namespace {

BOOL PortReply(const CPelkPacket& packet)
{
    return packet.GetRespArgLen() == 4 ? TRUE : FALSE;
}

} // namespace

BOOL CCommKorvane::RdPortCfg(BYTE& baud, BYTE& frame, int nPort, int nAddress)
{
    const BYTE args[4] = {static_cast<BYTE>(nPort), 0, 0, 0};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_PORTCFG, args, 4, nAddress))
        return FALSE;
    if (!PortReply(packet))
        return RejectLength(packet);
    baud = packet.GetRespArg(2);
    frame = packet.GetRespArg(3);
    return TRUE;
}

BOOL CCommKorvane::SetPortCfg(int nPort, BYTE baud, BYTE frame, int nAddress)
{
    const BYTE args[4] = {static_cast<BYTE>(nPort), 3, baud, frame};
    CPelkPacket packet;
    return RunCommand(packet, CMD_PORTCFG, args, 4, nAddress) && (PortReply(packet) || RejectLength(packet));
}

BOOL CCommKorvane::RdPortSetting(int& nBaudCode, int& nFrameCode, int nPort, int nAddress)
{
    BYTE baud = 0;
    BYTE frame = 0;
    if (!RdPortCfg(baud, frame, nPort, nAddress))
        return FALSE;
    nBaudCode = baud;
    nFrameCode = frame;
    return TRUE;
}

BOOL CCommKorvane::WrPortSetting(int nPort, int nBaudCode, int nFrameCode, int nAddress, BOOL bFlag)
{
    if (!bFlag)
        return SetPortCfg(nPort, static_cast<BYTE>(nBaudCode), static_cast<BYTE>(nFrameCode), nAddress);
    const BYTE args[4] = {static_cast<BYTE>(nPort), 131, static_cast<BYTE>(nBaudCode), static_cast<BYTE>(nFrameCode)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_PORTCFG, args, 4, nAddress) && (PortReply(packet) || RejectLength(packet));
}

BOOL CCommKorvane::SetDevBaud(int nPort, BYTE baud, int nAddress)
{
    const BYTE args[4] = {static_cast<BYTE>(nPort), 129, baud, 0};
    CPelkPacket packet;
    return RunCommand(packet, CMD_PORTCFG, args, 4, nAddress) && (PortReply(packet) || RejectLength(packet));
}

BOOL CCommKorvane::SetDevFrame(int nPort, BYTE frame, int nAddress)
{
    const BYTE args[4] = {static_cast<BYTE>(nPort), 130, 0, frame};
    CPelkPacket packet;
    return RunCommand(packet, CMD_PORTCFG, args, 4, nAddress) && (PortReply(packet) || RejectLength(packet));
}

// ---------------------------------------------------------------- intervals and thresholds

BOOL CCommKorvane::RdSampLogIntv(long& nSampleSec, long& nLogSec, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_SAMPLOGINTV, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 8)
        return RejectLength(packet);
    nSampleSec = LongAt(packet.GetRespArgs());
    nLogSec = LongAt(packet.GetRespArgs() + 4);
    return TRUE;
}

BOOL CCommKorvane::SetSampLogIntv(SampLogIntv& record)
{
    BYTE args[8];
    KorvaneConfigPutLong(&args[0], record.nSampleSec);
    KorvaneConfigPutLong(&args[4], record.nLogSec);
    const int nTimeout = m_nModelCode >= kNewModelCode ? kNewModelIntervalTimeoutMs : kOldModelIntervalTimeoutMs;
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_SAMPLOGINTV, args, 8, record.nAddress, nTimeout))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    if (nLength < 8)
        return RejectLength(packet);
    record.nSampleSec = LongAt(packet.GetRespArgs());
    record.nLogSec = LongAt(packet.GetRespArgs() + 4);
    record.nAlarmSampleSec = nLength >= 16 ? LongAt(packet.GetRespArgs() + 8) : -1;
    record.nAlarmLogSec = nLength >= 16 ? LongAt(packet.GetRespArgs() + 12) : -1;
    GetDebugObj().DiagPrintf("Sucessfully update log/samp intv: sampintvsec=%ld; logintvsec=%ld; alarm_sampintvsec=%ld; "
                       "alarm_logintvsec=%ld\r\n",
                       record.nSampleSec, record.nLogSec, record.nAlarmSampleSec, record.nAlarmLogSec);
    return TRUE;
}

BOOL CCommKorvane::ClearSampLogIntv(int nAddress)
{
    const BYTE args[16] = {};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_SAMPLOGINTV, args, 16, nAddress,
                    m_nModelCode >= kNewModelCode ? kNewModelIntervalTimeoutMs : 0))
        return FALSE;
    return packet.GetRespArgLen() >= 16 ? TRUE : RejectLength(packet);
}

BOOL CCommKorvane::RdBatteryThresholds(double& fLow, double& fHigh, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_BATTHRESHOLDS, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 2)
        return RejectLength(packet);
    fLow = packet.GetRespArg(0) / 10.0;
    fHigh = packet.GetRespArg(1) / 10.0;
    return TRUE;
}

BOOL CCommKorvane::WrBatteryThresholds(double fLow, double fHigh, int nAddress)
{
    const BYTE args[2] = {static_cast<BYTE>(static_cast<int>(fLow * 10.0)),
                          static_cast<BYTE>(static_cast<int>(fHigh * 10.0))};
    CPelkPacket packet;
    return RunCommand(packet, CMD_BATTHRESHOLDS, args, 2, nAddress);
}

BOOL CCommKorvane::RdIridiumTxInterval(int& nMinutes, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_IRIDIUMTX, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 4)
        return RejectLength(packet);
    nMinutes = packet.GetRespArg(2) | (packet.GetRespArg(3) << 8);
    return TRUE;
}

BOOL CCommKorvane::SetIridiumTxInterval(int nMinutes, int nAddress)
{
    const BYTE args[3] = {2, static_cast<BYTE>(nMinutes & 0xFF), static_cast<BYTE>((nMinutes >> 8) & 0xFF)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_IRIDIUMTX, args, 3, nAddress);
}

BOOL CCommKorvane::RdIridiumTxOffset(int& nMinutes, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_IRIDIUMTX, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 6)
        return RejectLength(packet);
    nMinutes = packet.GetRespArg(4) | (packet.GetRespArg(5) << 8);
    return TRUE;
}

BOOL CCommKorvane::SetIridiumTxOffset(int nMinutes, int nAddress)
{
    const BYTE args[3] = {3, static_cast<BYTE>(nMinutes & 0xFF), static_cast<BYTE>((nMinutes >> 8) & 0xFF)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_IRIDIUMTX, args, 3, nAddress);
}

BOOL CCommKorvane::RdMaintSwitch(BYTE& enabled, BYTE& function, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_MAINTSWITCH, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 2)
        return RejectLength(packet);
    enabled = packet.GetRespArg(0);
    function = packet.GetRespArg(1);
    return TRUE;
}

BOOL CCommKorvane::SetMaintSwitch(BYTE enabled, BYTE function, int nAddress)
{
    const BYTE args[2] = {enabled, function};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_MAINTSWITCH, args, 2, nAddress))
        return FALSE;
    return packet.GetRespArgLen() == 2 ? TRUE : RejectLength(packet);
}

// ---------------------------------------------------------------- slaves and Modbus scale

BOOL CCommKorvane::WrSlaveList(const CWordArray& entries, int nAddress)
{
    const int n = entries.GetSize();
    if (2 * n + 2 > CPelkPacket::MaxArgs)
        return FALSE;
    BYTE args[CPelkPacket::MaxArgs] = {static_cast<BYTE>(n), 0};
    for (int i = 0; i < n; ++i) {
        args[2 + 2 * i] = static_cast<BYTE>(entries[i] & 0xFF);
        args[3 + 2 * i] = static_cast<BYTE>((entries[i] >> 8) & 0xFF);
    }
    CPelkPacket packet;
    return RunCommand(packet, CMD_SLAVELIST, args, 2 * n + 2, nAddress);
}

BOOL CCommKorvane::RdSlaveList(CWordArray& entries, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_SLAVELIST, nullptr, 0, nAddress))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    const int n = packet.GetRespArg(0);
    if (nLength < 2 || nLength % 2 != 0 || nLength != 2 * n + 2) {
        GetDebugObj().DiagLine("Illegal number of argument.");
        return FALSE;
    }
    entries.SetSize(n);
    for (int i = 1; i <= n; ++i)
        entries[i - 1] = static_cast<WORD>(packet.GetRespArg(2 * i) | (packet.GetRespArg(2 * i + 1) << 8));
    return TRUE;
}

BOOL CCommKorvane::SetModbusScale(const BYTE* pRecord14, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_MODBUSSCALE, pRecord14, 14, nAddress);
}

BOOL CCommKorvane::SetModbusScale(BOOL bEnable, float fLow, float fHigh, WORD wLowReg, WORD wHighReg,
                                  int nAddress)
{
    // 0, the enable byte (255 turns the scale off), the two floats and the
    // two register values, each least significant byte first.
    constexpr BYTE kScaleOn = 1;
    constexpr BYTE kScaleOff = 255;
    std::array<BYTE, 14> record{};
    record[1] = bEnable ? kScaleOn : kScaleOff;
    auto putLE = [&record](size_t nAt, uint32_t value, int nBytes) {
        for (int i = 0; i < nBytes; ++i)
            record[nAt + static_cast<size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    };
    putLE(2, std::bit_cast<uint32_t>(fLow), 4);
    putLE(6, std::bit_cast<uint32_t>(fHigh), 4);
    putLE(10, wLowReg, 2);
    putLE(12, wHighReg, 2);
    return SetModbusScale(record.data(), nAddress);
}

int CCommKorvane::ModbusTypeRegCount(int nType)
{
    if (nType < 0 || nType >= static_cast<int>(kModbusTypeRegisters.size()))
        return 255;
    return kModbusTypeRegisters[static_cast<size_t>(nType)];
}
