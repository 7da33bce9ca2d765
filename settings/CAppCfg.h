#pragma once
// The application configuration file System/_quorix.qcf, kept enciphered:
// the supervisor password, two options of the sonde link and the web
// database settings (the account with its host and theme, and the list of
// known hosts). Key=value lines in a fixed order after the magic words
// "Korv" and "qCF1"; every password is stored in its scrambled form.
//
// File versions: 1 holds the password and the sonde options only; 2 adds
// the web database; 3 stores the host folders whole (a version-2 file had
// "/webdbxml" and "webdb" suffixes that loading cuts off).
//
// The supervisor password an older build used as its default, "Grimlet5836",
// still means "no password" when a file holds it; it is a setting
// (SetLegacySupervisorPassword, fed from the secrets file: SecretsFile.h)
// with that default.
//
// Saving writes a new file beside the old one and renames it over it, so a
// failed save leaves the old file whole.

#include "core/CCryptoBaseFile.h"
#include "core/CPassword.h"
#include "settings/CWebDB.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CAppCfg : public CCryptoBaseFile {
public:
    static constexpr int CurrentFileVersion = 3;

    CAppCfg();
    ~CAppCfg() override;

    // Reads the file. FALSE when it is missing, cannot be opened or a line
    // does not read; values read before the failure keep their new values.
    // A missing or unopenable file installs the built-in host list.
    BOOL Load();
    // Rewrites the file. FALSE (old file kept) when it cannot be written;
    // GetLastSaveError says why.
    BOOL Save();
    const CString& GetLastSaveError() const { return m_strLastSaveError; }

    // The path of the file: "_quorix.qcf" in the System folder.
    static CString GetConfigPath();

    CString GetSupervisorPassword() const { return m_SupervisorPassword.GetPassword(); }
    // FALSE (password unchanged) when its scrambled form could not be stored
    // and read back; pReason receives why.
    BOOL SetSupervisorPassword(LPCTSTR plain, CString* pReason = nullptr);
    int GetAutoDetectSonde() const { return m_nAutoDetectSonde; }
    int GetSendESCToSonde() const { return m_nSendESCToSonde; }

    CWebDBAccount& GetAccount() { return m_Account; }
    CWebDBHostArray& GetWebDBHosts() { return m_Hosts; }
    // The host at the index, or null.
    CWebDBHost* GetWebDBHost(int nIndex) const;

    // The line groups of the file, in file order.
    BOOL ReadWebDBAccount(CWebDBAccount& account);
    BOOL WriteWebDBAccount(const CWebDBAccount& account);
    BOOL ReadAccountHost(CWebDBHost& host);
    BOOL WriteAccountHost(const CWebDBHost& host);
    BOOL ReadWebDBTheme(CWebDBTheme& theme);
    BOOL WriteWebDBTheme(const CWebDBTheme& theme);
    BOOL ReadWebDBHosts();
    BOOL WriteWebDBHosts();

    // The password of older builds' files that means "no password".
    static const CString& GetLegacySupervisorPassword();
    static void SetLegacySupervisorPassword(const CString& password);
    static CString GetBuiltInLegacySupervisorPassword();

private:
    BOOL LoadContent();
    BOOL WriteContent();
    // The ten host lines; suffix is "" for the account host or the index.
    BOOL ReadHost(CWebDBHost& host, const CString& suffix);
    BOOL WriteHost(const CWebDBHost& host, const CString& suffix);
    BOOL ReadText(CString& value, LPCTSTR key);
    BOOL ReadPassword(CPassword& password, LPCTSTR key);
    BOOL ReadNumber(LONG& value, LPCTSTR key);

    CPassword m_SupervisorPassword;
    int m_nAutoDetectSonde = 1;
    int m_nSendESCToSonde = 1;
    CWebDBAccount m_Account;
    CWebDBHostArray m_Hosts;
    CString m_strLastSaveError;
};
