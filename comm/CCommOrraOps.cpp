// The smart-sensor and logger commands of the maker's Orra sensors and Pelk
// loggers: readings, calibrations, intervals and the settings the logger
// holds for attached instruments.

#include "comm/CCommOrra.h"
#include "comm/LoggedValueScaling.h"
#include "comm/OrraSettings.h"
#include "core/ByteOrder.h"
#include "core/CDebugObj.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

enum : BYTE {
    CMD_RDSENADC = 17,
    CMD_CALDOSAT = 18,
    CMD_CALDOCONC = 19,
    CMD_SETTEMPCO = 21,
    ORRA_OPS_CMD_RDRAWRAIN = 32,
    ORRA_OPS_CMD_RDNCLRRAWRAIN = 34,
    CMD_CALRAIN = 35,
    CMD_WRRAINLOGINTV = 36,
    CMD_RDRAINLOGINTV = 37,
    CMD_RDRAINCAL = 39,
    CMD_ERASELOGMEM = 40,
    CMD_WRSAMPINTV = 43,
    CMD_RDSAMPINTV = 44,
    CMD_GRABISCOSAMPLE = 46,
    CMD_YSISONDEPROF = 57,
    CMD_ISCOSAMPLERPROF = 58,
    ORRA_OPS_CMD_LOGICCOND = 59,
    CMD_NEXTSAMPBOT = 60,
    ORRA_OPS_CMD_RDADCHANEL = 85,
    ORRA_OPS_CMD_RDTEMPC = 98,
    CMD_RDDOREC = 99,
    CMD_ELEVATION = 110,
    CMD_RDEEPG = 128,
    ORRA_OPS_CMD_RDTEMPC_EXTCKT = 146,
    CMD_INTERVALOFFSET = 172,
    CMD_SCHEDULEOFFSET = 175,
    CMD_GOESFORMAT = 186,
    CMD_GOESINTERVAL = 193,
    CMD_DBRDRAINVAR = 240,
};

constexpr DWORD kOrraOpsTemperatureNID = 0x30000;
constexpr DWORD kDoNID1 = 0x90000;
constexpr DWORD kDoNID2 = 0xA0000;

// Reply time-outs the sensors need beyond the timing default, in ms.
constexpr int kDoReadTimeoutMs = 1750;
constexpr int kTempReadTimeoutMs = 3750;
constexpr int kExtCktTimeoutMs = 5750;
constexpr int kDoCalTimeoutMs = 2750;
constexpr int kIntervalWriteTimeoutMs = 1751;
constexpr int kGrabSampleTimeoutMs = 9750;
constexpr int kEepromBlockTimeoutMs = 1250;

constexpr int kRainReplyLength = 8;
constexpr double kMmPerInch = 25.4;
constexpr int kMaxRainPerTip = 255;
constexpr int kOffsetSecondsLimit = 254;
constexpr int kOffsetMinutesLimit = 15239;

DWORD FloatBits(double value)
{
    const float f = static_cast<float>(value);
    DWORD bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

short SignedWord(const CPelkPacket& packet, int nIndex)
{
    return static_cast<short>(packet.GetRespArg(nIndex) | (packet.GetRespArg(nIndex + 1) << 8));
}

WORD UnsignedWord(const CPelkPacket& packet, int nIndex)
{
    return static_cast<WORD>(packet.GetRespArg(nIndex) | (packet.GetRespArg(nIndex + 1) << 8));
}

} // namespace

// ---------------------------------------------------------------- clock

BOOL CCommOrra::RdRTC(CTime& time, int nAddress, int* pnError)
{
    const BOOL bRead = CCommKorvane::RdRTC(time, nAddress, nullptr);
    if (pnError != nullptr)
        *pnError = bRead ? 0 : PELK_ERR_BAD_LENGTH;
    return bRead;
}

BOOL CCommOrra::WrRTC(const CTime& time, int nAddress)
{
    return CCommKorvane::WrRTC(time, nAddress);
}

