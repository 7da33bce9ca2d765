#pragma once
// The lookup table of a calculated parameter: pairs of input and output
// values that the logger interpolates between. A device-library entry owns
// one, and so does a logger channel configuration.
//
// Archive forms (version 1): an entry is its version, then both values as
// floats; the table is its version, the row count, then each row's record.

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
