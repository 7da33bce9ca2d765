#include "project/SensorChannelValues.h"

#include "drivers/korvane/loggers/C420maConfig.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/DevNIDTests.h"

#include <cmath>
#include <cstring>
#include <limits>

CSensorArgs CSensorArgs::Of(const CKiv_DevLibNode& entry)
{
    std::vector<double> values;
    const CKiv_DevArgArray& list = entry.GetArgList();
    for (int i = 0; i < list.GetSize(); ++i)
        values.push_back(list.GetAt(i) != nullptr ? list.GetAt(i)->m_fValue : 0.0);
    return CSensorArgs(std::move(values));
}

std::optional<double> CSensorArgs::At(int i) const
{
    if (i < 0 || i >= Count())
        return std::nullopt;
    return m_values[static_cast<std::size_t>(i)];
}

int CSensorArgs::AsInt(int i) const
{
    const std::optional<double> value = At(i);
    if (!value || !std::isfinite(*value) || std::fabs(*value) >= static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(*value);
}

namespace sensorchannel {

namespace {

constexpr BYTE kG1[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr BYTE kG2[] = {0, 1, 2, 3};
constexpr BYTE kM1[] = {3, 4};
constexpr BYTE kM2[] = {2, 0, 3};
constexpr BYTE kM3[] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr BYTE kM4[] = {1, 2, 2, 2, 2, 1, 2, 2};

template <std::size_t N>
BYTE Lookup(const BYTE (&table)[N], int nIndex)
{
    return nIndex >= 0 && static_cast<std::size_t>(nIndex) < N ? table[nIndex] : 0;
}

// The GSI devices whose code byte b3 and slots are set their own way;
// every other GSI device gets V3 = a3 or 0.0 and V4 = a4 or 1.0.
void MapGSISlots(C420maConfig& c, DWORD dwNID, const CSensorArgs& a, BYTE& b3)
{
    switch (dwNID) {
    case MakeDevNID(0x003E, 0x0000):
        if (a.At(3))
            b3 = static_cast<BYTE>(a.AsInt(3));
        Slot(c, 3) = a.Or(4, 0.0);
        Slot(c, 4) = a.Or(5, 1.0);
        return;
    case MakeDevNID(0x0048, 0x0000):
        b3 = 56;
        return;
    case MakeDevNID(0x0046, 0x0000):
        if (a.Count() > 3) {
            Slot(c, 5) = a.Or(2, 0.0);
            Slot(c, 2) = a.Or(3, 0.0);
            Slot(c, 3) = 0.0;
            Slot(c, 4) = 1.0;
        }
        return;
    case MakeDevNID(0x004E, 0x0000):
    case MakeDevNID(0x004E, 0x0001):
    case MakeDevNID(0x004E, 0x0002):
        Slot(c, 3) = a.Or(3, 0.0);
        Slot(c, 4) = a.Or(4, 1.0);
        Slot(c, 2) = a.Or(5, 0.0);
        return;
    case MakeDevNID(0x0058, 0x0000):
        if (a.At(3))
            b3 = static_cast<BYTE>(a.AsInt(3));
        return;
    case MakeDevNID(0x005B, 0x0000):
        b3 = static_cast<BYTE>(a.AsInt(3));
        Slot(c, 2) = a.Or(4, 15.0);
        Slot(c, 3) = a.Or(5, 13.0);
        Slot(c, 4) = a.Or(6, 1.0);
        return;
    case MakeDevNID(0x0000, 0x001E):
        b3 = 0;
        Slot(c, 4) = 0.0;
        Slot(c, 3) = 0.0;
        Slot(c, 2) = 0.0;
        return;
    default:
        Slot(c, 3) = a.Or(3, 0.0);
        Slot(c, 4) = a.Or(4, 1.0);
        return;
    }
}

// Modbus RTU devices whose function byte keeps its low three bits under
// the fixed high bits 0x18.
BOOL HasFixedFunctionBits(DWORD dwNID)
{
    if (dwNID == MakeDevNID(0x0010, 0x010F) || dwNID == MakeDevNID(0x0027, 0x0006) ||
        dwNID == MakeDevNID(0x001F, 0x001B))
        return TRUE;
    if (dwNID >= MakeDevNID(0x0027, 0x0008) && dwNID <= MakeDevNID(0x0027, 0x000B))
        return TRUE;
    return dwNID >= MakeDevNID(0x0021, 0x000C) && dwNID <= MakeDevNID(0x0021, 0x000F);
}

// The four code bytes both Modbus kinds put into V1: A, B, E2 and the data
// type with the second function code in its high nibble.
struct ModbusCodes {
    BYTE a;
    BYTE b;
    BYTE e2;
    BYTE type;
    BYTE f;
};

ModbusCodes ModbusCodesOf(const CSensorArgs& args)
{
    return {CodeM1(args.AsInt(0)), CodeM2(args.AsInt(1)), static_cast<BYTE>(args.AsInt(2)), CodeM3(args.AsInt(6)),
            CodeM1(args.AsInt(4))};
}

void PackModbusCodes(C420maConfig& channel, const ModbusCodes& m)
{
    PackCodes(channel, 1, {m.a, m.b, m.e2, static_cast<BYTE>(m.type + 16 * m.f)});
}

void PackDWord(C420maConfig& channel, int n, DWORD dwCode)
{
    PackCodes(channel, n,
              {static_cast<BYTE>(dwCode), static_cast<BYTE>(dwCode >> 8), static_cast<BYTE>(dwCode >> 16),
               static_cast<BYTE>(dwCode >> 24)});
}

} // namespace

double& Slot(C420maConfig& channel, int n)
{
    C420maScaling& s = channel.m_Scaling;
    switch (n) {
    case 1:
        return s.dWorking;
    case 2:
        return s.dOutLow;
    case 3:
        return s.dOutHigh;
    case 4:
        return s.dInLow;
    default:
        return s.dInHigh;
    }
}

void PackCodes(C420maConfig& channel, int n, const std::array<BYTE, 4>& codes)
{
    std::memcpy(&Slot(channel, n), codes.data(), codes.size());
}

BYTE CodeG1(int nIndex) { return Lookup(kG1, nIndex); }
BYTE CodeG2(int nIndex) { return Lookup(kG2, nIndex); }
BYTE CodeM1(int nIndex) { return Lookup(kM1, nIndex); }
BYTE CodeM2(int nIndex) { return Lookup(kM2, nIndex); }
BYTE CodeM3(int nIndex) { return Lookup(kM3, nIndex); }
BYTE RegistersOfDataType(int nType) { return Lookup(kM4, nType); }

void MapPlainArgs(C420maConfig& channel, const CSensorArgs& args)
{
    for (int i = 0; i < 5; ++i) {
        if (const std::optional<double> value = args.At(i))
            Slot(channel, i + 1) = *value;
    }
}

void MapGSI(C420maConfig& channel, DWORD dwDevNID, const CSensorArgs& args)
{
    if (dwDevNID == MakeDevNID(0x0012, 0x0003)) {
        MapPlainArgs(channel, args);
        return;
    }
    const BYTE b0 = CodeG1(args.AsInt(0));
    const BYTE b1 = CodeG2(args.AsInt(1));
    const BYTE b2 = static_cast<BYTE>(args.AsInt(2));
    BYTE b3 = 0;
    MapGSISlots(channel, dwDevNID, args, b3);
    PackCodes(channel, 1, {b0, b1, b2, b3});
}

void MapModbusRTU(C420maConfig& channel, DWORD dwDevNID, const CSensorArgs& args)
{
    int nLength = args.Count() > 7 ? args.AsInt(7) : 255;
    ModbusCodes codes = ModbusCodesOf(args);
    if ((nLength & 0xFF) == 255)
        nLength = RegistersOfDataType(codes.type);
    if (HasFixedFunctionBits(dwDevNID))
        codes.b = static_cast<BYTE>((codes.b & 7) | 0x18);
    PackModbusCodes(channel, codes);
    Slot(channel, 2) = args.Or(3, 0.0);
    Slot(channel, 3) = args.Or(5, 0.0);
    Slot(channel, 4) = static_cast<double>(nLength & 0xFF);
    Slot(channel, 5) = 0.0;
}

void MapModbusASCII(C420maConfig& channel, DWORD dwDevNID, const CSensorArgs& args)
{
    ModbusCodes codes = ModbusCodesOf(args);
    if (dwDevNID == MakeDevNID(0x0011, 0x000B))
        codes.b = static_cast<BYTE>(codes.b | 0x50);
    PackModbusCodes(channel, codes);
    Slot(channel, 2) = args.Or(3, 0.0);
    Slot(channel, 3) = args.Or(5, 0.0);
    Slot(channel, 4) = 0.0;
    Slot(channel, 5) = 0.0;
}

void MapNMEA183(C420maConfig& channel, const CSensorArgs& args, const std::array<DWORD, 3>& fieldCodes)
{
    PackCodes(channel, 1, {CodeG1(args.AsInt(0)), CodeG2(args.AsInt(1)), static_cast<BYTE>(args.AsInt(2)), 0});
    Slot(channel, 3) = 0.0;
    PackDWord(channel, 2, fieldCodes[0]);
    PackDWord(channel, 4, fieldCodes[1]);
    PackDWord(channel, 5, fieldCodes[2]);
}

} // namespace sensorchannel
