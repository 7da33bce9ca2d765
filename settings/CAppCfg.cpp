#include "settings/CAppCfg.h"

#include "core/ProgramPaths.h"
#include "settings/ConfigFileSave.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kBuiltInLegacyPassword = "Grimlet5836";
// Version-2 files kept these suffixes on the host folders.
constexpr const char* kOldFTPDirSuffix = "/webdbxml";
constexpr const char* kOldWWWDirSuffix = "webdb";
constexpr int kFirstWebDBVersion = 2;

CString& LegacyPassword()
{
    static CString password = kBuiltInLegacyPassword;
    return password;
}

CString Key(LPCTSTR name, const CString& suffix)
{
    return CString(name) + suffix;
}

void CutFrom(CString& text, LPCTSTR marker)
{
    int at = text.Find(marker);
    if (at >= 0)
        text.Truncate(at);
}


} // namespace

CAppCfg::CAppCfg()
{
    SetMagicWords(MagicKorv, MagicAppCfg);
    m_SupervisorPassword.SetPassword("");
}

CAppCfg::~CAppCfg() = default;

CString CAppCfg::GetConfigPath()
{
    return MakeProgramPath("_quorix.qcf", PATH_SYSTEM);
}

const CString& CAppCfg::GetLegacySupervisorPassword()
{
    return LegacyPassword();
}

void CAppCfg::SetLegacySupervisorPassword(const CString& password)
{
    LegacyPassword() = password;
}

CString CAppCfg::GetBuiltInLegacySupervisorPassword()
{
    return kBuiltInLegacyPassword;
}

BOOL CAppCfg::SetSupervisorPassword(LPCTSTR plain, CString* pReason)
{
    CPassword password;
    password.SetPassword(plain);
    if (!CanStoreConfigText("SupervisorPassword", password.GetScrambled(), pReason))
        return FALSE;
    m_SupervisorPassword.SetScrambled(password.GetScrambled());
    return TRUE;
}

CWebDBHost* CAppCfg::GetWebDBHost(int nIndex) const
{
    return nIndex >= 0 && nIndex < m_Hosts.GetSize() ? m_Hosts.GetAt(nIndex) : nullptr;
}

BOOL CAppCfg::Load()
{
    SetFileName(GetConfigPath());
    if (!OpenFile(OpenRead)) {
        SetDefaultWebDBHosts(m_Hosts);
        return FALSE;
    }
    BOOL bLoaded = LoadContent();
    Close();
    return bLoaded;
}

BOOL CAppCfg::LoadContent()
{
    if (!ReadFileVersion() || !ReadProgVersion())
        return FALSE;
    CString stored;
    if (!ReadText(stored, "SupervisorPassword"))
        return FALSE;
    if (stored == GetLegacySupervisorPassword())
        stored.Empty();
    m_SupervisorPassword.SetScrambled(stored);
    LONG value = 0;
    if (!ReadNumber(value, "AutoDetectSonde"))
        return FALSE;
    m_nAutoDetectSonde = value;
    if (!ReadNumber(value, "SendESCToSonde"))
        return FALSE;
    m_nSendESCToSonde = value;
    if (GetFileVersion() < kFirstWebDBVersion) {
        SetDefaultWebDBHosts(m_Hosts);
        return TRUE;
    }
    return ReadWebDBAccount(m_Account) && ReadWebDBHosts();
}

BOOL CAppCfg::ReadText(CString& value, LPCTSTR key)
{
    return ReadStringVar(value, key);
}

BOOL CAppCfg::ReadPassword(CPassword& password, LPCTSTR key)
{
    CString stored;
    if (!ReadStringVar(stored, key))
        return FALSE;
    password.SetScrambled(stored);
    return TRUE;
}

BOOL CAppCfg::ReadNumber(LONG& value, LPCTSTR key)
{
    return ReadVar(value, key);
}

BOOL CAppCfg::ReadWebDBAccount(CWebDBAccount& account)
{
    return ReadText(account.m_strUserName, "WebDBAccountUserName")
        && ReadPassword(account.m_Password, "WebDBAccountPassword")
        && ReadText(account.m_strDBName, "WebDBAccountDBName") && ReadAccountHost(account.m_Host)
        && ReadWebDBTheme(account.m_Theme);
}

BOOL CAppCfg::ReadAccountHost(CWebDBHost& host)
{
    return ReadHost(host, "");
}

