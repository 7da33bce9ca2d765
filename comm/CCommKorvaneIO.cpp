// The logger's inputs and outputs: analog channels, supply voltages,
// counters, real-time acquisition, thermistor temperatures and digital
// lines.

#include "comm/CCommKorvane.h"
#include "comm/LoggedValueScaling.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

enum : BYTE {
    CMD_RDRAWRAIN = 32,
    CMD_CLRRAWRAIN = 33,
    CMD_RDNCLRRAWRAIN = 34,
    CMD_RDADCHANEL = 85,
    CMD_RDBATV = 97,
    CMD_RDTEMPC = 98,
    CMD_STARTRTACQ = 106,
    CMD_RDRTDATA = 107,
    CMD_DIO_OP = 116,
    CMD_PULSEDIO = 144,
    CMD_DIOPERSIST = 145,
    CMD_RDTEMPC_EXTCKT = 146,
    CMD_RDTEMPC_GENTHERMISTOR = 157,
};

constexpr std::array<int, 7> kSetChannels{1, 1, 1, 4, 4, 8, 8};
constexpr int kKorvaneIONewModelCode = 800;
constexpr int kNewModelAnalogTimeoutMs = 6600;
constexpr DWORD kTemperatureNID = 0x30000;

} // namespace

BOOL CCommKorvane::RdAnalogChannelRaw(DWORD& value, int nChannelCode, int nAddress)
{
    const BYTE args[2] = {2, static_cast<BYTE>(nChannelCode)};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDADCHANEL, args, 2, nAddress, GetTimingValue(5)))
        return FALSE;
    if (packet.GetRespArgLen() != 8)
        return RejectLength(packet);
    value = GetLE32(packet.GetRespArgs());
    return TRUE;
}

BOOL CCommKorvane::RdAnalogChannels(CDWordArray& values, int nSetCode, int nAddress, BOOL bMode)
{
    const int nSet = std::clamp(nSetCode, 0, 6);
    if (m_nModelCode == 0) {
        WORD id = 0, model = 0, firmware = 0, hardware = 0;
        int nAddr = nAddress;
        if (!IdentifyDevice(id, model, firmware, hardware, nAddr))
            return FALSE;
    }
    const BYTE args[2] = {static_cast<BYTE>(nSet), static_cast<BYTE>(bMode ? 128 : 1)};
    const int nTimeout = m_nModelCode >= kKorvaneIONewModelCode ? kNewModelAnalogTimeoutMs : GetTimingValue(5);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDADCHANEL, args, 2, nAddress, nTimeout))
        return FALSE;
    const int nCount = kSetChannels[static_cast<size_t>(nSet)];
    if (packet.GetRespArgLen() != 8 * nCount)
        return RejectLength(packet);
    values.SetSize(nCount);
    for (int i = 0; i < nCount; ++i)
        values[i] = GetLE32(packet.GetRespArgs() + 8 * i);
    return TRUE;
}

BOOL CCommKorvane::RdBatteryVoltage(double& fVolts, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDBATV, nullptr, 0, nAddress, GetTimingValue(5)))
        return FALSE;
    if (packet.GetRespArgLen() != 1)
        return RejectLength(packet);
    fVolts = packet.GetRespArg(0) / 10.0;
    return TRUE;
}

BOOL CCommKorvane::RdBatteryVoltages(double& fMain, double& fRtc, int nAddress)
{
    const BYTE arg = 3;
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDBATV, &arg, 1, nAddress, GetTimingValue(5)))
        return FALSE;
    if (packet.GetRespArgLen() != 2)
        return RejectLength(packet);
    fMain = packet.GetRespArg(0) / 10.0;
    fRtc = packet.GetRespArg(1) / 10.0;
    return TRUE;
}

BOOL CCommKorvane::RdPulseCounter(WORD& nCount, BYTE& perTip, BYTE& unit, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDRAWRAIN, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 8)
        return RejectLength(packet);
    nCount = static_cast<WORD>(packet.GetRespArg(0) | (packet.GetRespArg(1) << 8));
    perTip = packet.GetRespArg(2);
    unit = packet.GetRespArg(3);
    return TRUE;
}

BOOL CCommKorvane::DecodeRainCounter(const CPelkPacket& packet, double& fTotal, double& fPerTip, int& nUnit)
{
    if (packet.GetRespArgLen() != 8)
        return FALSE;
    const int nCount = packet.GetRespArg(0) | (packet.GetRespArg(1) << 8);
    fPerTip = packet.GetRespArg(2) / 1000.0;
    nUnit = packet.GetRespArg(3);
    fTotal = nCount == 0 ? 0.0 : nCount * fPerTip;
    return TRUE;
}

