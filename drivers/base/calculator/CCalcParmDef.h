#pragma once
// One formula declaration of the calculated-parameter library: the NID the
// formula produces and the NIDs of its inputs, in the order the formula
// reads them. Each NID names the group and the unit the formula works in.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"

class CCfgFile;

class CCalcParmDef {
public:
    CCalcParmDef() = default;

    // The parameter group of a NID (its high 16 bits).
    static WORD GroupOf(DWORD dwNID) { return static_cast<WORD>(dwNID >> 16); }

    DWORD GetResultNID() const { return m_dwResultNID; }
    void SetResultNID(DWORD dwNID) { m_dwResultNID = dwNID; }
    int GetInputCount() const { return m_InputNIDs.GetSize(); }
    DWORD GetInputNID(int i) const { return m_InputNIDs[i]; }
    CDWordArray& GetInputNIDs() { return m_InputNIDs; }
    const CDWordArray& GetInputNIDs() const { return m_InputNIDs; }

    void CopyFrom(const CCalcParmDef& other);

    // Reads the next entry of the file, named key, into this definition:
    // the input count, then the result pair and one pair per input. 0 after
    // the file's message when the entry is missing or not well formed.
    BOOL Read(CCfgFile& file, LPCTSTR key, int nIndex);

private:
    DWORD m_dwResultNID = 0;
    CDWordArray m_InputNIDs;
};
