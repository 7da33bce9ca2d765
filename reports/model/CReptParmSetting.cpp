#include "reports/model/CReptParmSetting.h"

#include "reports/model/ReptRecordArchive.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptParmSetting, CObject, 1)

using reptrecord::Change;

CReptParmSetting::CReptParmSetting()
{
    // A new setting is no edit.
    const CQuietStateChanges constructing;
    for (int i = 0; i < CReptStatOpt::kNumStat; ++i)
        m_StatOpt.SetFlag(i, i == CReptStatOpt::kStatAvg ? 1 : 0);
}

CReptParmSetting::CReptParmSetting(const CReptParmSetting& other) : CObject()
{
    *this = other;
}

CReptParmSetting& CReptParmSetting::operator=(const CReptParmSetting& other)
{
    m_dwSampleUnitId = other.m_dwSampleUnitId;
    m_dwParmAddr = other.m_dwParmAddr;
    m_nPrecision = other.m_nPrecision;
    m_nReserved = other.m_nReserved;
    m_nFilterType = other.m_nFilterType;
    m_dUpperBound = other.m_dUpperBound;
    m_dLowerBound = other.m_dLowerBound;
    m_StatOpt = other.m_StatOpt;
    return *this;
}

void CReptParmSetting::SetSampleUnitId(DWORD dwId) { Change(m_dwSampleUnitId, dwId); }
void CReptParmSetting::SetParmAddr(DWORD dwAddr) { Change(m_dwParmAddr, dwAddr); }
void CReptParmSetting::SetPrecision(int nPrecision) { Change(m_nPrecision, nPrecision); }
void CReptParmSetting::SetFilterType(int nType) { Change(m_nFilterType, nType); }
void CReptParmSetting::SetUpperBound(double dValue) { Change(m_dUpperBound, dValue); }
void CReptParmSetting::SetLowerBound(double dValue) { Change(m_dLowerBound, dValue); }

void CReptParmSetting::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Version << m_dwSampleUnitId << m_dwParmAddr << m_nPrecision << m_nReserved << m_nFilterType
           << m_dUpperBound << m_dLowerBound;
        m_StatOpt.Serialize(ar);
        return;
    }
    // Read into a copy, so that a short record leaves this setting as it was.
    CReptParmSetting loaded(*this);
    int nVersion = 0;
    ar >> nVersion >> loaded.m_dwSampleUnitId >> loaded.m_dwParmAddr >> loaded.m_nPrecision >> loaded.m_nReserved
        >> loaded.m_nFilterType >> loaded.m_dUpperBound >> loaded.m_dLowerBound;
    loaded.m_StatOpt.Serialize(ar);
    *this = loaded;
}
