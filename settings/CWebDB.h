#pragma once
// The web-database records that the application configuration file keeps:
// a host (where the web database's files and pages live), the page theme,
// and the user's account (its own host and theme), with the list of known
// hosts and its two built-in entries.
//
// The built-in web data service host carries a default FTP and WWW
// password; it is a setting (SetDefaultWebDBHostPassword, fed from the
// secrets file: SecretsFile.h) whose default is the password every build has
// used.

#include "core/COwnedPtrArray.h"
#include "core/CPassword.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

class CWebDBHost {
public:
    CWebDBHost() = default;
    CWebDBHost(const CWebDBHost& other) { *this = other; }
    CWebDBHost& operator=(const CWebDBHost& other);
    bool operator==(const CWebDBHost& other) const;
    void Copy(const CWebDBHost& other) { *this = other; }

    CString m_strName;
    CString m_strFTPURL;
    CString m_strFTPUser;
    CPassword m_FTPPassword;
    CString m_strFTPDir;
    CString m_strWWWURL;
    CString m_strWWWUser;
    CPassword m_WWWPassword;
    CString m_strWWWDir;
    CString m_strSQLHost;
};

class CWebDBTheme {
public:
    static constexpr int NumColors = 5;

    // Empty texts, black colours and the five default link pairs.
    CWebDBTheme();
    CWebDBTheme(const CWebDBTheme& other) { *this = other; }
    CWebDBTheme& operator=(const CWebDBTheme& other);
    bool operator==(const CWebDBTheme& other) const;

    CString m_strName;
    CString m_strStyleSheet;
    CString m_strHeadImgFile;
    CString m_strHeadCompany;
    CString m_strHeadMsg;
    COLORREF m_crCompanyText = 0;
    COLORREF m_crHeadMsgText = 0;
    COLORREF m_crHeadLinkBack = 0;
    COLORREF m_crBoxTopBack = 0;
    COLORREF m_crFooterBack = 0;
    // Used in pairs: text i links to URL i.
    CStringArray m_LinkTexts;
    CStringArray m_LinkURLs;
};

class CWebDBAccount {
public:
    CWebDBAccount() = default;
    CWebDBAccount(const CWebDBAccount& other) { *this = other; }
    CWebDBAccount& operator=(const CWebDBAccount& other);
    bool operator==(const CWebDBAccount& other) const;

    CString m_strUserName;
    CPassword m_Password;
    CString m_strDBName;
    CWebDBHost m_Host;
    CWebDBTheme m_Theme;
};

class CWebDBHostArray : public COwnedPtrArray<CWebDBHost> {};

// Empties the list (deleting its records) and appends the user host and the
// host of the web data service.
void SetDefaultWebDBHosts(CWebDBHostArray& hosts);

const CString& GetDefaultWebDBHostPassword();
void SetDefaultWebDBHostPassword(const CString& password);
CString GetBuiltInWebDBHostPassword();
