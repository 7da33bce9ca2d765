#include "settings/CColorProp.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CColorProp, CObject, 1)

CColorProp& CColorProp::operator=(const CColorProp& other)
{
    m_crText = other.m_crText;
    m_crBack = other.m_crBack;
    m_nOpaque = other.m_nOpaque;
    m_nReserved = other.m_nReserved;
    m_crAlarmText = other.m_crAlarmText;
    m_crAlarmBack = other.m_crAlarmBack;
    m_nAlarmOpaque = other.m_nAlarmOpaque;
    return *this;
}

bool CColorProp::operator==(const CColorProp& other) const
{
    return m_crText == other.m_crText && m_crBack == other.m_crBack && m_nOpaque == other.m_nOpaque
        && m_nReserved == other.m_nReserved && m_crAlarmText == other.m_crAlarmText
        && m_crAlarmBack == other.m_crAlarmBack && m_nAlarmOpaque == other.m_nAlarmOpaque;
}

void CColorProp::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_crText << m_crBack << m_nOpaque << m_crAlarmText << m_crAlarmBack << m_nAlarmOpaque
           << m_nReserved;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_crText >> m_crBack >> m_nOpaque >> m_crAlarmText >> m_crAlarmBack >> m_nAlarmOpaque;
    if (nVersion >= 2)
        ar >> m_nReserved;
    else
        m_nReserved = 0;
}
