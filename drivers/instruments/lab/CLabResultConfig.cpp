#include "drivers/instruments/lab/CLabResultConfig.h"

#include "comm/InetTransfer.h"
#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CInficonConfig, CBaseDevConfig, 1)
IMPLEMENT_SERIAL(CSentexConfig, CBaseDevConfig, 1)

namespace {

constexpr int kFirstWithPosting = 2;

} // namespace

void CLabResultConfig::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kRecordVersion << m_nSetting << m_nLogInterval << m_bLoggerAttached << m_bWebPosting << m_strURL
           << m_strReserved << m_strLoginName << m_strPassword << m_bRunLocal;
        return;
    }
    int nVersion = 0;
    ar >> nVersion >> m_nSetting >> m_nLogInterval >> m_bLoggerAttached;
    if (nVersion <= 1)
        m_bLoggerAttached = 0;
    if (nVersion >= kFirstWithPosting)
        ar >> m_bWebPosting >> m_strURL >> m_strReserved >> m_strLoginName >> m_strPassword >> m_bRunLocal;
}

void CLabResultConfig::Copy(const CLabResultConfig& other)
{
    m_bLoggerAttached = other.m_bLoggerAttached;
    m_nSetting = other.m_nSetting;
    m_nLogInterval = other.m_nLogInterval;
    m_bWebPosting = other.m_bWebPosting;
    m_strURL = other.m_strURL;
    m_strReserved = other.m_strReserved;
    m_strLoginName = other.m_strLoginName;
    m_strPassword = other.m_strPassword;
    m_bRunLocal = other.m_bRunLocal;
}

BOOL CLabResultConfig::CheckWebPosting(CString& strMessage)
{
    strMessage.Empty();
    if (!m_bWebPosting)
        return TRUE;
    m_strURL.Trim();
    m_strLoginName.Trim();
    m_strPassword.Trim();
    if (m_strURL.IsEmpty() || m_strLoginName.IsEmpty() || m_strPassword.IsEmpty()) {
        strMessage = "Empty field.";
        return FALSE;
    }
    const inet::FtpAddress address = inet::ParseFtpAddress(m_strURL.GetString());
    if (!address.ok) {
        strMessage = "Invalid URL.";
        return FALSE;
    }
    if (address.path == "/")
        strMessage = "Warning: URL does not contain directory.";
    return TRUE;
}
