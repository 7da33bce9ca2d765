#pragma once
// A named set of the project's data sources: a site, or an interrogation
// group whose members are read one after the other (over one shared
// connection when its common-comm flag is set). A member is held twice, in
// the same order: as its data-source index (the position in the project's
// data-source list, which is what the project file keeps) and as a pointer
// to the data source, which the group does not own and which is rebuilt
// from the indices after loading (ResolvePointers).
//
// Archive form, version 2: version (32 bits), name, member indices (the
// DWORD-array record: count, then the values), common comm (32 bits).
// Version 1 records end after the indices and load with common comm 0. The
// description is copied with the group but not stored. An unknown version
// or a record cut short raises CArchiveException and leaves the group as it
// was; a loaded group has no member pointers until they are resolved.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

class CBaseDataSrc;

class CGroupDataSrcObj : public CObject {
    DECLARE_SERIAL(CGroupDataSrcObj)
public:
    static constexpr int kRecordVersion = 2;
    // The site that receives every new device; any letter case names it.
    static constexpr const char* kDefaultSiteName = "Default Site";

    CGroupDataSrcObj() = default;

    // Name, description, member indices and pointers, common comm.
    void CopyFrom(const CGroupDataSrcObj& other);

    // Becomes the default site: every data source of the list as a member,
    // at indices 0 to n-1 (none without a list), common comm off.
    void InitDefault(const std::vector<CBaseDataSrc*>& dataSrcs);
    void InitDefault();
    BOOL IsDefaultSite() const;

    // Points every member at the list's data source at its index; a member
    // whose index is not in the list gets no data source, and the
    // diagnostic output says so. Returns the number of members.
    int ResolvePointers(const std::vector<CBaseDataSrc*>& dataSrcs);

    // Appends a member; returns its position.
    int AddDataSrc(int nIndex, CBaseDataSrc* pDataSrc);
    // Removes the member at a position; FALSE when there is none.
    BOOL RemoveAt(int nPosition);
    // Removes the first member with the index, also when its pointer is not
    // the given data source (the diagnostic output then says so); FALSE when
    // no member has the index.
    BOOL RemoveDataSrc(int nIndex, const CBaseDataSrc* pDataSrc);
    // Every member index above the given one moves down by one, as the data
    // sources after a removed one move up in the project's list.
    void ShiftIndicesAbove(int nIndex);
    // Every member index becomes mapIndex(index), as the project's data
    // sources moved; the members keep their data sources.
    void RemapIndices(const std::function<int(int)>& mapIndex);
    void ClearMembers();

    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR name) { m_strName = name; }
    // The group's second name, its description.
    const CString& GetAltName() const { return m_strDescription; }
    void SetAltName(LPCTSTR text) { m_strDescription = text; }
    BOOL GetCommonComm() const { return m_bCommonComm; }
    void SetCommonComm(BOOL bCommonComm) { m_bCommonComm = bCommonComm ? 1 : 0; }
    // The interrogation engine's word for common comm.
    BOOL IsSingleConnection() const { return m_bCommonComm; }

    int GetNumMembers() const { return m_memberIDs.GetSize(); }
    // The data-source index of member i; -1 when there is no member i.
    int GetMemberID(int i) const;
    // The data source of member i; null when there is no member i or its
    // index was not resolved to a data source.
    CBaseDataSrc* GetMemberDataSrc(int i) const;

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);
    BOOL HasMember(int i) const { return i >= 0 && i < GetNumMembers(); }

    CDWordArray m_memberIDs;
    CString m_strName;
    CString m_strDescription;
    int m_bCommonComm = 0;
    std::vector<CBaseDataSrc*> m_members;
};

// The data sources of a pointer array that holds CBaseDataSrc pointers, such
// as the project document's list, in order.
std::vector<CBaseDataSrc*> DataSrcList(const CPtrArray& dataSrcs);
