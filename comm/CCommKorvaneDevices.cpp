// Radio settings typed by the logger to its radio module, and the winch,
// profiling, power link and pressure-sensor commands.

#include "comm/CCommKorvane.h"
#include "core/CDebugObj.h"

#include <cstring>
#include <string>

namespace {

enum : BYTE {
    CMD_SETRADIO = 77,
    CMD_POWEROPTION = 163,
    CMD_HOISTREL = 183,
    CMD_PROFILER = 184,
    CMD_PT500 = 192,
};

constexpr char ESC = 0x1B;
constexpr char CR = 0x0D;
// 500 ms between the characters the logger types to the radio.
constexpr BYTE kRadioCharSpacing = 10;
constexpr int kRadioTimeoutFactor = 20;
constexpr int kWinchExtraMs = 10500;
constexpr int kPressureExtraMs = 5500;
constexpr int kProfilerBlock = 24;

void ReportNak(const CCommKorvane& link, const CPelkPacket& packet)
{
    if (packet.IsNak() && packet.GetRespArgLen() >= 2)
        GetDebugObj().DiagPrintf("ERROR: %s\r\n", static_cast<LPCTSTR>(link.GetNakErrorText(packet)));
}

} // namespace

// ---------------------------------------------------------------- radio

BOOL CCommKorvane::SetRadioMode(BOOL bRepeater, int nAddress)
{
    const std::string chars = bRepeater ? std::string("07") + ESC + "5a1" + CR + ESC + ESC
                                        : std::string("03") + ESC + "5a0" + CR + ESC + ESC;
    const std::string args = std::string(1, static_cast<char>(kRadioCharSpacing)) + chars;
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETRADIO, reinterpret_cast<const BYTE*>(args.data()), static_cast<int>(args.size()),
                      nAddress, kRadioTimeoutFactor * GetTimingValue(2));
}

BOOL CCommKorvane::SetRadioFreqKey(int nKey, int nAddress)
{
    if (nKey < 0 || nKey > 14) {
        GetDebugObj().DiagPrintf("Bad radio frequency key '%d'.\r\n", nKey);
        return FALSE;
    }
    const char digit = nKey < 10 ? static_cast<char>('0' + nKey) : static_cast<char>('a' + nKey - 10);
    const std::string args = std::string(1, static_cast<char>(kRadioCharSpacing)) + "30" + digit + ESC + ESC + ESC;
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETRADIO, reinterpret_cast<const BYTE*>(args.data()), static_cast<int>(args.size()),
                      nAddress, kRadioTimeoutFactor * GetTimingValue(2));
}

BOOL CCommKorvane::SetRadioHopTable(int nVersion, int nAddress)
{
    if (nVersion < 0 || nVersion > 7) {
        GetDebugObj().DiagPrintf("Bad radio hop table '%d'.\r\n", nVersion);
        return FALSE;
    }
    const std::string args = std::string(1, static_cast<char>(kRadioCharSpacing)) + "30f0"
                             + static_cast<char>('0' + nVersion) + ESC + ESC + ESC;
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETRADIO, reinterpret_cast<const BYTE*>(args.data()), static_cast<int>(args.size()),
                      nAddress, kRadioTimeoutFactor * GetTimingValue(2));
}

BOOL CCommKorvane::SetRadioFreqZones(DWORD zoneMask, int nAddress)
{
    if ((zoneMask & 0xFFFF) == 0) {
        GetDebugObj().DiagLine("Zero frequency zone.");
        return FALSE;
    }
    std::string args = std::string(1, static_cast<char>(kRadioCharSpacing)) + "30f3";
    for (int i = 0; i < 16; ++i)
        args += (zoneMask >> i) & 1 ? '1' : '0';
    args += std::string(3, ESC);
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETRADIO, reinterpret_cast<const BYTE*>(args.data()), static_cast<int>(args.size()),
                      nAddress, kRadioTimeoutFactor * GetTimingValue(2));
}