// ---------------------------------------------------------------- readings

BOOL CCommOrra::RdDOReadings(CDWordArray& values, int nAddress, int nMode, BOOL bAddZero)
{
    const BYTE args[2] = {0, static_cast<BYTE>(nMode & 3)};
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDDOREC, args, 2, nAddress, kDoReadTimeoutMs))
        return FALSE;
    if (packet.GetRespArgLen() != 6)
        return RejectLength(packet);
    values.RemoveAll();
    values.Add(FloatBits(ScaleWord(kOrraOpsTemperatureNID, SignedWord(packet, 0), -1)));
    values.Add(FloatBits(ScaleWord(kDoNID1, SignedWord(packet, 2), -1)));
    values.Add(FloatBits(ScaleWord(kDoNID2, SignedWord(packet, 4), -1)));
    if (bAddZero)
        values.Add(FloatBits(0.0));
    return TRUE;
}

BOOL CCommOrra::RdDODiagValues(CDWordArray& values, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDSENADC, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 16)
        return RejectLength(packet);
    const double second = UnsignedWord(packet, 2);
    values.RemoveAll();
    values.Add(FloatBits(UnsignedWord(packet, 0)));
    values.Add(FloatBits(second));
    values.Add(FloatBits(second));
    return TRUE;
}

BOOL CCommOrra::RdTempC(CDWordArray& values, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, ORRA_OPS_CMD_RDTEMPC, nullptr, 0, nAddress, kTempReadTimeoutMs))
        return FALSE;
    if (packet.GetRespArgLen() != 2) {
        GetDebugObj().DiagLine("RDTEMPC Returned bad arg len");
        return FALSE;
    }
    values.RemoveAll();
    values.Add(FloatBits(ScaleWord(kOrraOpsTemperatureNID, SignedWord(packet, 0), -1)));
    return TRUE;
}

BOOL CCommOrra::RdTempCChannel(CDWordArray& values, int nAddress, int nChannel)
{
    const BYTE args[2] = {0, static_cast<BYTE>(nChannel)};
    CPelkPacket packet;
    if (!RunCommand(packet, ORRA_OPS_CMD_RDTEMPC, args, 2, nAddress, kTempReadTimeoutMs))
        return FALSE;
    if (packet.GetRespArgLen() != 2) {
        GetDebugObj().DiagLine("RDTEMPC Returned bad arg len");
        return FALSE;
    }
    values.RemoveAll();
    values.Add(FloatBits(ScaleWord(kOrraOpsTemperatureNID, SignedWord(packet, 0), -1)));
    return TRUE;
}

BOOL CCommOrra::RdTempCExtCkt(DWORD& value, int nAddress, int nChannel, int nCircuit1, int nCircuit2)
{
    BYTE args[5] = {static_cast<BYTE>(nChannel)};
    PutLE16(&args[1], nCircuit1);
    PutLE16(&args[3], nCircuit2);
    CPelkPacket packet;
    if (!RunCommand(packet, ORRA_OPS_CMD_RDTEMPC_EXTCKT, args, 5, nAddress, kExtCktTimeoutMs))
        return FALSE;
    if (packet.GetRespArgLen() != 4) {
        GetDebugObj().DiagLine("RDTEMPC_ExtCkt Returned bad arg len");
        return FALSE;
    }
    value = static_cast<DWORD>(UnsignedWord(packet, 0)) | (static_cast<DWORD>(UnsignedWord(packet, 2)) << 16);
    return TRUE;
}

BOOL CCommOrra::RdAnalogValue(double& value, int nCountCode, BYTE flags, int nAddress)
{
    const BYTE args[2] = {static_cast<BYTE>(std::clamp(nCountCode, 0, 6)), flags};
    CPelkPacket packet;
    if (!RunCommand(packet, ORRA_OPS_CMD_RDADCHANEL, args, 2, nAddress, GetTimingValue(5)))
        return FALSE;
    CDWordArray values;
    if (!ParseDWordReply(values, args[0], packet) || values.GetSize() < 1)
        return RejectLength(packet);
    value = static_cast<double>(values[0]);
    return TRUE;
}

