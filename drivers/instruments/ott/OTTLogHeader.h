#pragma once
// The header that opens each block of an OTT log stream: 0xFF, the block's
// date and time to the minute, a word the parsers keep but do not use, the
// interval code, the time flag and the scale code.
//
//   0      0xFF
//   1-5    year (two digits), month, day, hour, minute
//   6-7    a 16-bit word, big-endian
//   8      interval code (OTTIntervalFromIndex)
//   9      time flag: 0, sample times follow from the interval; else every
//          value is followed by its own time word
//   10     scale code: the low four bits n give the scale 10^-n

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

// A two-digit year of an OTT station: up to 70 in this century, else in
// the last one.
int OTTFullYear(int nTwoDigitYear);

struct OTTLogHeader {
    static constexpr BYTE kMark = 0xFF;
    static constexpr int kSize = 11;

    // Decodes the header at pBytes, of which nRemaining bytes may be read.
    // Returns the position after it; null when fewer than kSize bytes
    // remain, the first byte is not the mark, a date or time field is out
    // of range or the interval code gives no interval. A code of 0 gives an
    // interval of no length, which no block can be stepped by, so such a
    // header is refused as well.
    const BYTE* Decode(const BYTE* pBytes, int nRemaining);
    // Without the time flag the block starts at the last multiple of the
    // interval since midnight: the seconds of the day modulo the interval
    // come off the header time.
    void AlignTime();
    BOOL IsTimeSet() const { return m_Time.GetTime() != 0; }

    CTime m_Time;
    WORD m_wWord = 0;
    int m_nIntervalIndex = 0;
    int m_nTimeFlag = 0;
    int m_nScaleCode = 0;
    int m_nInterval = -1;
    double m_dScale = 1.0;
};