BOOL CCommKorvane::RdRainCounter(double& fTotal, double& fPerTip, int& nUnit, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDRAWRAIN, nullptr, 0, nAddress))
        return FALSE;
    return DecodeRainCounter(packet, fTotal, fPerTip, nUnit) ? TRUE : RejectLength(packet);
}

BOOL CCommKorvane::ResetRainCounter(double& fTotal, int& nUnit, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDNCLRRAWRAIN, nullptr, 0, nAddress))
        return FALSE;
    double fPerTip = 0;
    return DecodeRainCounter(packet, fTotal, fPerTip, nUnit) ? TRUE : RejectLength(packet);
}

BOOL CCommKorvane::ClearCounter(int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_CLRRAWRAIN, nullptr, 0, nAddress);
}

BOOL CCommKorvane::StartRTAcquire(BYTE& status, int& nWaitSec, int nAddress)
{
    const BYTE arg = 0;
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_STARTRTACQ, &arg, 1, nAddress, 20 * GetTimingValue(5)))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    if (nLength < 2)
        return RejectLength(packet);
    status = packet.GetRespArg(0);
    nWaitSec = nLength == 2 ? packet.GetRespArg(1) : (packet.GetRespArg(1) | (packet.GetRespArg(2) << 8));
    return TRUE;
}

BOOL CCommKorvane::RdRTData(DWORD& stamp, CDWordArray& values, int nAddress)
{
    const BYTE arg = 0;
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDRTDATA, &arg, 1, nAddress))
        return FALSE;
    const int nLength = packet.GetRespArgLen();
    if (nLength < 4 || packet.GetRespArg(0) == 0)
        return RejectLength(packet);
    const int n = packet.GetRespArg(3);
    if (nLength != 4 * n + 8)
        return RejectLength(packet);
    stamp = GetLE32(packet.GetRespArgs() + 4);
    values.SetSize(n);
    for (int i = 0; i < n; ++i)
        values[i] = GetLE32(packet.GetRespArgs() + 8 + 4 * i);
    return TRUE;
}

BOOL CCommKorvane::RdTempC(double& fDegC, int nChannel, int nAddress)
{
    const BYTE args[2] = {0, static_cast<BYTE>(nChannel)};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDTEMPC, args, 2, nAddress, GetTimingValue(7)))
        return FALSE;
    if (packet.GetRespArgLen() != 2) {
        GetDebugObj().DiagLine("RDTEMPC Returned bad arg len");
        return FALSE;
    }
    const short raw = static_cast<short>(packet.GetRespArg(0) | (packet.GetRespArg(1) << 8));
    fDegC = ScaleWord(kTemperatureNID, raw, -1);
    return TRUE;
}

BOOL CCommKorvane::RdTempCExtCkt(float& fDegC, int nChannel, double fResistor, double fSecond, int nAddress)
{
    const int nResistor = static_cast<int>(fResistor / 10.0);
    const int nSecond = static_cast<int>(fSecond + 0.5);
    const BYTE args[5] = {static_cast<BYTE>(nChannel), static_cast<BYTE>(nResistor & 0xFF),
                          static_cast<BYTE>((nResistor >> 8) & 0xFF), static_cast<BYTE>(nSecond & 0xFF),
                          static_cast<BYTE>((nSecond >> 8) & 0xFF)};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDTEMPC_EXTCKT, args, 5, nAddress, GetTimingValue(7)))
        return FALSE;
    if (packet.GetRespArgLen() != 4) {
        GetDebugObj().DiagLine("RDTEMPC_EXTCKT returned bad arg len");
        return FALSE;
    }
    std::memcpy(&fDegC, packet.GetRespArgs(), 4);
    return TRUE;
}

BOOL CCommKorvane::RdTempCGenThermistor(GenThermistorRequest& request)
{
    const int nResistor = static_cast<int>(request.fResistor / 10.0F);
    const int nSecond = static_cast<int>(request.fSecond + 0.5F);
    BYTE args[17] = {static_cast<BYTE>(request.nChannel), static_cast<BYTE>(nResistor & 0xFF),
                     static_cast<BYTE>((nResistor >> 8) & 0xFF), static_cast<BYTE>(nSecond & 0xFF),
                     static_cast<BYTE>((nSecond >> 8) & 0xFF)};
    std::memcpy(&args[5], request.coefficients, 12);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDTEMPC_GENTHERMISTOR, args, 17, request.nAddress, GetTimingValue(7)))
        return FALSE;
    if (packet.GetRespArgLen() != 4) {
        GetDebugObj().DiagLine("RDTEMPC_GENTHERMISTOR Returned bad arg len");
        return FALSE;
    }
    std::memcpy(&request.fDegC, packet.GetRespArgs(), 4);
    return TRUE;
}

