#include "settings/CWebDB.h"

#include <memory>

namespace {

// The web data service's host as every build has shipped it.
constexpr const char* kServiceName = "floxweb";
constexpr const char* kServiceUser = "floxweb";
constexpr const char* kServiceFTPURL = "ftp://ftp.floxweb.example";
constexpr const char* kServiceWWWURL = "http://www.floxweb.example";
constexpr const char* kServiceFTPDir = "/public_html";
constexpr const char* kBuiltInHostPassword = "pembrok48";

struct LinkPair {
    const char* text;
    const char* url;
};

// The header links of a new theme: the maker, its distributor and three
// public agencies.
constexpr LinkPair kDefaultLinks[] = {
    {"Korvane", "https://www.korvane.example"},
    {"Halvern Products", "https://www.halvern.example"},
    {"USGS", "https://www.usgs.gov"},
    {"US EPA", "https://www.epa.gov"},
    {"US Army Corps", "https://www.usace.army.mil"},
};

CString& HostPassword()
{
    static CString password = kBuiltInHostPassword;
    return password;
}

bool SameArrays(const CStringArray& a, const CStringArray& b)
{
    if (a.GetSize() != b.GetSize())
        return false;
    for (int i = 0; i < a.GetSize(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

} // namespace

CWebDBHost& CWebDBHost::operator=(const CWebDBHost& other)
{
    m_strName = other.m_strName;
    m_strFTPURL = other.m_strFTPURL;
    m_strFTPUser = other.m_strFTPUser;
    m_FTPPassword.SetScrambled(other.m_FTPPassword.GetScrambled());
    m_strFTPDir = other.m_strFTPDir;
    m_strWWWURL = other.m_strWWWURL;
    m_strWWWUser = other.m_strWWWUser;
    m_WWWPassword.SetScrambled(other.m_WWWPassword.GetScrambled());
    m_strWWWDir = other.m_strWWWDir;
    m_strSQLHost = other.m_strSQLHost;
    return *this;
}

bool CWebDBHost::operator==(const CWebDBHost& other) const
{
    return m_strName == other.m_strName && m_strFTPURL == other.m_strFTPURL && m_strFTPUser == other.m_strFTPUser
        && m_FTPPassword.GetScrambled() == other.m_FTPPassword.GetScrambled() && m_strFTPDir == other.m_strFTPDir
        && m_strWWWURL == other.m_strWWWURL && m_strWWWUser == other.m_strWWWUser
        && m_WWWPassword.GetScrambled() == other.m_WWWPassword.GetScrambled() && m_strWWWDir == other.m_strWWWDir
        && m_strSQLHost == other.m_strSQLHost;
}

CWebDBTheme::CWebDBTheme()
{
    for (const LinkPair& link : kDefaultLinks) {
        m_LinkTexts.Add(link.text);
        m_LinkURLs.Add(link.url);
    }
}

CWebDBTheme& CWebDBTheme::operator=(const CWebDBTheme& other)
{
    m_strName = other.m_strName;
    m_strStyleSheet = other.m_strStyleSheet;
    m_strHeadImgFile = other.m_strHeadImgFile;
    m_strHeadCompany = other.m_strHeadCompany;
    m_strHeadMsg = other.m_strHeadMsg;
    m_crCompanyText = other.m_crCompanyText;
    m_crHeadMsgText = other.m_crHeadMsgText;
    m_crHeadLinkBack = other.m_crHeadLinkBack;
    m_crBoxTopBack = other.m_crBoxTopBack;
    m_crFooterBack = other.m_crFooterBack;
    m_LinkTexts.Copy(other.m_LinkTexts);
    m_LinkURLs.Copy(other.m_LinkURLs);
    return *this;
}

bool CWebDBTheme::operator==(const CWebDBTheme& other) const
{
    return m_strName == other.m_strName && m_strStyleSheet == other.m_strStyleSheet
        && m_strHeadImgFile == other.m_strHeadImgFile && m_strHeadCompany == other.m_strHeadCompany
        && m_strHeadMsg == other.m_strHeadMsg && m_crCompanyText == other.m_crCompanyText
        && m_crHeadMsgText == other.m_crHeadMsgText && m_crHeadLinkBack == other.m_crHeadLinkBack
        && m_crBoxTopBack == other.m_crBoxTopBack && m_crFooterBack == other.m_crFooterBack
        && SameArrays(m_LinkTexts, other.m_LinkTexts) && SameArrays(m_LinkURLs, other.m_LinkURLs);
}

CWebDBAccount& CWebDBAccount::operator=(const CWebDBAccount& other)
{
    m_strUserName = other.m_strUserName;
    m_Password.SetScrambled(other.m_Password.GetScrambled());
    m_strDBName = other.m_strDBName;
    m_Host = other.m_Host;
    m_Theme = other.m_Theme;
    return *this;
}

bool CWebDBAccount::operator==(const CWebDBAccount& other) const
{
    return m_strUserName == other.m_strUserName && m_Password.GetScrambled() == other.m_Password.GetScrambled()
        && m_strDBName == other.m_strDBName && m_Host == other.m_Host && m_Theme == other.m_Theme;
}

void SetDefaultWebDBHosts(CWebDBHostArray& hosts)
{
    hosts.DeleteAll();
    auto user = std::make_unique<CWebDBHost>();
    user->m_strName = "User host";
    user->m_strFTPUser = "webdb";
    user->m_strWWWUser = "webdb";
    user->m_strSQLHost = "localhost";
    hosts.Add(user.release());

    auto service = std::make_unique<CWebDBHost>();
    service->m_strName = kServiceName;
    service->m_strFTPURL = kServiceFTPURL;
    service->m_strFTPUser = kServiceUser;
    service->m_FTPPassword.SetPassword(GetDefaultWebDBHostPassword());
    service->m_strFTPDir = kServiceFTPDir;
    service->m_strWWWURL = kServiceWWWURL;
    service->m_strWWWUser = kServiceUser;
    service->m_WWWPassword.SetPassword(GetDefaultWebDBHostPassword());
    service->m_strSQLHost = "localhost";
    hosts.Add(service.release());
}

const CString& GetDefaultWebDBHostPassword()
{
    return HostPassword();
}

void SetDefaultWebDBHostPassword(const CString& password)
{
    HostPassword() = password;
}

CString GetBuiltInWebDBHostPassword()
{
    return kBuiltInHostPassword;
}
