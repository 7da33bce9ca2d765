#include "reports/model/CGraphProperty.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CGraphProperty, CObject, 1)

CGraphProperty::CGraphProperty() {}
void CGraphProperty::SetTracesPerGraph(int n) { m_nTracesPerGraph = n; }
void CGraphProperty::SetCombineYAxis(BOOL b) { m_bCombineYAxis = b; }
void CGraphProperty::SetDisjointGraph(BOOL b) { m_bDisjointGraph = b; }
CTime CGraphProperty::GetMarkerTime(int) const { return CTime(); }
void CGraphProperty::SetMarkerTime(int, CTime) {}
const CString& CGraphProperty::GetMarkerText(int) const { return m_markerTexts[0]; }
void CGraphProperty::SetMarkerText(int, const CString&) {}
void CGraphProperty::Serialize(CArchive&) {}