// ---------------------------------------------------------------- rain

BOOL CCommOrra::RdRainTotal(CDWordArray& values, int nAddress, BOOL bReset)
{
    CPelkPacket packet;
    if (!RunCommand(packet, bReset ? ORRA_OPS_CMD_RDNCLRRAWRAIN : ORRA_OPS_CMD_RDRAWRAIN, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != kRainReplyLength)
        return RejectLength(packet);
    const double fPerTip = packet.GetRespArg(2) / 1000.0;
    double fTotal = UnsignedWord(packet, 0) * fPerTip;
    if (packet.GetRespArg(3) == 0)
        fTotal /= kMmPerInch;
    values.RemoveAll();
    values.Add(FloatBits(fTotal));
    return TRUE;
}

BOOL CCommOrra::WrRainPerTip(double fVolume, int nUnit, int nAddress)
{
    double fScaled = fVolume * 1000.0 + 0.5;
    if (fScaled > kMaxRainPerTip) {
        GetDebugObj().DiagPrintf("Adjust rain per tip to 0.255 (%s).\r\n", nUnit == 0 ? "mm" : "in");
        fScaled = kMaxRainPerTip;
    }
    const BYTE args[2] = {static_cast<BYTE>(static_cast<int>(std::max(0.0, fScaled))), static_cast<BYTE>(nUnit)};
    CPelkPacket packet;
    return RunCommand(packet, CMD_CALRAIN, args, 2, nAddress);
}

BOOL CCommOrra::RdRainPerTip(double& fVolume, int& nUnit, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDRAINCAL, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 2)
        return RejectLength(packet);
    fVolume = packet.GetRespArg(0) / 1000.0;
    nUnit = packet.GetRespArg(1);
    return TRUE;
}

BOOL CCommOrra::EraseLogMemory(int nAddress)
{
    CPelkPacket packet;
    const int nTimeout = GetTimingValue(7) * GetOrraSettings().GetErasePelkFlashTiming();
    return RunCommand(packet, CMD_ERASELOGMEM, nullptr, 0, nAddress, nTimeout);
}

// ---------------------------------------------------------------- DO calibration

namespace {

int CalArgs(BYTE* args, int nValue, int nProbe, BOOL bExtended)
{
    PutLE16(args, nValue);
    args[2] = static_cast<BYTE>(nProbe & 3);
    args[3] = 0;
    return bExtended ? 4 : 3;
}

} // namespace

BOOL CCommOrra::CalDOBaro(double fPressure, int nAddress, int nProbe)
{
    BYTE args[4];
    const int n = CalArgs(args, static_cast<int>(fPressure), nProbe, FALSE);
    CPelkPacket packet;
    return RunCommand(packet, CMD_CALDOSAT, args, n, nAddress, kDoCalTimeoutMs);
}

BOOL CCommOrra::CalDOBaroEx(double fPressure, int nAddress, int nProbe)
{
    BYTE args[4];
    const int n = CalArgs(args, static_cast<int>(fPressure), nProbe, TRUE);
    CPelkPacket packet;
    return RunCommand(packet, CMD_CALDOSAT, args, n, nAddress, kDoCalTimeoutMs);
}

BOOL CCommOrra::CalDOmgL(double fConcentration, int nAddress, int nProbe)
{
    BYTE args[4];
    const int n = CalArgs(args, static_cast<int>(fConcentration * 100.0), nProbe, FALSE);
    CPelkPacket packet;
    return RunCommand(packet, CMD_CALDOCONC, args, n, nAddress, kDoCalTimeoutMs);
}

BOOL CCommOrra::CalDOmgLEx(double fConcentration, int nAddress, int nProbe)
{
    BYTE args[4];
    const int n = CalArgs(args, static_cast<int>(fConcentration * 100.0), nProbe, TRUE);
    CPelkPacket packet;
    return RunCommand(packet, CMD_CALDOCONC, args, n, nAddress, kDoCalTimeoutMs);
}

