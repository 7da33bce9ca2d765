#include "model/CParmNID.h"

CUnitNID* CParmNID::GetGroupRecItem(int i) const
{
    if (i < 0 || i >= m_Units.GetSize())
        return nullptr;
    return m_Units.GetAt(i);
}

CString CParmNID::GetGroupRecItemName(DWORD dwNID) const
{
    const CUnitNID* pUnit = GetGroupRecItem(GetNIDItemIndex(dwNID));
    return pUnit != nullptr ? pUnit->m_strName : CString();
}

CString CParmNID::GetGroupRecItemShortName(DWORD dwNID) const
{
    const CUnitNID* pUnit = GetGroupRecItem(GetNIDItemIndex(dwNID));
    return pUnit != nullptr ? pUnit->m_strShortName : CString();
}

int CParmNID::GetGroupRecItemPrecision(DWORD dwNID) const
{
    const CUnitNID* pUnit = GetGroupRecItem(GetNIDItemIndex(dwNID));
    return pUnit != nullptr ? pUnit->m_nPrecision : 0;
}

CString CParmNID::GetLabel(DWORD dwNID) const
{
    CString label = m_strName;
    CString unit = GetGroupRecItemName(dwNID);
    if (!unit.IsEmpty())
        label += " (" + unit + ")";
    return label;
}

double CParmNID::Convert(DWORD dwTargetNID, DWORD dwSourceNID, double x) const
{
    const int ia = GetNIDItemIndex(dwTargetNID);
    const int ib = GetNIDItemIndex(dwSourceNID);
    const CUnitNID* pTarget = GetGroupRecItem(ia);
    const CUnitNID* pSource = GetGroupRecItem(ib);
    if (pTarget == nullptr || pSource == nullptr)
        return 0.0;
    if (ia == ib)
        return x;
    if (ib == 0)
        return pTarget->m_FromBase.Evaluate(x);
    const double base = pSource->m_ToBase.Evaluate(x);
    if (ia == 0)
        return base;
    return pTarget->m_FromBase.Evaluate(base);
}

CString CParmNID::GetConvText(int j, int k) const
{
    const CUnitNID* pFrom = GetGroupRecItem(j);
    const CUnitNID* pTo = GetGroupRecItem(k);
    if (j == k || pFrom == nullptr || pTo == nullptr)
        return CString();
    double offset = 0.0;
    double scale = 1.0;
    if (j == 0) {
        offset = pTo->m_FromBase.GetCoefficient(0);
        scale = pTo->m_FromBase.GetCoefficient(1);
    } else if (k == 0) {
        offset = pFrom->m_ToBase.GetCoefficient(0);
        scale = pFrom->m_ToBase.GetCoefficient(1);
    } else {
        const double toBaseOffset = pFrom->m_ToBase.GetCoefficient(0);
        const double toBaseScale = pFrom->m_ToBase.GetCoefficient(1);
        const double fromBaseOffset = pTo->m_FromBase.GetCoefficient(0);
        const double fromBaseScale = pTo->m_FromBase.GetCoefficient(1);
        offset = toBaseOffset * fromBaseScale + fromBaseOffset;
        scale = fromBaseScale * toBaseScale;
    }
    CString text;
    text.Format("%f;%f", offset, scale);
    return text;
}
