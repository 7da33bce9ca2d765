#include "drivers/korvane/loggers/PelkValueCodes.h"

#include "core/ByteOrder.h"
#include "model/CParmNID.h"

#include <cmath>

namespace {

constexpr double kErrorMagnitudeLow = 99999.49;
constexpr double kErrorMagnitudeHigh = 100000.49;

constexpr double kNotValidLow = -200000.5;
constexpr double kNotValidHigh = -199999.5;

constexpr double kSDI12ErrorLow = -100000.5;
constexpr double kSDI12ErrorHigh = -99999.5;

constexpr double kKeepPreviousLow = -100000.1;
constexpr double kKeepPreviousHigh = -99999.0;

// Limits by NID group; a value is implausible at or beyond a limit whose
// flag says so, and beyond one that does not.
struct PlausibleRange {
    int nGroup;
    double dLow;
    bool bLowInclusive; // value <= low is implausible (else value < low)
    double dHigh;
    bool bHighInclusive; // value >= high is implausible (else value > high)
};

constexpr PlausibleRange kPlausibleRanges[] = {
    {38, -100.0, true, 200.0, true},
    {40, 1.0, true, 500.0, true},
    {41, 10.0, true, 1000.0, false},
    {46, 0.0, false, 32767.0, false},
    {97, 0.0, false, 32767.0, false},
    {416, 0.0, false, 32767.0, false},
    {417, 0.0, false, 32767.0, false},
    {47, 0.0, true, 150.0, false},
    {48, 0.0, false, 360.0, true},
};

bool IsImplausible(const PlausibleRange& range, double dValue)
{
    const bool bLow = range.bLowInclusive ? dValue <= range.dLow : dValue < range.dLow;
    const bool bHigh = range.bHighInclusive ? dValue >= range.dHigh : dValue > range.dHigh;
    return bLow || bHigh;
}

// The special codes of a packed node group and their values.
constexpr WORD kCodeNoReading = 8190;
constexpr WORD kCodeOverflow = 8189;
constexpr WORD kCodeUnderflow = 8188;
constexpr WORD kCodeNoNode = 8191;

constexpr double kOverflowValue = -9999989.0;
constexpr double kUnderflowValue = -9999979.0;
constexpr double kNoNodeValue = -9999969.0;

constexpr WORD kCodeMask = 0x1FFF;

} // namespace

BOOL IsLoggerErrorValue(double dValue)
{
    const double dMagnitude = std::fabs(dValue);
    return dMagnitude >= kErrorMagnitudeLow && dMagnitude <= kErrorMagnitudeHigh;
}

BOOL IsLoggerNotValidValue(double dValue)
{
    return dValue >= kNotValidLow && dValue <= kNotValidHigh;
}

BOOL IsSDI12ErrorReading(double dValue)
{
    return dValue > kSDI12ErrorLow && dValue < kSDI12ErrorHigh;
}

BOOL IsSDI12KeepPreviousMarker(double dValue)
{
    return dValue >= kKeepPreviousLow && dValue <= kKeepPreviousHigh;
}

BOOL checkValuePlausible(double dValue, DWORD dwNID)
{
    if (IsLoggerErrorValue(dValue))
        return FALSE;
    const int nGroup = GetNIDGroupIndex(dwNID);
    for (const PlausibleRange& range : kPlausibleRanges) {
        if (range.nGroup == nGroup)
            return IsImplausible(range, dValue) ? FALSE : TRUE;
    }
    return TRUE;
}

std::array<WORD, kPackedNodeValues> UnpackNodeCodes(const BYTE* pGroup)
{
    const DWORD w = GetLE32(pGroup);
    const BYTE b = pGroup[4];
    return {static_cast<WORD>((w >> 18) & kCodeMask), static_cast<WORD>((w >> 5) & kCodeMask),
            static_cast<WORD>(((w & 0x1F) << 8) | b)};
}

double PackedNodeValue(int nSlot, WORD wCode, BOOL bUnderflowToZero)
{
    switch (wCode) {
    case kCodeNoReading:
        return kNoReadingValue;
    case kCodeOverflow:
        return kOverflowValue;
    case kCodeUnderflow:
        return bUnderflowToZero ? 0.0 : kUnderflowValue;
    case kCodeNoNode:
        return kNoNodeValue;
    default:
        break;
    }
    // The first two values are hundredths above -10, the third tenths
    // above -100.
    if (nSlot < 2)
        return wCode / 100.0 - 10.0;
    return wCode / 10.0 - 100.0;
}
