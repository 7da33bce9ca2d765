#include "model/CParmDB.h"

namespace {

int CopyWordList(CWordArray& target, const CWordArray& source)
{
    target.SetSize(source.GetSize());
    for (int i = 0; i < source.GetSize(); ++i)
        target[i] = source[i];
    return target.GetSize();
}

bool ListHolds(const CWordArray& list, int nGroup)
{
    for (int i = 0; i < list.GetSize(); ++i) {
        if (list[i] == nGroup)
            return true;
    }
    return false;
}

} // namespace

const CParmNID* CParmDB::LookupGroup(DWORD dwNID) const
{
    return LookupIdGroup(m_Groups, dwNID);
}

const CParmNID* CParmDB::GetGroup(int nGroup) const
{
    if (nGroup < 0 || nGroup >= m_Groups.GetSize())
        return nullptr;
    return m_Groups[nGroup];
}

const CParmIDRec* CParmDB::GetParmIDRec(int nID) const
{
    if (nID < 0 || nID >= m_ParmIDTable.GetSize())
        return nullptr;
    return m_ParmIDTable[nID];
}

BOOL CParmDB::IsValidNID(DWORD dwNID) const
{
    return LookupGroup(dwNID) != nullptr ? TRUE : FALSE;
}

CString CParmDB::GetNIDGroupName(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    return pGroup != nullptr ? pGroup->GetGroupRecName() : CString();
}

CString CParmDB::GetGroupName(int nGroup) const
{
    if (nGroup < 0)
        return CString();
    return GetNIDGroupName(MakeParmNID(nGroup, 0));
}

CString CParmDB::GetShortGroupName(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    return pGroup != nullptr ? pGroup->GetGroupRecShortName() : CString();
}

CString CParmDB::GetNIDItemName(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    return pGroup != nullptr ? pGroup->GetGroupRecItemName(dwNID) : CString();
}

CString CParmDB::GetShortUnitName(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    return pGroup != nullptr ? pGroup->GetGroupRecItemShortName(dwNID) : CString();
}

CString CParmDB::GetNIDLabel(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    return pGroup != nullptr ? pGroup->GetLabel(dwNID) : CString();
}

int CParmDB::GetPrecision(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    return pGroup != nullptr ? pGroup->GetGroupRecItemPrecision(dwNID) : 0;
}

int CParmDB::GetNIDUnitCount(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    return pGroup != nullptr ? pGroup->GetGroupRecItemCount() : 0;
}

int CParmDB::GetGroupItemCount(int nGroup) const
{
    const CParmNID* pGroup = GetGroup(nGroup);
    return pGroup != nullptr ? pGroup->GetGroupRecItemCount() : 0;
}

int CParmDB::IsCalibratable(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    if (pGroup == nullptr)
        return 0;
    return static_cast<int>(pGroup->m_dwAttrib & CParmNID::AttribCalibratable);
}

WORD CParmDB::GetParmID(DWORD dwNID) const
{
    const CParmNID* pGroup = LookupGroup(dwNID);
    if (pGroup == nullptr)
        return 0;
    return pGroup->GetGroupRecItem(GetNIDItemIndex(dwNID))->m_wParmID;
}

int CParmDB::GetParmIDs(CWordArray& parmIDs, const CDWordArray& nids) const
{
    parmIDs.SetSize(nids.GetSize());
    for (int i = 0; i < nids.GetSize(); ++i)
        parmIDs[i] = GetParmID(nids[i]);
    return parmIDs.GetSize();
}

DWORD CParmDB::FindParmIndex(DWORD dwParmID) const
{
    if (m_ParmIDIndex.empty())
        return FindParmIndexByScan(dwParmID);
    return m_ParmIDIndex[dwParmID & 0xFFFF];
}

DWORD CParmDB::FindParmIndexByScan(DWORD dwParmID) const
{
    const WORD wKey = static_cast<WORD>(dwParmID & 0xFFFF);
    for (int g = 0; g < m_Groups.GetSize(); ++g) {
        const CParmNID* pGroup = m_Groups[g];
        for (int u = 0; u < pGroup->m_Units.GetSize(); ++u) {
            if (pGroup->m_Units[u]->m_wParmID == wKey)
                return MakeParmNID(g, u);
        }
    }
    return 0xFFFFFFFF;
}

int CParmDB::GetGroupIDList(CWordArray& groups) const
{
    return CopyWordList(groups, m_AllGroupIDScope);
}

int CParmDB::GetDorevorGroupIDList(CWordArray& groups) const
{
    return CopyWordList(groups, m_DorevorGroupIDScope);
}

int CParmDB::GetBivioGroupIDList(CWordArray& groups) const
{
    return CopyWordList(groups, m_BivioGroupIDScope);
}

int CParmDB::GetScopeNIDs(CDWordArray& nids) const
{
    for (int i = 0; i < m_GroupIDScope.GetSize(); ++i) {
        const int nGroup = m_GroupIDScope[i];
        const int nUnits = GetGroupItemCount(nGroup);
        for (int u = 0; u < nUnits; ++u)
            nids.Add(MakeParmNID(nGroup, u));
    }
    return m_GroupIDScope.GetSize();
}

double CParmDB::ConvertParmValue(DWORD dwTargetNID, DWORD dwSourceNID, double x) const
{
    const CParmNID* pGroup = LookupGroup(dwSourceNID);
    if (pGroup == nullptr)
        return 0.0;
    return pGroup->Convert(dwTargetNID, dwSourceNID, x);
}

BOOL CParmDB::IsEquivalentGroup(int nGroupA, int nGroupB) const
{
    for (int i = 0; i < m_EquivGroupLists.GetSize(); ++i) {
        const CWordArray& list = *m_EquivGroupLists[i];
        if (ListHolds(list, nGroupA) && ListHolds(list, nGroupB))
            return TRUE;
    }
    return FALSE;
}
