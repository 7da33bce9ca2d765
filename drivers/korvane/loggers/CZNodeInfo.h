#pragma once
// The node records of a Z-Node temperature string as the logger reports
// them: each node's serial number, the 8-byte id of its temperature sensor
// and that sensor's three correction coefficients. They are read from the
// string when it is programmed and never saved.

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CZNodeInfoObj : public CObject {
public:
    static constexpr int IdLength = 8;
    // The node record as the logger sends it: four status bytes, the
    // serial number (little-endian), the sensor id, the three coefficients
    // (little-endian singles), three settings bytes and a reserved byte.
    static constexpr int RecordSize = 32;

    CZNodeInfoObj() = default;

    // Takes every field of a node record (RecordSize bytes).
    void SetFromRecord(const BYTE* pRecord);

    BOOL HasId(const std::array<BYTE, IdLength>& id) const { return m_Id == id; }
    // Sixteen upper-case hex digits, the last id byte first.
    CString FormatId() const;
    // The same digits into text: how the node's serial (ROM id) is shown.
    void FormatSerial(CString& text) const { text = FormatId(); }

    BYTE m_byStatus[4] = {0, 0, 0, 0};
    DWORD m_dwSerial = 0;
    std::array<BYTE, IdLength> m_Id{};
    float m_fCoef[3] = {0.0f, 0.0f, 0.0f};
    BYTE m_byParam[3] = {8, 1, 1};
};

// Owns its node records.
class CZNodeInfoPtrArray : public COwnedPtrArray<CZNodeInfoObj> {
public:
    // The first node whose sensor id is id; null when none is.
    CZNodeInfoObj* FindById(const std::array<BYTE, CZNodeInfoObj::IdLength>& id) const;
    // The first node whose eight serial bytes equal pSerial's; null when none
    // does.
    CZNodeInfoObj* FindBySerial(const BYTE* pSerial) const;
    // Deletes every node, last first; a fresh read of a string starts so.
    void RemoveAllNodes() { DeleteAll(); }
    // The node at nIndex; null outside the array.
    CZNodeInfoObj* NodeAt(int nIndex) const { return nIndex >= 0 && nIndex < GetSize() ? GetAt(nIndex) : nullptr; }
};