BOOL CCommOrra::SetTempco(double fValue, int nAddress)
{
    BYTE args[2];
    PutLE16(args, static_cast<int>(fValue * 100.0));
    CPelkPacket packet;
    return RunCommand(packet, CMD_SETTEMPCO, args, 2, nAddress);
}

// ---------------------------------------------------------------- intervals

namespace {

// A one-byte read whose reply must be exactly one byte.
template <class Run>
BOOL ReadOneByte(Run run, BYTE& out)
{
    CPelkPacket packet;
    if (!run(packet))
        return FALSE;
    if (packet.GetRespArgLen() != 1)
        return FALSE;
    out = packet.GetRespArg(0);
    return TRUE;
}

} // namespace

BOOL CCommOrra::SetSampleInterval(BYTE code, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_WRSAMPINTV, &code, 1, nAddress, kIntervalWriteTimeoutMs);
}

BOOL CCommOrra::RdSampleInterval(BYTE& code, int nAddress)
{
    return ReadOneByte([&](CPelkPacket& p) { return RunCommand(p, CMD_RDSAMPINTV, nullptr, 0, nAddress); }, code);
}

BOOL CCommOrra::SetLogInterval(BYTE code, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_WRRAINLOGINTV, &code, 1, nAddress, kIntervalWriteTimeoutMs);
}

BOOL CCommOrra::RdLogInterval(BYTE& code, int nAddress)
{
    return ReadOneByte([&](CPelkPacket& p) { return RunCommand(p, CMD_RDRAINLOGINTV, nullptr, 0, nAddress); }, code);
}

BOOL CCommOrra::SetIntervalOffset(int nSeconds, int nAddress)
{
    BYTE args[2];
    if (nSeconds <= kOffsetSecondsLimit) {
        args[0] = static_cast<BYTE>(nSeconds & 0xFF);
        args[1] = 0;
    } else if (nSeconds <= kOffsetMinutesLimit) {
        args[0] = static_cast<BYTE>((nSeconds / 60) & 0xFF);
        args[1] = 1;
    } else {
        args[0] = static_cast<BYTE>((nSeconds / 3600) & 0xFF);
        args[1] = 2;
    }
    CPelkPacket packet;
    return RunCommand(packet, CMD_INTERVALOFFSET, args, 2, nAddress);
}

BOOL CCommOrra::RdIntervalOffset(int& nSeconds, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_INTERVALOFFSET, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 2)
        return RejectLength(packet);
    static constexpr int kUnitSeconds[3] = {1, 60, 3600};
    const BYTE unit = packet.GetRespArg(1);
    if (unit > 2)
        return RejectLength(packet);
    nSeconds = packet.GetRespArg(0) * kUnitSeconds[unit];
    return TRUE;
}

BOOL CCommOrra::RdScheduleOffset(BYTE& value, int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_SCHEDULEOFFSET, nullptr, 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() < 1)
        return RejectLength(packet);
    value = packet.GetRespArg(0);
    return TRUE;
}

BOOL CCommOrra::WrScheduleOffset(BYTE value, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_SCHEDULEOFFSET, &value, 1, nAddress);
}

BOOL CCommOrra::SetGOESParms(BOOL bA, BOOL bB, int nC, int nD, int nE, int nIntervalMin, int nOffset, int nAddress)
{
    const BYTE format[3] = {
        static_cast<BYTE>(((nC & 0x1F) << 2) + (bA ? 1 : 0) + (bB ? 2 : 0)),
        static_cast<BYTE>(nE & 3),
        static_cast<BYTE>((nD & 3) | 0x18),
    };
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_GOESFORMAT, format, 3, nAddress)) {
        GetDebugObj().DiagLine("Fail to set GOES parameters.");
        return FALSE;
    }
    BYTE timing[8];
    PutLE32(&timing[0], static_cast<DWORD>(nIntervalMin * 60));
    PutLE32(&timing[4], static_cast<DWORD>(nOffset));
    if (!RunCommand(packet, CMD_GOESINTERVAL, timing, 8, nAddress)) {
        GetDebugObj().DiagLine("Fail to set GOES interval and offset.");
        return FALSE;
    }
    return TRUE;
}

