#include "reports/model/CReptParmSetting.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptParmSetting, CObject, 1)

CReptParmSetting::CReptParmSetting() {}
CReptParmSetting::CReptParmSetting(const CReptParmSetting& other) : CObject() { *this = other; }
CReptParmSetting& CReptParmSetting::operator=(const CReptParmSetting&) { return *this; }
void CReptParmSetting::SetSampleUnitId(DWORD d) { m_dwSampleUnitId = d; }
void CReptParmSetting::SetParmAddr(DWORD d) { m_dwParmAddr = d; }
void CReptParmSetting::SetPrecision(int n) { m_nPrecision = n; }
void CReptParmSetting::SetFilterType(int n) { m_nFilterType = n; }
void CReptParmSetting::SetUpperBound(double d) { m_dUpperBound = d; }
void CReptParmSetting::SetLowerBound(double d) { m_dLowerBound = d; }
void CReptParmSetting::Serialize(CArchive&) {}
