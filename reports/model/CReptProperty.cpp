#include "reports/model/CReptProperty.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptProperty, CObject, 1)

CReptProperty::CReptProperty() {}
CReptProperty::CReptProperty(const CReptProperty& other) : CObject() { *this = other; }
CReptProperty& CReptProperty::operator=(const CReptProperty&) { return *this; }
void CReptProperty::ApplyTimeLimit(time_t) {}
BOOL CReptProperty::PassFilter(double) const { return TRUE; }
void CReptProperty::SetTimeLimitType(int n) { m_nTimeLimitType = n; }
void CReptProperty::SetRefTime(CTime t) { m_RefTime = t; }
void CReptProperty::SetFrom(CTime t) { m_From = t; }
void CReptProperty::SetTo(CTime t) { m_To = t; }
void CReptProperty::SetFilterType(int n) { m_nFilterType = n; }
void CReptProperty::SetFilterInvert(BOOL b) { m_bFilterInvert = b; }
void CReptProperty::SetUpperBound(double d) { m_dUpperBound = d; }
void CReptProperty::SetLowerBound(double d) { m_dLowerBound = d; }
void CReptProperty::SetIncludeGraph(BOOL b) { m_bIncludeGraph = b; }
void CReptProperty::SetIncludeData(BOOL b) { m_bIncludeData = b; }
void CReptProperty::SetIncludeStat(BOOL b) { m_bIncludeStat = b; }
void CReptProperty::SetIncludeSummary(BOOL b) { m_bIncludeSummary = b; }
void CReptProperty::SetShowFieldNote(BOOL b) { m_bShowFieldNote = b; }
void CReptProperty::SetTimeLimitMode(int n) { m_nTimeLimitMode = n; }
void CReptProperty::SetDescending(BOOL b) { m_bDescending = b; }
void CReptProperty::SetContinueFromLast(BOOL b) { m_bContinueFromLast = b; }
void CReptProperty::SetLastReportTime(int n) { m_nLastReportTime = n; }
void CReptProperty::Serialize(CArchive&) {}