BOOL CAppCfg::ReadHost(CWebDBHost& host, const CString& suffix)
{
    BOOL bRead = ReadText(host.m_strName, Key("WebDBHostName", suffix))
        && ReadText(host.m_strFTPURL, Key("WebDBHostFTPURL", suffix))
        && ReadText(host.m_strFTPUser, Key("WebDBHostFTPUser", suffix))
        && ReadPassword(host.m_FTPPassword, Key("WebDBHostFTPPwd", suffix))
        && ReadText(host.m_strFTPDir, Key("WebDBHostFTPDir", suffix))
        && ReadText(host.m_strWWWURL, Key("WebDBHostWWWURL", suffix))
        && ReadText(host.m_strWWWUser, Key("WebDBHostWWWUser", suffix))
        && ReadPassword(host.m_WWWPassword, Key("WebDBHostWWWPwd", suffix))
        && ReadText(host.m_strWWWDir, Key("WebDBHostWWWDir", suffix))
        && ReadText(host.m_strSQLHost, Key("WebDBHostSQLHost", suffix));
    if (bRead && GetFileVersion() < CurrentFileVersion) {
        CutFrom(host.m_strFTPDir, kOldFTPDirSuffix);
        CutFrom(host.m_strWWWDir, kOldWWWDirSuffix);
    }
    return bRead;
}

BOOL CAppCfg::ReadWebDBTheme(CWebDBTheme& theme)
{
    LONG colors[CWebDBTheme::NumColors] = {};
    static constexpr const char* kColorKeys[CWebDBTheme::NumColors] = {
        "WebDBThemeCompanyTextColor", "WebDBThemeHeadMsgTextColor", "WebDBThemeHeadLinkBackColor",
        "WebDBThemeBoxTopBackColor", "WebDBThemeFooterBackColor"};
    BOOL bRead = ReadText(theme.m_strName, "WebDBThemeName")
        && ReadText(theme.m_strStyleSheet, "WebDBThemeStyleSheet")
        && ReadText(theme.m_strHeadImgFile, "WebDBThemeHeadImgFile")
        && ReadText(theme.m_strHeadCompany, "WebDBThemeHeadCompany")
        && ReadText(theme.m_strHeadMsg, "WebDBThemeHeadMsg");
    for (int i = 0; bRead && i < CWebDBTheme::NumColors; ++i)
        bRead = ReadNumber(colors[i], kColorKeys[i]);
    if (!bRead)
        return FALSE;
    theme.m_crCompanyText = static_cast<COLORREF>(colors[0]);
    theme.m_crHeadMsgText = static_cast<COLORREF>(colors[1]);
    theme.m_crHeadLinkBack = static_cast<COLORREF>(colors[2]);
    theme.m_crBoxTopBack = static_cast<COLORREF>(colors[3]);
    theme.m_crFooterBack = static_cast<COLORREF>(colors[4]);

    LONG nLinks = 0;
    if (!ReadNumber(nLinks, "WebDBThemeNumLink"))
        return FALSE;
    theme.m_LinkTexts.RemoveAll();
    theme.m_LinkURLs.RemoveAll();
    for (int i = 0; i < nLinks; ++i) {
        CString suffix;
        suffix.Format("%d", i);
        CString text;
        CString url;
        if (!ReadText(text, Key("WebDBThemeLinkText", suffix)) || !ReadText(url, Key("WebDBThemeLinkURL", suffix)))
            return FALSE;
        theme.m_LinkTexts.Add(text);
        theme.m_LinkURLs.Add(url);
    }
    return TRUE;
}

BOOL CAppCfg::ReadWebDBHosts()
{
    m_Hosts.DeleteAll();
    LONG nHosts = 0;
    if (!ReadNumber(nHosts, "NumWebDBHost"))
        return FALSE;
    for (int i = 0; i < nHosts; ++i) {
        CString suffix;
        suffix.Format("%d", i);
        auto host = std::make_unique<CWebDBHost>();
        if (!ReadHost(*host, suffix))
            return FALSE;
        m_Hosts.Add(host.release());
    }
    return TRUE;
}

BOOL CAppCfg::Save()
{
    return SaveConfigFileReplacing(*this, GetConfigPath(), [this] { return WriteContent(); }, m_strLastSaveError);
}

