#include "core/ImportDefinition.h"

#include <memory>

namespace {

bool IsFilterBit(int nBit)
{
    return nBit >= 0 && nBit < CImportColumn::FilterBitCount;
}

bool IsLimit(int nLimit)
{
    return nLimit >= 0 && nLimit < CImportColumn::LimitCount;
}

} // namespace

BOOL CImportColumn::GetFilterBit(int nBit) const
{
    if (!IsFilterBit(nBit))
        return FALSE;
    return (m_dwFilter >> nBit) & 1 ? TRUE : FALSE;
}

void CImportColumn::SetFilterBit(int nBit, BOOL bSet)
{
    if (!IsFilterBit(nBit))
        return;
    if (bSet)
        m_dwFilter |= 1u << nBit;
    else
        m_dwFilter &= ~(1u << nBit);
}

double CImportColumn::GetLimit(int nLimit) const
{
    return IsLimit(nLimit) ? m_dLimits[nLimit] : 0.0;
}

void CImportColumn::SetLimit(int nLimit, double dValue)
{
    if (IsLimit(nLimit))
        m_dLimits[nLimit] = dValue;
}

BOOL CImportColumn::IsFilteredOut(double dValue) const
{
    if (GetFilterBit(FilterEqual) && dValue == m_dLimits[LimitEqual])
        return TRUE;
    if (GetFilterBit(FilterNotEqual) && dValue != m_dLimits[LimitNotEqual])
        return TRUE;
    if (GetFilterBit(FilterLessThan) && dValue < m_dLimits[LimitLessThan])
        return TRUE;
    if (GetFilterBit(FilterGreaterThan) && dValue > m_dLimits[LimitGreaterThan])
        return TRUE;
    if (GetFilterBit(FilterInRange) && dValue > m_dLimits[LimitRangeLow] && dValue < m_dLimits[LimitRangeHigh])
        return TRUE;
    return FALSE;
}

void CImportColumnArray::Copy(const CImportColumnArray& src)
{
    DeleteAll();
    for (int i = 0; i < src.GetSize(); ++i) {
        const CImportColumn* pSource = src.GetAt(i);
        Add(pSource != nullptr ? new CImportColumn(*pSource) : nullptr);
    }
}