BOOL CCommOrra::RdWrElevation(BYTE& code, float& fElevation, int nAddress, BOOL bWrite)
{
    BYTE args[5] = {code};
    std::memcpy(&args[1], &fElevation, 4);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_ELEVATION, args, bWrite ? 5 : 0, nAddress))
        return FALSE;
    if (packet.GetRespArgLen() != 5) {
        GetDebugObj().DiagLine("Bad arg returned.");
        return FALSE;
    }
    if (bWrite) {
        if (std::memcmp(packet.GetRespArgs(), args, 5) != 0) {
            GetDebugObj().DiagLine("Fail verify set elevation.");
            return FALSE;
        }
        return TRUE;
    }
    code = packet.GetRespArg(0);
    std::memcpy(&fElevation, packet.GetRespArgs() + 1, 4);
    return TRUE;
}

BOOL CCommOrra::RdRainVar(int nAddress)
{
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_DBRDRAINVAR, nullptr, 0, nAddress))
        return FALSE;
    return packet.GetRespArgLen() == 32 ? TRUE : RejectLength(packet);
}

// ---------------------------------------------------------------- instrument settings held by the logger

namespace {

constexpr int kSondeSetupLength = 6;
constexpr int kSamplerParmsLength = 6;
constexpr int kSamplerEventLength = 8;

} // namespace

BOOL CCommOrra::WrSondeSetup(const BYTE* pSix, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_YSISONDEPROF, pSix, kSondeSetupLength, nAddress);
}

BOOL CCommOrra::RdSondeSetup(BYTE* pSix, int nAddress)
{
    return ReadExactReply(CMD_YSISONDEPROF, pSix, kSondeSetupLength, nAddress);
}

BOOL CCommOrra::WrSamplerParms(const BYTE* pSix, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_ISCOSAMPLERPROF, pSix, kSamplerParmsLength, nAddress);
}

BOOL CCommOrra::RdSamplerParms(BYTE* pSix, int nAddress)
{
    return ReadExactReply(CMD_ISCOSAMPLERPROF, pSix, kSamplerParmsLength, nAddress);
}

BOOL CCommOrra::WrSamplerEvent(const BYTE* pEight, int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, ORRA_OPS_CMD_LOGICCOND, pEight, kSamplerEventLength, nAddress);
}

BOOL CCommOrra::RdSamplerEvent(BYTE* pEight, int nAddress)
{
    return ReadExactReply(ORRA_OPS_CMD_LOGICCOND, pEight, kSamplerEventLength, nAddress);
}

BOOL CCommOrra::ResetBottleNumber(int nAddress)
{
    const BYTE first = 1;
    CPelkPacket packet;
    return RunCommand(packet, CMD_NEXTSAMPBOT, &first, 1, nAddress);
}

BOOL CCommOrra::GrabSample(int nAddress)
{
    CPelkPacket packet;
    return RunCommand(packet, CMD_GRABISCOSAMPLE, nullptr, 0, nAddress, kGrabSampleTimeoutMs);
}

BOOL CCommOrra::RdEepromBlock(int nBlock, BYTE* pOut32, int nAddress)
{
    const BYTE block = static_cast<BYTE>(nBlock);
    CPelkPacket packet;
    if (!RunCommand(packet, CMD_RDEEPG, &block, 1, nAddress, kEepromBlockTimeoutMs))
        return FALSE;
    if (packet.GetRespArgLen() != 32)
        return RejectLength(packet);
    if (pOut32 != nullptr)
        std::memcpy(pOut32, packet.GetRespArgs(), 32);
    return TRUE;
}
