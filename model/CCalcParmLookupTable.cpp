#include "model/CCalcParmLookupTable.h"

#include "platform/afx/CArchive.h"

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
    ar >> nVersion >> m_fInput >> m_fOutput;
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
    ar >> nVersion >> nCount;
    DeleteAll();
    // Rows are added as they arrive, so a corrupt count ends in the
    // archive's end-of-file error rather than in a huge allocation.
    for (DWORD i = 0; i < nCount; ++i) {
        auto pEntry = std::make_unique<CCalcParmLookupTableEntry>();
        pEntry->Serialize(ar);
        Add(pEntry.release());
    }
}
