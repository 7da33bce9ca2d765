#include "datasrc/CGroupDataSrcArray.h"

#include "platform/afx/CArchive.h"

#include <algorithm>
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

std::vector<CString> CGroupDataSrcArray::RemoveInvalidMembers(int nDataSrcCount)
{
    std::vector<CString> removed;
    // The group that holds each data source so far; -1 for none.
    std::vector<int> holder(static_cast<std::size_t>(std::max(nDataSrcCount, 0)), -1);
    for (int g = 0; g < GetSize(); ++g) {
        CGroupDataSrcObj& group = *GetAt(g);
        for (int m = 0; m < group.GetNumMembers();) {
            const int nIndex = group.GetMemberID(m);
            CString line;
            if (nIndex < 0 || nIndex >= nDataSrcCount) {
                line.Format("'%s': member %d names data source %u, which the project does not have.",
                            group.GetName().GetString(), m + 1, static_cast<unsigned int>(nIndex));
            } else if (holder[static_cast<std::size_t>(nIndex)] >= 0) {
                line.Format("'%s': data source %d is already in '%s'.", group.GetName().GetString(), nIndex,
                            GetAt(holder[static_cast<std::size_t>(nIndex)])->GetName().GetString());
            } else {
                holder[static_cast<std::size_t>(nIndex)] = g;
                ++m;
                continue;
            }
            removed.push_back(line);
            group.RemoveAt(m);
        }
    }
    return removed;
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

CString DescribeRemovedMembers(LPCTSTR what, const std::vector<CString>& removed)
{
    CString text;
    text.Format("The project's %s name data sources that it does not have, or one data source twice. These "
                "members were removed; every data source and its data are kept:",
                what);
    for (const CString& line : removed)
        text += "\n" + line;
    return text;
}
