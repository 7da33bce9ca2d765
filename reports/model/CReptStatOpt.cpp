#include "reports/model/CReptStatOpt.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptStatOpt, CObject, 1)

CReptStatOpt::CReptStatOpt() { m_flags.fill(1); }
CReptStatOpt::CReptStatOpt(const CReptStatOpt& other) : CObject() { m_flags = other.m_flags; }
CReptStatOpt& CReptStatOpt::operator=(const CReptStatOpt& other) { m_flags = other.m_flags; return *this; }
int CReptStatOpt::GetFlag(int) const { return 0; }
void CReptStatOpt::SetFlag(int, int) {}
int CReptStatOpt::GetCount() const { return 0; }
CString CReptStatOpt::GetStatName(int) { return CString(); }
void CReptStatOpt::Serialize(CArchive&) {}
