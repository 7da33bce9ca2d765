#pragma once
// The " Email/FTP " page of the System Setup sheet: how the program sends
// e-mail (MAPI or SMTP), the SMTP sender, format, server and login, two FTP
// options, and a test e-mail sent with the page's settings.

#include "platform/ui/CPropertySheet.h"

// What the test e-mail needs of the mail subsystem: the recipient prompt
// and the program's e-mail sending routine. The mail subsystem registers
// one at start-up; tests plug in their own.
class CSetupMailSender {
public:
    virtual ~CSetupMailSender() = default;
    // Asks the user for an e-mail address; FALSE on Cancel.
    virtual BOOL PromptRecipient(CString& strAddress, CWnd* pParentWnd) = 0;
    // Sends a message without attachment with the settings in force,
    // reporting its own errors (success is the caller's to report); TRUE
    // when it was sent.
    virtual BOOL SendMail(LPCTSTR lpszTo, LPCTSTR lpszSubject, LPCTSTR lpszBody) = 0;
};

CSetupMailSender* GetSetupMailSender();
// Registers a sender (nullptr removes it). The caller keeps ownership.
void SetSetupMailSender(CSetupMailSender* pSender);

class CSMTPSetupPage : public CPropertyPage {
public:
    enum { IDD = 23083 };
    enum Protocol : int { ProtocolUnset = -1, ProtocolMAPI = 0, ProtocolSMTP = 1 };
    enum Authentication : int { AuthNone = 0, AuthCramMD5 = 1, AuthLogin = 2, AuthLoginPlain = 3 };
    // As the SMTP settings store the connection security.
    enum Security : int { SecurityStartTlsWhenOffered = 0, SecurityStartTlsRequired = 1, SecuritySmtps = 2 };
    static constexpr const char* kAnyAddress = "ANY_IP_ADDRESS";
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 32000;

    CSMTPSetupPage();

    // The character set of an encoding list entry; empty outside the list.
    static CString GetEncodingCharset(int nEntry);
    static int GetEncodingCount();
    static CString GetEncodingName(int nEntry);

    // The page fields.
    int m_nProtocol = ProtocolUnset;
    CString m_strSenderName;
    CString m_strSenderAddress;
    CString m_strEncodingName;
    CString m_strCharset;
    int m_bMIME = 0;
    int m_bHTML = 0;
    CString m_strHost;
    int m_nPort = 25;
    int m_nAuthentication = AuthNone;
    CString m_strUserName;
    CString m_strPassword;
    int m_bAutoConnect = 0;
    CString m_strBindAddress;
    int m_bPassiveFTP = 0;
    int m_bAppendFTP = 0;
    // Beside the SMTP server settings: how the link is secured and a file
    // of certificates trusted besides the system's.
    int m_nSecurity = SecurityStartTlsWhenOffered;
    CString m_strTrustedCertificates;

    BOOL OnApply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    afx_msg void OnMapi();
    afx_msg void OnSmtp();
    afx_msg void OnAuthenticationChange();
    afx_msg void OnHtmlFormat();
    afx_msg void OnTestEmail();
    afx_msg void OnBrowseCertificates();
    DECLARE_MESSAGE_MAP()

private:
    void FillLists();
    void FillLocalAddresses();
    void ExchangeAuthentication(CDataExchange* pDX);
    void ExchangeSecurity(CDataExchange* pDX);
    BOOL SendTestMail(CSetupMailSender& sender, const CString& recipient);
    void CheckSmtpFields(CDataExchange* pDX);
    void ShowSmtpControls(BOOL bShow);
    BOOL HasCompleteSmtpSettings() const;

    BOOL m_bSendingTest = FALSE;
};
