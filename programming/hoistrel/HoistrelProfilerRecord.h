#pragma once
// The 24-byte profiling record that the logger driving a Hoistrel winch
// keeps: the schedule, the depths, the sampling at each position and the
// run's state. Multi-byte fields are little-endian. The pages show metres
// and seconds; the record holds tenths of a metre and tens of seconds.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <array>

struct HoistrelProfilerRecord {
    static constexpr int Size = 24;
    enum Offset : int {
        KestaPort = 0,
        KestaAddr = 1,
        MotorAddr = 2,
        Interval = 3, // 16 bits, minutes
        IntervalOffset = 5,
        DwellTime = 6, // tens of seconds
        MaxTimeAtPos = 7,
        Samples = 8,
        SampleGap = 9,
        WaterDepth = 10, // 16 bits, tenths of a metre
        Space = 12,
        HomeDepth = 13,
        State = 14,
        Position = 15,
        Retry = 16,
        StepFailure = 17,
        ErrorNumber = 18, // 16 bits
        PositionsPlusOne = 20,
    };

    std::array<BYTE, Size> bytes{};

    int Byte(int offset) const { return bytes[static_cast<size_t>(offset)]; }
    int Word(int offset) const;
    void SetByte(int offset, int value) { bytes[static_cast<size_t>(offset)] = static_cast<BYTE>(value); }
    void SetWord(int offset, int value);
    bool operator==(const HoistrelProfilerRecord&) const = default;
};

namespace hoistrel {

// A field value from a page value, or the refusal of a value its field
// cannot hold (no wrap-around): the text says which value and why.
struct FieldValue {
    int value = 0;
    CString error;
    bool ok() const { return error.IsEmpty(); }
};

// Metres to tenths, rounded to the nearest tenth: 0.7 typed as a float is
// 6.9999... tenths and must be stored as 7.
FieldValue TenthsOfMetre(float fMetres, int nMax, LPCTSTR label);
// Seconds to tens of seconds, the fraction dropped (125 s is stored as 12).
FieldValue TensOfSeconds(int nSeconds, int nMax, LPCTSTR label);
// A value stored as it is.
FieldValue Plain(int nValue, int nMax, LPCTSTR label);

// The state names (offset 14 and the retry state), the step failure names
// (offset 17); "Unknown" past the table.
CString StateName(int nIndex);
CString StepFailureName(int nIndex);
// The profiling timer: "%d" below 60, else hours, minutes and seconds.
CString TimerText(int nSeconds);

} // namespace hoistrel
