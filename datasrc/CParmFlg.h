#pragma once
// One data-flag rule of a parameter: when a sample's value meets the
// condition, the rule's status bit is set on the sample.
//
// Archive (version 1): version, condition, value A, value B, data flag,
// options, replacement text. Loading reads the same fields whatever the
// stored version.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CParmFlg : public CObject {
    DECLARE_SERIAL(CParmFlg)
public:
    static constexpr int Version = 1;

    // The conditions in the order the "Define Data Flag" dialog lists them.
    enum Condition : int {
        CondNone = 0,
        CondEqual = 1,          // v = A
        CondNotEqual = 2,       // v != A
        CondLess = 3,           // v < A
        CondGreater = 4,        // v > A
        CondBetween = 5,        // v > A and v < B
        CondOutside = 6         // v > A or v < B
    };

    // Option bits.
    enum : DWORD {
        OptReplaceData = 0x1,   // "Replace data with": show the replacement text
        OptIncludeInGraph = 0x2,
        OptIncludeInFloxweb = 0x4
    };

    CParmFlg() = default;

    void Serialize(CArchive& ar) override;
    void Copy(const CParmFlg& src);

    // Whether the value meets the condition; condition 0 and unknown
    // conditions never match.
    BOOL Matches(double v) const;

    // The status word bit of the rule's data flag; 0 for a flag number that
    // names no bit of the 32-bit status word.
    DWORD GetStatusBit() const;

    BOOL IsReplaceData() const { return (m_dwOptions & OptReplaceData) != 0; }

    int m_nCondition = CondNone;
    double m_dValA = 0.0;
    double m_dValB = 0.0;
    int m_nDataFlag = 0;
    DWORD m_dwOptions = 0;
    CString m_strReplace;
};