// ---------------------------------------------------------------- winch

BOOL CCommKorvane::HoistrelCmd(BYTE subCode, BYTE motor, int nAddress)
{
    const BYTE args[2] = {subCode, motor};
    CPelkPacket packet;
    if (RunCommand(packet, CMD_HOISTREL, args, 2, nAddress, GetTimingValue(2) + kWinchExtraMs))
        return TRUE;
    ReportNak(*this, packet);
    return FALSE;
}

BOOL CCommKorvane::HoistrelCmdValue(BYTE subCode, DWORD value, BYTE motor, int nAddress)
{
    BYTE args[6] = {subCode, motor};
    std::memcpy(&args[2], &value, 4);
    CPelkPacket packet;
    if (RunCommand(packet, CMD_HOISTREL, args, 6, nAddress, GetTimingValue(2) + kWinchExtraMs))
        return TRUE;
    ReportNak(*this, packet);
    return FALSE;
}

BOOL CCommKorvane::HoistrelGotoDepth(float fMetres, BYTE motor, int nAddress)
{
    DWORD bits = 0;
    std::memcpy(&bits, &fMetres, 4);
    return HoistrelCmdValue(4, bits, motor, nAddress);
}

BOOL CCommKorvane::RdHoistrelValue(DWORD& value, BYTE subCode, BYTE motor, int nAddress)
{
    const BYTE args[2] = {subCode, motor};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_HOISTREL, args, 2, nAddress, GetTimingValue(2) + kWinchExtraMs)) {
        ReportNak(*this, packet);
        return FALSE;
    }
    if (packet.GetRespArgLen() < 4) {
        GetDebugObj().DiagPrintf("Recv ACK with %d bytes.  Expect 4 or more bytes.\r\n", packet.GetRespArgLen());
        return FALSE;
    }
    std::memcpy(&value, packet.GetRespArgs(), 4);
    return TRUE;
}

namespace {

BOOL CheckProfilerReply(const CPelkPacket& packet, int nExpect)
{
    if (packet.GetRespArgLen() >= nExpect)
        return TRUE;
    GetDebugObj().DiagPrintf("Recv ACK with %d bytes.  Expect %d or more bytes.\r\n", packet.GetRespArgLen(), nExpect);
    return FALSE;
}

} // namespace

BOOL CCommKorvane::RdProfilerCfg(BYTE* pBlock24, int nAddress)
{
    const BYTE args[3] = {0, 0, 0};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_PROFILER, args, 3, nAddress, GetTimingValue(2) + kWinchExtraMs)) {
        ReportNak(*this, packet);
        return FALSE;
    }
    if (!CheckProfilerReply(packet, kProfilerBlock))
        return FALSE;
    std::memcpy(pBlock24, packet.GetRespArgs(), kProfilerBlock);
    return TRUE;
}

BOOL CCommKorvane::RdProfilerState(short& state, int nAddress)
{
    const BYTE args[3] = {0, 1, 0};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_PROFILER, args, 3, nAddress, GetTimingValue(2) + kWinchExtraMs)) {
        ReportNak(*this, packet);
        return FALSE;
    }
    if (!CheckProfilerReply(packet, 2))
        return FALSE;
    state = static_cast<short>(packet.GetRespArg(0) | (packet.GetRespArg(1) << 8));
    return TRUE;
}

BOOL CCommKorvane::WrProfilerCfg(BYTE* pBlock24, int nAddress)
{
    BYTE args[3 + kProfilerBlock] = {1, 255, 255};
    std::memcpy(&args[3], pBlock24, kProfilerBlock);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_PROFILER, args, 3 + kProfilerBlock, nAddress, GetTimingValue(2) + kWinchExtraMs)) {
        ReportNak(*this, packet);
        return FALSE;
    }
    if (!CheckProfilerReply(packet, kProfilerBlock))
        return FALSE;
    std::memcpy(pBlock24, packet.GetRespArgs(), kProfilerBlock);
    return TRUE;
}

