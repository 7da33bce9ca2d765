#pragma once
// The lookup table of a calculated parameter: pairs of input and output
// values that the logger interpolates between. A device-library entry owns
// one, and so does a logger channel configuration.
//
// Archive forms (version 1): an entry is its version, then both values as
// floats; the table is its version, the row count, then each row's record.
// A stored table longer than MaxEntries (CArchiveException::badIndex), an
// unknown version (badSchema) or a record cut short is refused and leaves
// the table or row as it was.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"

class CCalcParmLookupTableEntry : public CObject {
    DECLARE_SERIAL(CCalcParmLookupTableEntry)
public:
    static constexpr int RecordVersion = 1;

    CCalcParmLookupTableEntry() = default;
    CCalcParmLookupTableEntry(float fInput, float fOutput) : m_fInput(fInput), m_fOutput(fOutput) {}

    void Serialize(CArchive& ar) override;

    bool operator==(const CCalcParmLookupTableEntry& other) const
    {
        return m_fInput == other.m_fInput && m_fOutput == other.m_fOutput;
    }

    float m_fInput = 0.0f;
    float m_fOutput = 0.0f;
};

class CCalcParmLookupTableArray : public CPtrArray {
    DECLARE_SERIAL(CCalcParmLookupTableArray)
public:
    static constexpr int RecordVersion = 1;
    // The logger takes a table in packets whose header gives the table's
    // size and each packet's first row in one byte each: no table it can
    // hold has more rows.
    static constexpr DWORD MaxEntries = 255;

    CCalcParmLookupTableArray() = default;
    ~CCalcParmLookupTableArray() override;

    CCalcParmLookupTableEntry* GetEntry(int nIndex) const;
    int Add(CCalcParmLookupTableEntry* pEntry) { return CPtrArray::Add(pEntry); }

    // Deletes every row, last first, and empties the table.
    void DeleteAll();
    // Replaces the rows with copies of the other's.
    void CopyFrom(const CCalcParmLookupTableArray& other);
    // Same count and both values of every row equal.
    BOOL IsSame(const CCalcParmLookupTableArray& other) const;

    void Serialize(CArchive& ar) override;
};