BOOL CAppCfg::WriteContent()
{
    return WriteFileVersion(CurrentFileVersion) && WriteProgVersion(ConfigProgVersion())
        && WriteStringVar(m_SupervisorPassword.GetScrambled(), "SupervisorPassword")
        && WriteLongVar(m_nAutoDetectSonde, "AutoDetectSonde") && WriteLongVar(m_nSendESCToSonde, "SendESCToSonde")
        && WriteWebDBAccount(m_Account) && WriteWebDBHosts();
}

BOOL CAppCfg::WriteWebDBAccount(const CWebDBAccount& account)
{
    return WriteStringVar(account.m_strUserName, "WebDBAccountUserName")
        && WriteStringVar(account.m_Password.GetScrambled(), "WebDBAccountPassword")
        && WriteStringVar(account.m_strDBName, "WebDBAccountDBName") && WriteAccountHost(account.m_Host)
        && WriteWebDBTheme(account.m_Theme);
}

BOOL CAppCfg::WriteAccountHost(const CWebDBHost& host)
{
    return WriteHost(host, "");
}

BOOL CAppCfg::WriteHost(const CWebDBHost& host, const CString& suffix)
{
    return WriteStringVar(host.m_strName, Key("WebDBHostName", suffix))
        && WriteStringVar(host.m_strFTPURL, Key("WebDBHostFTPURL", suffix))
        && WriteStringVar(host.m_strFTPUser, Key("WebDBHostFTPUser", suffix))
        && WriteStringVar(host.m_FTPPassword.GetScrambled(), Key("WebDBHostFTPPwd", suffix))
        && WriteStringVar(host.m_strFTPDir, Key("WebDBHostFTPDir", suffix))
        && WriteStringVar(host.m_strWWWURL, Key("WebDBHostWWWURL", suffix))
        && WriteStringVar(host.m_strWWWUser, Key("WebDBHostWWWUser", suffix))
        && WriteStringVar(host.m_WWWPassword.GetScrambled(), Key("WebDBHostWWWPwd", suffix))
        && WriteStringVar(host.m_strWWWDir, Key("WebDBHostWWWDir", suffix))
        && WriteStringVar(host.m_strSQLHost, Key("WebDBHostSQLHost", suffix));
}

BOOL CAppCfg::WriteWebDBTheme(const CWebDBTheme& theme)
{
    BOOL bWritten = WriteStringVar(theme.m_strName, "WebDBThemeName")
        && WriteStringVar(theme.m_strStyleSheet, "WebDBThemeStyleSheet")
        && WriteStringVar(theme.m_strHeadImgFile, "WebDBThemeHeadImgFile")
        && WriteStringVar(theme.m_strHeadCompany, "WebDBThemeHeadCompany")
        && WriteStringVar(theme.m_strHeadMsg, "WebDBThemeHeadMsg")
        && WriteLongVar(static_cast<LONG>(theme.m_crCompanyText), "WebDBThemeCompanyTextColor")
        && WriteLongVar(static_cast<LONG>(theme.m_crHeadMsgText), "WebDBThemeHeadMsgTextColor")
        && WriteLongVar(static_cast<LONG>(theme.m_crHeadLinkBack), "WebDBThemeHeadLinkBackColor")
        && WriteLongVar(static_cast<LONG>(theme.m_crBoxTopBack), "WebDBThemeBoxTopBackColor")
        && WriteLongVar(static_cast<LONG>(theme.m_crFooterBack), "WebDBThemeFooterBackColor");
    int nLinks = std::min(theme.m_LinkTexts.GetSize(), theme.m_LinkURLs.GetSize());
    bWritten = bWritten && WriteLongVar(nLinks, "WebDBThemeNumLink");
    for (int i = 0; bWritten && i < nLinks; ++i) {
        CString suffix;
        suffix.Format("%d", i);
        bWritten = WriteStringVar(theme.m_LinkTexts[i], Key("WebDBThemeLinkText", suffix))
            && WriteStringVar(theme.m_LinkURLs[i], Key("WebDBThemeLinkURL", suffix));
    }
    return bWritten;
}

BOOL CAppCfg::WriteWebDBHosts()
{
    if (!WriteLongVar(m_Hosts.GetSize(), "NumWebDBHost"))
        return FALSE;
    for (int i = 0; i < m_Hosts.GetSize(); ++i) {
        CString suffix;
        suffix.Format("%d", i);
        if (!WriteHost(*m_Hosts.GetAt(i), suffix))
            return FALSE;
    }
    return TRUE;
}
