#include "alarms/CAlarmCond.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(CAlarmCond, CObject, 1)

void CAlarmCond::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion << m_dSetValue1 << m_dResetValue << m_nFlagIndex << static_cast<int>(m_bRangeCond)
           << m_dSetValue2;
        return;
    }
    int nVersion = 0;
    ar >> nVersion;
    if (nVersion < 1 || nVersion > kVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CAlarmCond");
    ar >> m_dSetValue1 >> m_dResetValue;
    if (nVersion > 1)
        ar >> m_nFlagIndex;
    if (nVersion > 2) {
        int nRange = 0;
        ar >> nRange >> m_dSetValue2;
        m_bRangeCond = nRange ? TRUE : FALSE;
    }
}

void CAlarmCond::Copy(const CAlarmCond& other)
{
    m_bRangeCond = other.m_bRangeCond;
    m_dSetValue2 = other.m_dSetValue2;
    m_dSetValue1 = other.m_dSetValue1;
    m_dResetValue = other.m_dResetValue;
    m_nFlagIndex = other.m_nFlagIndex;
}

BOOL CAlarmCond::TestLow(double value, BOOL bActive) const
{
    if (!(m_dSetValue1 < m_dResetValue))
        return FALSE;
    // Once active, only the reset point clears the alarm.
    if (bActive)
        return value < m_dResetValue;
    if (m_bRangeCond)
        return value <= m_dSetValue1 && value > m_dSetValue2;
    return value <= m_dSetValue1;
}

BOOL CAlarmCond::TestHigh(double value, BOOL bActive) const
{
    if (!(m_dSetValue1 > m_dResetValue))
        return FALSE;
    if (bActive)
        return value > m_dResetValue;
    if (m_bRangeCond)
        return value >= m_dSetValue1 && value < m_dSetValue2;
    return value >= m_dSetValue1;
}