BOOL CCommKorvane::CancelProfiling(int nAddress)
{
    const BYTE args[3] = {2, 0, 0};
    CPelkPacket packet;
    if (RunCommand(packet, CMD_PROFILER, args, 3, nAddress, GetTimingValue(2) + kWinchExtraMs))
        return TRUE;
    ReportNak(*this, packet);
    return FALSE;
}

int CCommKorvane::StartProfiling(int nAddress)
{
    const BYTE args[3] = {3, 1, 0};
    CPelkPacket packet;
    if (RunCommand(packet, CMD_PROFILER, args, 3, nAddress, GetTimingValue(2) + kWinchExtraMs))
        return 0;
    if (packet.IsNak() && packet.GetRespArgLen() >= 2) {
        GetDebugObj().DiagLine(GetNakErrorText(packet));
        return packet.GetRespArg(0) | (packet.GetRespArg(1) << 8);
    }
    return -1;
}

// ---------------------------------------------------------------- power link

BOOL CCommKorvane::RdPowerOption(BYTE& value, BYTE option, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_POWEROPTION, &option, 1, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 2)
        return RejectLength(packet);
    value = packet.GetRespArg(1);
    return TRUE;
}

BOOL CCommKorvane::SetPowerOption(BYTE option, BYTE value, int nAddress)
{
    const BYTE args[2] = {option, value};
    CPelkPacket packet;
    return RunCommand(packet, CMD_POWEROPTION, args, 2, nAddress);
}

BOOL CCommKorvane::RdLinkSW12V(BOOL& bLinked, int nAddress)
{
    BYTE value = 0;
    if (!RdPowerOption(value, 1, nAddress))
        return FALSE;
    // The logger stores the link inverted.
    bLinked = value == 0 ? TRUE : FALSE;
    return TRUE;
}

BOOL CCommKorvane::SetLinkSW12V(BOOL bLinked, int nAddress)
{
    return SetPowerOption(1, bLinked ? 0 : 1, nAddress);
}

// ---------------------------------------------------------------- DO-500 pressure sensor

// One 4-byte value of the transducer: 0 pressure, 1 temperature, 2 zero
// offset.
BOOL CCommKorvane::RdPT500Value(BYTE* pValue4, BYTE item, int nSensor, int nAddress)
{
    const BYTE args[2] = {static_cast<BYTE>(nSensor), item};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_PT500, args, 2, nAddress, GetTimingValue(2) + kPressureExtraMs))
        return FALSE;
    if (packet.GetRespArgLen() < 4)
        return RejectLength(packet);
    std::memcpy(pValue4, packet.GetRespArgs(), 4);
    return TRUE;
}

BOOL CCommKorvane::RdPT500Pressure(BYTE* pValue4, int nSensor, int nAddress)
{
    return RdPT500Value(pValue4, 0, nSensor, nAddress);
}

BOOL CCommKorvane::RdPT500Temp(BYTE* pValue4, int nSensor, int nAddress)
{
    return RdPT500Value(pValue4, 1, nSensor, nAddress);
}

BOOL CCommKorvane::RdPT500Zero(BYTE* pValue4, int nSensor, int nAddress)
{
    return RdPT500Value(pValue4, 2, nSensor, nAddress);
}

BOOL CCommKorvane::ZeroPT500Pressure(int nSensor, int nAddress)
{
    const BYTE args[3] = {static_cast<BYTE>(nSensor), 2, 1};
    CPelkPacket packet;
    return RunCommand(packet, CMD_PT500, args, 3, nAddress, GetTimingValue(2) + kPressureExtraMs);
}

BOOL CCommKorvane::SetPT500Addr(int nNewAddress, int nSensor, int nAddress)
{
    const BYTE args[3] = {static_cast<BYTE>(nSensor), 5, static_cast<BYTE>(nNewAddress)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_PT500, args, 3, nAddress, GetTimingValue(2) + kPressureExtraMs);
}