// ---------------------------------------------------------------- digital lines

BOOL CCommKorvane::DioOp(BYTE command, BYTE subCode, BYTE mask, BYTE value, int nAddress)
{
    const BYTE args[3] = {subCode, mask, value};
    return RunCommand(m_packet, command, args, 3, nAddress);
}

BOOL CCommKorvane::SetDIODirection(BYTE mask, BYTE outputs, int nAddress)
{
    return DioOp(CMD_DIO_OP, 0, mask, outputs, nAddress);
}

BOOL CCommKorvane::SetDIOOutput(BYTE mask, BYTE levels, int nAddress)
{
    return DioOp(CMD_DIO_OP, 1, mask, levels, nAddress);
}

BOOL CCommKorvane::RdDIOPins(BYTE mask, BYTE& levels, int nAddress)
{
    if (!DioOp(CMD_DIO_OP, 2, mask, 0, nAddress))
        return FALSE;
    if (m_packet.GetRespArgLen() != 3)
        return RejectLength(m_packet);
    levels = static_cast<BYTE>(m_packet.GetRespArg(1) & m_packet.GetRespArg(2));
    return TRUE;
}

BOOL CCommKorvane::RdDIODirection(BYTE mask, BYTE& outputs, int nAddress)
{
    if (!DioOp(CMD_DIO_OP, 3, mask, 0, nAddress))
        return FALSE;
    if (m_packet.GetRespArgLen() != 3)
        return RejectLength(m_packet);
    outputs = static_cast<BYTE>(m_packet.GetRespArg(1) & m_packet.GetRespArg(2));
    return TRUE;
}

BOOL CCommKorvane::SetDIO(int nLine, BOOL bHigh, int nAddress)
{
    const BYTE mask = static_cast<BYTE>(1 << nLine);
    const char* pLevel = bHigh ? "HIGH" : "LOW";
    if (!SetDIODirection(mask, mask, nAddress)) {
        GetDebugObj().DiagPrintf("Fail setting DIO%d direction.\r\n", nLine);
        return FALSE;
    }
    if (!SetDIOOutput(mask, bHigh ? mask : 0, nAddress)) {
        GetDebugObj().DiagPrintf("Fail setting DIO%d %s.\r\n", nLine, pLevel);
        return FALSE;
    }
    GetDebugObj().DiagPrintf("Successfully set DIO%d %s.\r\n", nLine, pLevel);
    return TRUE;
}

BOOL CCommKorvane::PulseDIO(int nLine, int nWidthMs, int nAddress)
{
    const int nUnits = nWidthMs / 10;
    const BYTE args[5] = {0, static_cast<BYTE>(nLine), 1, static_cast<BYTE>(nUnits & 0xFF),
                          static_cast<BYTE>((nUnits >> 8) & 0xFF)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_PULSEDIO, args, 5, nAddress, GetTimingValue(2) + nWidthMs);
}

BOOL CCommKorvane::SetClearDIOPersist(int nLine, BOOL bEnable, BOOL bHigh, int nAddress, BOOL bDioFlag)
{
    if (nLine < 0 || nLine > 3)
        return FALSE;
    const BYTE bit = static_cast<BYTE>(1 << nLine);
    const BYTE args[4] = {static_cast<BYTE>(bDioFlag ? 0x80 : 0), bit, static_cast<BYTE>(bEnable ? bit : 0),
                          static_cast<BYTE>(bHigh ? bit : 0)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_DIOPERSIST, args, 4, nAddress);
}

BOOL CCommKorvane::SetSwAPowerupDefault(BOOL bOn, int nAddress)
{
    const BYTE args[4] = {1, 1, 1, static_cast<BYTE>(bOn ? 1 : 0)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_DIOPERSIST, args, 4, nAddress);
}

BOOL CCommKorvane::RdSwAPowerupDefault(BOOL& bOn, int nAddress)
{
    const BYTE arg = 1;
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_DIOPERSIST, &arg, 1, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 4 || packet.GetRespArg(0) != 1)
        return RejectLength(packet);
    bOn = (packet.GetRespArg(1) & 1) ? (packet.GetRespArg(3) & 1) : 0;
    return TRUE;
}
