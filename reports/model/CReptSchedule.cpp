#include "reports/model/CReptSchedule.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CReptSchedule, CObject, 1)

CReptSchedule::CReptSchedule() {}
void CReptSchedule::SetDestination(int n) { m_nDestination = n; }
void CReptSchedule::SetEmailAddress(const CString& s) { m_strEmailAddress = s; }
void CReptSchedule::SetSubject(const CString& s) { m_strSubject = s; }
void CReptSchedule::SetURL(const CString& s) { m_strURL = s; }
void CReptSchedule::SetLogin(const CString& s) { m_strLogin = s; }
void CReptSchedule::SetPassword(const CString& s) { m_strPassword = s; }
void CReptSchedule::SetOutputFormat(int n) { m_nOutputFormat = n; }
void CReptSchedule::SetUseFixedFileName(BOOL b) { m_bUseFixedFileName = b; }
void CReptSchedule::SetFixedFileName(const CString& s) { m_strFixedFileName = s; }
void CReptSchedule::SetCreateIndexPage(BOOL b) { m_bCreateIndexPage = b; }
void CReptSchedule::SetIndexPageName(const CString& s) { m_strIndexPageName = s; }
void CReptSchedule::SetFolder(const CString& s) { m_strFolder = s; }
void CReptSchedule::Serialize(CArchive&) {}
