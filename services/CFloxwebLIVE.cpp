#include "services/CFloxwebLIVE.h"

#include "comm/CProgressDisplay.h"

CString MakeFloxwebDevUID(LPCTSTR projectUUID, int)
{
    return projectUUID;
}

BOOL ParseFloxwebTStamp(LPCTSTR, time_t&)
{
    return FALSE;
}

BOOL FindFloxwebReplyValue(LPCTSTR, LPCTSTR, CString&)
{
    return FALSE;
}

std::vector<CString> SplitFloxwebReplyLines(const std::string&)
{
    return {};
}

CFloxwebLIVE::CFloxwebLIVE() = default;
CFloxwebLIVE::~CFloxwebLIVE() = default;

void CFloxwebLIVE::SetUserName(LPCTSTR userName) { m_strUserName = userName; }
void CFloxwebLIVE::SetPassword(LPCTSTR password) { m_strPassword = password; }
void CFloxwebLIVE::SetProjectUUID(LPCTSTR projectUUID) { m_strProjectUUID = projectUUID; }
void CFloxwebLIVE::ShowMsg(int, LPCTSTR) {}
void CFloxwebLIVE::HideMsg() {}

BOOL CFloxwebLIVE::PostToFloxwebURLs(LPCTSTR, LPCTSTR, LPCTSTR, CString&) { return FALSE; }
BOOL CFloxwebLIVE::floxwebLIVE_POST(LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, CString&) { return FALSE; }
BOOL CFloxwebLIVE::floxwebLIVE_XMLFilePOST(LPCTSTR, LPCTSTR, BOOL) { return FALSE; }
BOOL CFloxwebLIVE::FloxwebLIVE_1DevRegistration(LPCTSTR, LPCTSTR, LPCTSTR) { return FALSE; }
BOOL CFloxwebLIVE::FloxwebLIVE_QueryLastUpload(time_t&, LPCTSTR, const CParmObj&) { return FALSE; }
BOOL CFloxwebLIVE::FloxwebLIVE_PostStatus(LPCTSTR, LPCTSTR) { return FALSE; }
BOOL CFloxwebLIVE::RegisterProject(CQuorixDoc&) { return FALSE; }
BOOL CFloxwebLIVE::SetupDevices(CQuorixDoc&) { return FALSE; }
void CFloxwebLIVE::Diag(LPCTSTR, BOOL, BOOL) {}
BOOL CFloxwebLIVE::PostToOneTarget(const CString&, LPCTSTR, LPCTSTR, LPCTSTR, LPCTSTR, CString&) { return FALSE; }
