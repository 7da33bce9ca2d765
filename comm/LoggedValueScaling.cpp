#include "comm/LoggedValueScaling.h"

#include "comm/CLoggerLogLayout.h"

#include <array>
#include <cstring>

namespace {

struct ScaleEntry {
    DWORD nid;
    WORD divisor;
    WORD offset;
    BYTE size;
};

constexpr DWORD kLoggedValueScalingTemperatureNID = 0x30000;

// In the order the loggers' firmware holds it; the last entry stands for
// every NID not listed.
constexpr std::array<ScaleEntry, 11> kScaleTable{{
    {0x30000, 100, 1000, 2},
    {0xA0000, 100, 0, 2},
    {0x90000, 100, 0, 2},
    {0x230000, 10, 0, 1},
    {0x790000, 1, 0, 4},
    {0x2E0002, 1000, 0, 2},
    {0x2D0002, 1000, 0, 2},
    {0x470000, 1, 0, 1},
    {0x80000000, 1, 0, 6},
    {0x80040000, 1, 0, 4},
    {0, 1, 0, 4},
}};

constexpr WORD kFloatFirmware = 800;
constexpr int kGroupRangeFirst = 200;
constexpr int kGroupRangeLast = 263;
constexpr double kGroupRangeDivisor = 100.0;

bool InGroupRange(DWORD nid)
{
    const DWORD group = nid >> 16;
    return group >= kGroupRangeFirst && group <= kGroupRangeLast;
}

// Internal temperature and thermistor channels log every value as a
// temperature.
DWORD ApplyTemperatureRule(DWORD nid, int nChannelType)
{
    return nChannelType == 5 || nChannelType == 19 ? kLoggedValueScalingTemperatureNID : nid;
}

// The matching entry, or null for a NID the table does not list.
const ScaleEntry* FindEntry(DWORD nid)
{
    for (size_t i = 0; i + 1 < kScaleTable.size(); ++i) {
        if (kScaleTable[i].nid == nid)
            return &kScaleTable[i];
    }
    return nullptr;
}

double FloatOfBits(DWORD raw)
{
    float value = 0.0F;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

int AddEach(const CLoggerChannelLayout& channel, std::vector<BYTE>* pSizes)
{
    int nBytes = 0;
    for (DWORD nid : channel.parmNIDs) {
        const BYTE size = ValueSizeOfNID(nid, channel.nAdType);
        nBytes += size;
        if (pSizes)
            pSizes->push_back(size);
    }
    return nBytes;
}

int AddFixed(int nBytes, int nEntries, BYTE entry, std::vector<BYTE>* pSizes)
{
    if (pSizes)
        pSizes->insert(pSizes->end(), static_cast<size_t>(nEntries), entry);
    return nBytes;
}

BYTE SettingByte(double value)
{
    return static_cast<BYTE>(static_cast<int>(value));
}

int SubtypeChannelSize(const CLoggerChannelLayout& channel, WORD nFirmware, std::vector<BYTE>* pSizes)
{
    const int nParms = static_cast<int>(channel.parmNIDs.size());
    switch (channel.nSubType) {
    case 12: {
        const int m = SettingByte(channel.fSecondSetting);
        return AddFixed(36 + 9 * m + (m & 1), 1, 4, pSizes);
    }
    case 21:
        return AddFixed(42, 1, 4, pSizes);
    case 26:
        return AddEach(channel, pSizes);
    default:
        break;
    }
    if (channel.nAdType == 12 && channel.nSubType == 9 && nFirmware >= 718 && nFirmware <= 799)
        return AddEach(channel, pSizes);
    return AddFixed(4 * nParms, nParms, 4, pSizes);
}

// -1 for a channel type that makes the whole record size 0.
int ChannelSize(const CLoggerChannelLayout& channel, WORD nFirmware, std::vector<BYTE>* pSizes)
{
    switch (channel.nAdType) {
    case 0: case 1: case 2: case 5: case 6: case 7: case 9: case 13: case 15: case 16: case 18: case 19: {
        const DWORD first = channel.parmNIDs.empty() ? 0 : channel.parmNIDs.front();
        const BYTE size = ValueSizeOfNID(first, channel.nAdType);
        return AddFixed(size, 1, size, pSizes);
    }
    case 3: case 14: case 20: case 25: case 26:
        return AddEach(channel, pSizes);
    case 8: case 10: case 11: case 12: case 17: case 21: case 22: case 23: case 24:
        return SubtypeChannelSize(channel, nFirmware, pSizes);
    case 27: {
        const int n = SettingByte(channel.fFirstSetting);
        return AddFixed(5 * n, 3 * n, 0, pSizes);
    }
    default:
        return -1;
    }
}

} // namespace

BYTE ValueSizeOfNID(DWORD nid, int nChannelType)
{
    if (InGroupRange(nid))
        return 2;
    const ScaleEntry* pEntry = FindEntry(ApplyTemperatureRule(nid, nChannelType));
    return pEntry ? pEntry->size : kScaleTable.back().size;
}

int ValueSizesOfList(const std::vector<DWORD>& nids, std::vector<BYTE>* pSizes)
{
    int nBytes = 0;
    for (DWORD nid : nids) {
        const BYTE size = ValueSizeOfNID(nid, -1);
        nBytes += size;
        if (pSizes)
            pSizes->push_back(size);
    }
    return nBytes;
}

int LoggerDataSize(const CLoggerLogLayout& layout, std::vector<BYTE>* pSizes)
{
    int nBytes = 0;
    if (layout.nFirmware >= kFloatFirmware) {
        for (const CLoggerChannelLayout& channel : layout.channels) {
            const int nParms = static_cast<int>(channel.parmNIDs.size());
            nBytes += AddFixed(4 * nParms, nParms, 4, pSizes);
        }
        return nBytes;
    }
    std::vector<BYTE> sizes;
    for (const CLoggerChannelLayout& channel : layout.channels) {
        const int nChannel = ChannelSize(channel, layout.nFirmware, &sizes);
        if (nChannel < 0)
            return 0; // the size list stays as it was
        nBytes += nChannel;
    }
    if (pSizes)
        pSizes->insert(pSizes->end(), sizes.begin(), sizes.end());
    return nBytes;
}

double ScaleWord(DWORD nid, short word, int nChannelType)
{
    if (InGroupRange(nid))
        return word / kGroupRangeDivisor;
    const ScaleEntry* pEntry = FindEntry(ApplyTemperatureRule(nid, nChannelType));
    if (!pEntry)
        return kInvalidScaledValue;
    return (static_cast<double>(word) - pEntry->offset) / pEntry->divisor;
}

double ScaleLoggedValue(DWORD nid, DWORD raw, WORD nFirmware, int nChannelType)
{
    if (nFirmware >= kFloatFirmware)
        return FloatOfBits(raw);
    if (InGroupRange(nid))
        return static_cast<short>(raw & 0xFFFF) / kGroupRangeDivisor;
    const ScaleEntry* pEntry = FindEntry(ApplyTemperatureRule(nid, nChannelType));
    if (!pEntry)
        return FloatOfBits(raw);
    // Four- and six-byte entries are whole counts: all 32 bits the caller
    // has are the value (a width-blind rule that took nothing for them would
    // log every such value as 0).
    DWORD value = raw;
    if (pEntry->size == 1)
        value = raw & 0xFF;
    else if (pEntry->size == 2)
        value = raw & 0xFFFF;
    return (static_cast<double>(value) - pEntry->offset) / pEntry->divisor;
}

double ScaleReal(DWORD nid, double value, int nChannelType)
{
    if (InGroupRange(nid))
        return value / kGroupRangeDivisor;
    const ScaleEntry* pEntry = FindEntry(ApplyTemperatureRule(nid, nChannelType));
    if (!pEntry)
        return value;
    return (value - pEntry->offset) / pEntry->divisor;
}

namespace {

constexpr std::array<int, 56> kThermistorCounts{
    4,    77,   151,  227,  303,  381,  460,  540,  620,  702,  784,  867,  951,  1035,
    1119, 1204, 1290, 1375, 1460, 1547, 1632, 1718, 1803, 1888, 1971, 2057, 2140, 2224,
    2306, 2388, 2468, 2549, 2629, 2707, 2785, 2862, 2937, 3012, 3085, 3158, 3229, 3299,
    3368, 3436, 3502, 3567, 3631, 3694, 3755, 3815, 3874, 3932, 3988, 4043, 4097, 4150};
constexpr int kThermistorFirstC = -5;

} // namespace

double ThermistorCountsToC(int nCount)
{
    const int nLast = static_cast<int>(kThermistorCounts.size()) - 1;
    if (nCount <= kThermistorCounts.front())
        return kThermistorFirstC;
    if (nCount >= kThermistorCounts.back())
        return kThermistorFirstC + nLast;
    int nLow = 0;
    int nHigh = nLast;
    while (nLow <= nHigh) {
        const int m = (nLow + nHigh) / 2;
        const int entry = kThermistorCounts[m];
        if (nCount == entry)
            return m + kThermistorFirstC;
        if (nCount < entry) {
            const int below = kThermistorCounts[m - 1];
            if (below < nCount)
                return (m - 1 + kThermistorFirstC) + static_cast<double>(nCount - below) / (entry - below);
            nHigh = m - 1;
        } else {
            const int above = kThermistorCounts[m + 1];
            if (above > nCount)
                return (m + kThermistorFirstC) + static_cast<double>(nCount - entry) / (above - entry);
            nLow = m + 1;
        }
    }
    return kThermistorFirstC - 1;
}
