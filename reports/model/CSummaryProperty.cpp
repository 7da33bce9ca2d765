#include "reports/model/CSummaryProperty.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CSummaryProperty, CObject, 1)

CSummaryProperty::CSummaryProperty() {}
const CString& CSummaryProperty::GetText(int) const { return m_texts[0]; }
void CSummaryProperty::SetText(int, const CString&) {}
void CSummaryProperty::Serialize(CArchive&) {}
