#include "datasrc/CGroupDataSrcObj.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CGroupDataSrcObj, CObject, 1)

std::vector<CBaseDataSrc*> DataSrcList(const CPtrArray& dataSrcs)
{
    std::vector<CBaseDataSrc*> list;
    list.reserve(static_cast<std::size_t>(dataSrcs.GetSize()));
    for (int i = 0; i < dataSrcs.GetSize(); ++i)
        list.push_back(static_cast<CBaseDataSrc*>(dataSrcs.GetAt(i)));
    return list;
}

void CGroupDataSrcObj::CopyFrom(const CGroupDataSrcObj& other)
{
    if (&other == this)
        return;
    m_strName = other.m_strName;
    m_strDescription = other.m_strDescription;
    m_memberIDs.Copy(other.m_memberIDs);
    m_bCommonComm = other.m_bCommonComm;
    m_members = other.m_members;
}

void CGroupDataSrcObj::InitDefault(const std::vector<CBaseDataSrc*>& dataSrcs)
{
    InitDefault();
    for (std::size_t i = 0; i < dataSrcs.size(); ++i)
        AddDataSrc(static_cast<int>(i), dataSrcs[i]);
}

void CGroupDataSrcObj::InitDefault()
{
    m_strName = kDefaultSiteName;
    ClearMembers();
    m_bCommonComm = 0;
}

BOOL CGroupDataSrcObj::IsDefaultSite() const
{
    return m_strName.CompareNoCase(kDefaultSiteName) == 0;
}

int CGroupDataSrcObj::ResolvePointers(const std::vector<CBaseDataSrc*>& dataSrcs)
{
    m_members.assign(static_cast<std::size_t>(GetNumMembers()), nullptr);
    for (int i = 0; i < GetNumMembers(); ++i) {
        const DWORD dwIndex = m_memberIDs.GetAt(i);
        if (dwIndex < dataSrcs.size()) {
            m_members[static_cast<std::size_t>(i)] = dataSrcs[dwIndex];
            continue;
        }
        GetDebugObj().DiagPrintf("Group '%s': member %d names data source %u, which the project does not have.\r\n",
                                 m_strName, i, dwIndex);
    }
    return GetNumMembers();
}

int CGroupDataSrcObj::AddDataSrc(int nIndex, CBaseDataSrc* pDataSrc)
{
    m_memberIDs.Add(static_cast<DWORD>(nIndex));
    m_members.push_back(pDataSrc);
    return GetNumMembers() - 1;
}

BOOL CGroupDataSrcObj::RemoveAt(int nPosition)
{
    if (!HasMember(nPosition))
        return FALSE;
    m_memberIDs.RemoveAt(nPosition);
    m_members.erase(m_members.begin() + nPosition);
    return TRUE;
}

BOOL CGroupDataSrcObj::RemoveDataSrc(int nIndex, const CBaseDataSrc* pDataSrc)
{
    for (int i = 0; i < GetNumMembers(); ++i) {
        if (GetMemberID(i) != nIndex)
            continue;
        if (GetMemberDataSrc(i) != pDataSrc)
            GetDebugObj().DiagLine("RemoveDataSrc from group: unmatched ptr.");
        return RemoveAt(i);
    }
    return FALSE;
}

void CGroupDataSrcObj::ShiftIndicesAbove(int nIndex)
{
    for (int i = 0; i < GetNumMembers(); ++i) {
        if (GetMemberID(i) > nIndex)
            m_memberIDs.SetAt(i, m_memberIDs.GetAt(i) - 1);
    }
}

void CGroupDataSrcObj::RemapIndices(const std::function<int(int)>& mapIndex)
{
    for (int i = 0; i < GetNumMembers(); ++i)
        m_memberIDs.SetAt(i, static_cast<DWORD>(mapIndex(GetMemberID(i))));
}

void CGroupDataSrcObj::ClearMembers()
{
    m_memberIDs.RemoveAll();
    m_members.clear();
}

int CGroupDataSrcObj::GetMemberID(int i) const
{
    return HasMember(i) ? static_cast<int>(m_memberIDs.GetAt(i)) : -1;
}

CBaseDataSrc* CGroupDataSrcObj::GetMemberDataSrc(int i) const
{
    return HasMember(i) ? m_members[static_cast<std::size_t>(i)] : nullptr;
}

void CGroupDataSrcObj::Serialize(CArchive& ar)
{
    if (!ar.IsStoring()) {
        Load(ar);
        return;
    }
    ar << kRecordVersion << m_strName;
    m_memberIDs.Serialize(ar);
    ar << m_bCommonComm;
}

// Everything is read before anything changes, so a refused or short record
// leaves the group as it was.
void CGroupDataSrcObj::Load(CArchive& ar)
{
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CGroupDataSrcObj: unknown record version");
    CString name;
    CDWordArray memberIDs;
    int bCommonComm = 0;
    ar >> name;
    memberIDs.Serialize(ar);
    if (nVersion >= 2)
        ar >> bCommonComm;
    m_strName = name;
    m_memberIDs.Copy(memberIDs);
    m_bCommonComm = bCommonComm;
    m_members.assign(static_cast<std::size_t>(GetNumMembers()), nullptr);
}
