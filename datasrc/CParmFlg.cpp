#include "datasrc/CParmFlg.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CParmFlg, CObject, 1)

void CParmFlg::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_nCondition << m_dValA << m_dValB << m_nDataFlag << m_dwOptions << m_strReplace;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_nCondition >> m_dValA >> m_dValB >> m_nDataFlag >> m_dwOptions >> m_strReplace;
}

void CParmFlg::Copy(const CParmFlg& src)
{
    m_nCondition = src.m_nCondition;
    m_dValA = src.m_dValA;
    m_dValB = src.m_dValB;
    m_nDataFlag = src.m_nDataFlag;
    m_dwOptions = src.m_dwOptions;
    m_strReplace = src.m_strReplace;
}

BOOL CParmFlg::Matches(double v) const
{
    switch (m_nCondition) {
    case CondEqual:
        return v == m_dValA;
    case CondNotEqual:
        return v != m_dValA;
    case CondLess:
        return v < m_dValA;
    case CondGreater:
        return v > m_dValA;
    case CondBetween:
        return v > m_dValA && v < m_dValB;
    case CondOutside:
        return v > m_dValA || v < m_dValB;
    default:
        return FALSE;
    }
}

DWORD CParmFlg::GetStatusBit() const
{
    // The flag number comes from the project file; a shift by 32 or more
    // would be undefined, so such a rule sets nothing.
    if (m_nDataFlag < 0 || m_nDataFlag > 31)
        return 0;
    return DWORD{1} << m_nDataFlag;
}
