#pragma once
// A derived parameter: a value the program computes from other parameters
// of the same logger each time new values arrive, by running its own token
// program on a CRPNMachine. The logger parameter source owns the array,
// builds the programs, saves them with itself and runs them.

#include "drivers/base/calculator/CRPNExpression.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"

class CArchive;

class CDeriveParm : public CObject {
    DECLARE_SERIAL(CDeriveParm)
public:
    static constexpr int kRecordVersion = 4;
    // Build kind 0: the logger parameter source picks the program by the
    // NID's group.
    static constexpr DWORD kBuildByGroup = 0;

    CDeriveParm() = default;

    // Replaces every field with a copy of the source's.
    void Copy(const CDeriveParm& src);

    // The parameter NID of the derived value (group << 16 | unit).
    DWORD GetNID() const { return m_dwNID; }
    void SetNID(DWORD dwNID) { m_dwNID = dwNID; }
    // Positions of the inputs in the logger's parameter list, and their NIDs.
    CDWordArray& GetInputIndexes() { return m_InputIndexes; }
    const CDWordArray& GetInputIndexes() const { return m_InputIndexes; }
    CDWordArray& GetInputNIDs() { return m_InputNIDs; }
    const CDWordArray& GetInputNIDs() const { return m_InputNIDs; }
    CRPNExpression& GetProgram() { return m_Program; }
    const CRPNExpression& GetProgram() const { return m_Program; }
    // Texts the program reads (the first is the input file of a file-based
    // calculation; string tokens index into the list).
    CStringArray& GetStringArgs() { return m_StringArgs; }
    const CStringArray& GetStringArgs() const { return m_StringArgs; }
    // Numbers the builder needs, for example polynomial coefficients.
    CArray<float, float>& GetNumericArgs() { return m_NumericArgs; }
    const CArray<float, float>& GetNumericArgs() const { return m_NumericArgs; }
    DWORD GetBuildKind() const { return m_dwBuildKind; }
    void SetBuildKind(DWORD dwKind) { m_dwBuildKind = dwKind; }

    // Version 4: version, NID, input indexes and input NIDs (count and
    // values), the program, (from 2) the string arguments, (from 3) the
    // numeric-argument count and the floats, (from 4) the build kind.
    // Fields an older version lacks keep their defaults. A record that
    // cannot be read raises CArchiveException and leaves the object as it
    // was.
    void Serialize(CArchive& ar) override;

private:
    void Store(CArchive& ar);
    void Load(CArchive& ar);

    DWORD m_dwNID = 0;
    CDWordArray m_InputIndexes;
    CDWordArray m_InputNIDs;
    CRPNExpression m_Program;
    CStringArray m_StringArgs;
    CArray<float, float> m_NumericArgs;
    DWORD m_dwBuildKind = kBuildByGroup;
};

// Owns its derived parameters and deletes them, last first, when emptied
// or destroyed.
class CDeriveParmPtrArray : public COwnedPtrArray<CDeriveParm> {
public:
    static constexpr int kRecordVersion = 1;

    // Version 1, the count, then each record. Loading reads every record
    // before it replaces the old ones: an array that cannot be read raises
    // CArchiveException and leaves the array as it was.
    void Serialize(CArchive& ar) override;
};
