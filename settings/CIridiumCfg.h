#pragma once
// The satellite-mailbox configuration file System/_quorix.qrd, kept
// enciphered: the POP3 mailbox the Iridium loggers' short-burst messages
// are read from, either the maker's standard mailbox or one the user
// defines (server type nonzero). Key=value lines after the magic words
// "Korv" and "qRD1"; passwords are stored scrambled. Version 1 files hold
// only the standard mailbox.
//
// The standard mailbox's defaults, its password included, are a setting
// (SetStandardMailboxDefaults; the password is fed from the secrets file:
// SecretsFile.h) whose default is what every build shipped.
// Saving writes a new file beside the old one and renames it over it.

#include "core/CCryptoBaseFile.h"
#include "core/CPassword.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

struct CPop3Mailbox {
    CString m_strServer;
    int m_nPort = 0;
    CString m_strUser;
    CString m_strPassword; // plain
};

class CIridiumCfg : public CCryptoBaseFile {
public:
    static constexpr int CurrentFileVersion = 2;
    // The well-known POP3 port.
    static constexpr int Pop3Port = 110;

    CIridiumCfg();
    ~CIridiumCfg() override;

    // FALSE with the members unchanged when the file cannot be opened; a
    // line that does not read ends the load with FALSE.
    BOOL Load();
    // FALSE (old file kept) when it cannot be written.
    BOOL Save();
    const CString& GetLastSaveError() const { return m_strLastSaveError; }

    static CString GetConfigPath();

    // Every value back to its default, the standard mailbox as the setting
    // now has it (scrambled with the key now in force).
    void RestoreDefaults();

    // The mailbox in use: the custom one when the server type is nonzero.
    CString GetServer() const;
    int GetPort() const;
    CString GetUser() const;
    CString GetPassword() const;

    int GetServerType() const { return m_nServerType; }
    void SetServerType(int nType) { m_nServerType = nType; }
    const CString& GetCustomServer() const { return m_strCustomServer; }
    int GetCustomPort() const { return m_nCustomPort; }
    const CString& GetCustomUser() const { return m_strCustomUser; }
    CString GetCustomPassword() const { return m_CustomPassword.GetPassword(); }
    // Each FALSE (value unchanged) when the text could not be stored and
    // read back; pReason receives why.
    BOOL SetCustomServer(LPCTSTR server, CString* pReason = nullptr);
    void SetCustomPort(int nPort) { m_nCustomPort = nPort; }
    BOOL SetCustomUser(LPCTSTR user, CString* pReason = nullptr);
    BOOL SetCustomPassword(LPCTSTR plain, CString* pReason = nullptr);

    // The standard mailbox a new object starts with.
    static CPop3Mailbox GetStandardMailboxDefaults();
    static void SetStandardMailboxDefaults(const CPop3Mailbox& mailbox);
    static CPop3Mailbox GetBuiltInStandardMailbox();

private:
    BOOL LoadContent();
    BOOL WriteContent();

    CString m_strServer;
    int m_nPort = Pop3Port;
    CString m_strUser;
    CPassword m_Password;
    int m_nServerType = 0;
    CString m_strCustomServer;
    int m_nCustomPort = Pop3Port;
    CString m_strCustomUser;
    CPassword m_CustomPassword;
    CString m_strLastSaveError;
};
