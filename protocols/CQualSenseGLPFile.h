#pragma once
// The GLP file of a QualSense sensor as the link reads and writes it: an
// 8-byte header and a ring of up to 16 calibration records of 52 bytes.
//
//   offset 0  marker 'V' when valid
//          1  capacity: record slots of the ring, at most 16
//          2  count: records stored, at most the capacity
//          3  next: the slot (0-15) the next record goes to
//          4  4 bytes the link leaves alone (0xFF in a fresh header)
//   8 + 52 k  record k, k = 0..15, kept in the sensor's calibration slot k + 2

#include "platform/afx/AfxTypes.h"

#include <array>

class CQualSenseGLPFile {
public:
    static constexpr int kHeaderSize = 8;
    static constexpr int kRecordSize = 52;
    static constexpr int kMaxRecords = 16;
    static constexpr BYTE kValidMarker = 'V';
    enum : int { kMarkerOffset = 0, kCapacityOffset = 1, kCountOffset = 2, kNextOffset = 3 };

    using Header = std::array<BYTE, kHeaderSize>;
    using Record = std::array<BYTE, kRecordSize>;

    // The marker is 'V', the capacity at most 16, the count at most the
    // capacity and next below the capacity.
    BOOL IsValid() const;

    int GetCapacity() const { return m_Header[kCapacityOffset]; }
    int GetCount() const { return m_Header[kCountOffset]; }
    int GetNext() const { return m_Header[kNextOffset]; }
    void SetCount(int nCount) { m_Header[kCountOffset] = static_cast<BYTE>(nCount); }
    void SetNext(int nNext) { m_Header[kNextOffset] = static_cast<BYTE>(nNext); }

    Header m_Header{};
    std::array<Record, kMaxRecords> m_Records{};
};
