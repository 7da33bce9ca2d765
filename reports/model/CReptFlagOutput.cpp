#include "reports/model/CReptFlagOutput.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptFlagOutput, CObject, 1)

CReptFlagOutput::CReptFlagOutput() {}
CReptFlagOutput::CReptFlagOutput(const CReptFlagOutput& other) : CObject() { *this = other; }
CReptFlagOutput& CReptFlagOutput::operator=(const CReptFlagOutput&) { return *this; }
void CReptFlagOutput::SetFlagColumnMode(int n) { m_nFlagColumnMode = n; }
int CReptFlagOutput::GetMode(int) const { return 0; }
void CReptFlagOutput::SetMode(int, int) {}
const CString& CReptFlagOutput::GetText(int) const { return m_texts[0]; }
void CReptFlagOutput::SetText(int, const CString&) {}
int CReptFlagOutput::ClassifyStatus(DWORD) { return kNoFlagKind; }
CString CReptFlagOutput::FormatCell(const CTimeStampData&, int, int, BOOL) const { return CString(); }
void CReptFlagOutput::FormatSample(const CTimeStampData&, int, CString&, CString&) const {}
void CReptFlagOutput::Serialize(CArchive&) {}
