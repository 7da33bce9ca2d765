#include "model/CCalcParmLookupTable.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <memory>

IMPLEMENT_SERIAL(CCalcParmLookupTableEntry, CObject, 1)
IMPLEMENT_SERIAL(CCalcParmLookupTableArray, CObject, 1)

void CCalcParmLookupTableEntry::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << RecordVersion << m_fInput << m_fOutput;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CCalcParmLookupTableEntry: unknown version of a table row");
    float fInput = 0.0f;
    float fOutput = 0.0f;
    ar >> fInput >> fOutput;
    m_fInput = fInput;
    m_fOutput = fOutput;
}

CCalcParmLookupTableArray::~CCalcParmLookupTableArray()
{
    DeleteAll();
}

CCalcParmLookupTableEntry* CCalcParmLookupTableArray::GetEntry(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return nullptr;
    return static_cast<CCalcParmLookupTableEntry*>(GetAt(nIndex));
}

void CCalcParmLookupTableArray::DeleteAll()
{
    for (int i = GetSize() - 1; i >= 0; --i)
        delete static_cast<CCalcParmLookupTableEntry*>(GetAt(i));
    RemoveAll();
}

void CCalcParmLookupTableArray::CopyFrom(const CCalcParmLookupTableArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        const CCalcParmLookupTableEntry* pSource = other.GetEntry(i);
        Add(new CCalcParmLookupTableEntry(pSource->m_fInput, pSource->m_fOutput));
    }
}

BOOL CCalcParmLookupTableArray::IsSame(const CCalcParmLookupTableArray& other) const
{
    if (GetSize() != other.GetSize())
        return FALSE;
    for (int i = 0; i < GetSize(); ++i) {
        if (!(*GetEntry(i) == *other.GetEntry(i)))
            return FALSE;
    }
    return TRUE;
}

void CCalcParmLookupTableArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << RecordVersion << static_cast<DWORD>(GetSize());
        for (int i = 0; i < GetSize(); ++i)
            GetEntry(i)->Serialize(ar);
        return;
    }
    int nVersion = 0;
    DWORD nCount = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > RecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CCalcParmLookupTableArray: unknown version of a lookup table");
    ar >> nCount;
    if (nCount > MaxEntries)
        AfxThrowArchiveException(CArchiveException::badIndex, "CCalcParmLookupTableArray: more rows than a logger table holds");
    // Read aside, so that a table cut short leaves this one as it was.
    CCalcParmLookupTableArray read;
    for (DWORD i = 0; i < nCount; ++i) {
        auto pEntry = std::make_unique<CCalcParmLookupTableEntry>();
        pEntry->Serialize(ar);
        read.Add(pEntry.release());
    }
    DeleteAll();
    for (int i = 0; i < read.GetSize(); ++i)
        Add(read.GetEntry(i));
    read.RemoveAll();
}
