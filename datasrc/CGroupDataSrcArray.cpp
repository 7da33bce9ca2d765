#include "datasrc/CGroupDataSrcArray.h"

#include "platform/afx/CArchive.h"

#include <memory>

IMPLEMENT_SERIAL(CGroupDataSrcArray, CPtrArray, 1)

void CGroupDataSrcArray::CopyFrom(const CGroupDataSrcArray& other)
{
    if (&other == this)
        return;
    DeleteAll();
    for (int i = 0; i < other.GetSize(); ++i) {
        auto pGroup = std::make_unique<CGroupDataSrcObj>();
        pGroup->CopyFrom(*other.GetAt(i));
        Add(pGroup.release());
    }
}

void CGroupDataSrcArray::ResetToDefault(const std::vector<CBaseDataSrc*>& dataSrcs)
{
    auto pDefault = std::make_unique<CGroupDataSrcObj>();
    pDefault->InitDefault(dataSrcs);
    DeleteAll();
    Add(pDefault.release());
}

CGroupDataSrcObj* CGroupDataSrcArray::FindDefaultSite() const
{
    for (int i = 0; i < GetSize(); ++i) {
        if (GetAt(i)->IsDefaultSite())
            return GetAt(i);
    }
    return nullptr;
}

CGroupDataSrcObj* CGroupDataSrcArray::AddDefaultSite()
{
    if (FindDefaultSite() != nullptr)
        return nullptr;
    auto pDefault = std::make_unique<CGroupDataSrcObj>();
    pDefault->InitDefault();
    CGroupDataSrcObj* pAdded = pDefault.get();
    Add(pDefault.release());
    return pAdded;
}

CGroupDataSrcObj* CGroupDataSrcArray::GetDefaultSite()
{
    if (CGroupDataSrcObj* pExisting = FindDefaultSite())
        return pExisting;
    return AddDefaultSite();
}

void CGroupDataSrcArray::ResolvePointers(const std::vector<CBaseDataSrc*>& dataSrcs)
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->ResolvePointers(dataSrcs);
}

BOOL CGroupDataSrcArray::RemoveDevice(int nIndex, const CBaseDataSrc* pDataSrc)
{
    // A file may name a data source in more than one group, or twice in one;
    // a member left behind would point at the deleted data source.
    BOOL bHeld = FALSE;
    for (int i = 0; i < GetSize(); ++i) {
        while (GetAt(i)->RemoveDataSrc(nIndex, pDataSrc))
            bHeld = TRUE;
    }
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->ShiftIndicesAbove(nIndex);
    return bHeld;
}

void CGroupDataSrcArray::RemapIndices(const std::function<int(int)>& mapIndex)
{
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->RemapIndices(mapIndex);
}

void CGroupDataSrcArray::Serialize(CArchive& ar)
{
    SerializeAllOrNothing(ar, kRecordVersion, "CGroupDataSrcArray", "group");
}
