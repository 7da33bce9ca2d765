#include "comm/CCommTiming.h"

namespace {

constexpr int kDefaults[CCommTiming::NumValues] = {2, 250, 100, 0, 50, 1510, 0, 0};

bool IsValueIndex(int nIndex)
{
    return nIndex >= 0 && nIndex < CCommTiming::NumValues;
}

} // namespace

void CCommTiming::SetDefaults()
{
    for (int i = 0; i < NumValues; ++i)
        m_values[i] = kDefaults[i];
}

void CCommTiming::Copy(const CCommTiming& other)
{
    for (int i = 0; i < NumValues; ++i)
        m_values[i] = other.m_values[i];
}

void CCommTiming::Max(const CCommTiming& other)
{
    for (int i = 0; i < NumValues; ++i) {
        if (other.m_values[i] > m_values[i])
            m_values[i] = other.m_values[i];
    }
}

int CCommTiming::GetValue(int nIndex) const
{
    return IsValueIndex(nIndex) ? m_values[nIndex] : 0;
}

void CCommTiming::SetValue(int nIndex, int nValue)
{
    if (IsValueIndex(nIndex))
        m_values[nIndex] = nValue;
}

bool CCommTiming::operator==(const CCommTiming& other) const
{
    for (int i = 0; i < NumValues; ++i) {
        if (m_values[i] != other.m_values[i])
            return false;
    }
    return true;
}
