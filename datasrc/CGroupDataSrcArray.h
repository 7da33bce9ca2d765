#pragma once
// The project's sites, or its interrogation groups: an owning array of
// CGroupDataSrcObj, deleted last first when it is emptied, reloaded or
// destroyed. The project document keeps one of each and links their
// members to its data-source list after loading; a project whose sites are
// missing gets the one default site that holds every data source.
//
// Archive form, version 1: version, count (32 bits each), then each group's
// record. An unknown version, a negative count, a refused group or a record
// cut short raises CArchiveException and leaves the array as it was.

#include "datasrc/CGroupDataSrcObj.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"

#include <functional>
#include <vector>

class CBaseDataSrc;

class CGroupDataSrcArray : public COwnedPtrArray<CGroupDataSrcObj> {
    DECLARE_SERIAL(CGroupDataSrcArray)
public:
    static constexpr int kRecordVersion = 1;

    CGroupDataSrcArray() = default;

    // Deletes its groups, then holds a copy of each group of the other
    // array, whose members point to the same data sources.
    void CopyFrom(const CGroupDataSrcArray& other);

    // Deletes its groups and holds the one default site with every data
    // source of the list (CGroupDataSrcObj::InitDefault).
    void ResetToDefault(const std::vector<CBaseDataSrc*>& dataSrcs);
    void ResetToDefault(const CPtrArray& dataSrcs) { ResetToDefault(DataSrcList(dataSrcs)); }

    // The default site: the first group that IsDefaultSite, or null.
    CGroupDataSrcObj* FindDefaultSite() const;
    // Appends an empty default site and returns it; null, and nothing
    // added, when the array has one already.
    CGroupDataSrcObj* AddDefaultSite();
    // The existing default site, or a new empty one appended.
    CGroupDataSrcObj* GetDefaultSite();

    // Every group points its members at the data sources of the list.
    void ResolvePointers(const std::vector<CBaseDataSrc*>& dataSrcs);
    void ResolvePointers(const CPtrArray& dataSrcs) { ResolvePointers(DataSrcList(dataSrcs)); }

    // A member whose index names no data source of a list of nDataSrcCount,
    // or a data source that an earlier member (of this or an earlier group)
    // already holds, is removed: a data source belongs to at most one group.
    // One line per removed member says which and why, for the caller to
    // show; no data source is lost, it is only left in fewer groups.
    std::vector<CString> RemoveInvalidMembers(int nDataSrcCount);

    // A data source leaves the project: every member with its index leaves
    // its group, and the indices above it move down by one in every group,
    // so that they keep naming the same data sources in the shortened list.
    // TRUE when some group held it.
    BOOL RemoveDevice(int nIndex, const CBaseDataSrc* pDataSrc);
    // A data source moved in the project's list: every group's member
    // indices become mapIndex(index).
    void RemapIndices(const std::function<int(int)>& mapIndex);

    void Serialize(CArchive& ar) override;
};

// The message that tells the user which members RemoveInvalidMembers
// removed from the project's sites or interrogation groups (what).
CString DescribeRemovedMembers(LPCTSTR what, const std::vector<CString>& removed);
