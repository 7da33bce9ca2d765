// The replies of the devices behind the logger: the RS-485 adapters' Modbus
// register reads and writes on the direct route, the Hoistrel winch's block
// reads, the StageMax sensor's frames, and the WXT transmitter's settings queries, whose SDI-12 replies
// arrive inside logger packets.
//
// Input: a selector byte (the operation), a detail byte (which call, the
// SDI-12 address and the channel's wanted settings), two bytes choosing the
// channel's parameters, then one answer per write the link makes (see
// fuzz::CAnsweringLink).

#include "FuzzLink.h"
#include "FuzzSupport.h"

#include "comm/CAx485Modbus.h"
#include "comm/CCommOrra.h"
#include "comm/CCommTiming.h"
#include "comm/CHoistrelModbus.h"
#include "comm/CPelkPacket.h"
#include "comm/CStageMaxModbus.h"
#include "comm/PelkProgRecords.h"

#include <iterator>

namespace {

enum EOperation : int {
    OP_AX485_READ,
    OP_AX485_WRITE,
    OP_STAGEMAX,
    OP_WXT_PROGRAM,
    OP_WXT_WIND,
    OP_WXT_PTU,
    OP_WXT_PRECIP,
    OP_WXT_SUPERVISOR,
    OP_HOISTREL_BLOCK,
    NUM_OPERATIONS,
};

constexpr int kLoggerAddress = 1;

using CDeviceLink = fuzz::CAnsweringLink<CCommOrra>;

// Every parameter group the WXT families know.
constexpr int kWXTGroups[] = {47,  48,  49,  50,  51,  52,  53,  54,  38,  40,  41,  98,  45,
                              46,  1090, 199, 97, 416, 419, 418, 417, 420, 421, 422, 112, 423};

constexpr int kTiming[CCommTiming::NumValues] = {2, 300, 500, 0, 50, 2000, 3000, 5000};

void RunAx485Read(CAx485Modbus& modbus, uint8_t detail)
{
    WORD word = 0;
    DWORD value = 0;
    float real = 0.0F;
    int code = 0;
    switch (detail % 7) {
    case 0:
        modbus.Read16(CAx485Modbus::REG_FIRMWARE, word);
        break;
    case 1:
        modbus.RdDeviceID(value);
        break;
    case 2:
        modbus.RdRTValue(real);
        break;
    case 3:
        modbus.RdGain(code);
        break;
    case 4:
        modbus.RdModbusAddr(code);
        break;
    case 5:
        modbus.RdCalConc((detail >> 3) & 1, (detail >> 4) % 3, real);
        break;
    default:
        modbus.RdPolyCoef(real, (detail >> 3) % 3);
        break;
    }
    CAx485Modbus::GetErrorText(code);
}

void RunAx485Write(CAx485Modbus& modbus, uint8_t detail)
{
    switch (detail % 6) {
    case 0:
        modbus.Write16(CAx485Modbus::REG_MODBUS_ADDR, detail);
        break;
    case 1:
        modbus.WrSensorID(0x01020304u * detail);
        break;
    case 2:
        modbus.WrGain((detail >> 3) % 3);
        break;
    case 3:
        modbus.WrCalMv((detail >> 3) & 1, (detail >> 4) % 3, 12.5F);
        break;
    case 4:
        modbus.WrMvOffset((detail >> 3) & 1);
        break;
    default:
        modbus.WrTempOffset(-0.25F);
        break;
    }
}

void RunStageMax(CStageMaxModbus& sensor, uint8_t detail)
{
    DWORD id = 0;
    DWORD firmware = 0;
    float value = 0.0F;
    int result = 0;
    switch (detail % 7) {
    case 0:
        result = sensor.RdDeviceID(id, firmware);
        break;
    case 1:
        result = sensor.RdSerialNo(id);
        break;
    case 2:
        result = sensor.RdParam(value, detail >> 3);
        break;
    case 3:
        result = sensor.RdMeasurement(value, detail >> 3);
        break;
    case 4:
        result = sensor.ExecCmd(detail >> 3);
        break;
    case 5:
        result = sensor.ExecCmdValue(1.5F, detail >> 3);
        break;
    default:
        result = sensor.SetAddress(static_cast<BYTE>(detail >> 3));
        break;
    }
    CStageMaxModbus::GetStageMaxErrorText(result);
}

// A WXT channel: its SDI-12 address, averaging time, direction offset and
// counter reset from the detail byte, its parameters from the mask.
CPelkChannelCfg WXTChannel(uint8_t detail, unsigned nidMask)
{
    CPelkChannelCfg cfg;
    cfg.subType = 9;
    cfg.channelIndex = detail % 10;
    cfg.resolution = detail;
    cfg.const1 = (detail >> 4) * 10;
    cfg.inputHigh = (detail & 0x80) != 0 ? 1.0 : 0.0;
    for (size_t i = 0; i < std::size(kWXTGroups); ++i) {
        if ((nidMask >> (i % 16)) & 1u)
            cfg.nids.push_back(static_cast<DWORD>(kWXTGroups[i]) << 16 | 1u);
    }
    return cfg;
}

void RunWXT(CCommOrra& link, int operation, CPelkChannelCfg& cfg)
{
    switch (operation) {
    case OP_WXT_PROGRAM:
        link.ConfigSdiSensor(cfg, kLoggerAddress);
        break;
    case OP_WXT_WIND:
        link.SetWXTWindSettings(cfg, kLoggerAddress);
        break;
    case OP_WXT_PTU:
        link.SetWXTPTUSettings(cfg, kLoggerAddress);
        break;
    case OP_WXT_PRECIP:
        link.SetWXTPrecipSettings(cfg, kLoggerAddress);
        break;
    default:
        link.SetWXTSupervisorSettings(cfg, kLoggerAddress);
        break;
    }
}

void Run(fuzz::CInput& input, int operation, uint8_t flags, uint8_t detail)
{
    const unsigned nidLow = input.TakeByte();
    const unsigned nidMask = nidLow | (static_cast<unsigned>(input.TakeByte()) << 8);
    CDeviceLink link(input.Data(), input.Size(), (flags & fuzz::kCancelAtEnd) != 0);
    link.UseDirectChain();
    fuzz::SetLinkTiming(link, kTiming);
    switch (operation) {
    case OP_AX485_READ:
    case OP_AX485_WRITE: {
        CAx485Modbus modbus;
        modbus.SetLink(&link, kLoggerAddress, 1 + detail % 247);
        modbus.SetPassThru(FALSE);
        if (operation == OP_AX485_READ)
            RunAx485Read(modbus, detail);
        else
            RunAx485Write(modbus, detail);
        break;
    }
    case OP_HOISTREL_BLOCK: {
        // The header's length is the winch's word: the block must stay
        // within the buffer whatever it says.
        CHoistrelModbus winch(&link, kLoggerAddress, 1 + detail % 247);
        winch.SetPassThru(FALSE);
        BYTE block[CHoistrelModbus::MinBlockBufferSize] = {};
        winch.ReadBlock(block);
        break;
    }
    case OP_STAGEMAX: {
        CStageMaxModbus sensor(&link, kLoggerAddress, CStageMaxModbus::DefaultSensorAddress);
        RunStageMax(sensor, detail);
        break;
    }
    default: {
        CPelkChannelCfg cfg = WXTChannel(detail, nidMask);
        RunWXT(link, operation, cfg);
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    fuzz::UseVirtualTimePump();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::RunLinkInput(data, size, 0x7F, NUM_OPERATIONS, Run);
    return 0;
}
