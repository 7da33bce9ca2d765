#pragma once
// The two dialogs that guard supervisor mode: entering the supervisor
// password and changing it, and the rules by which the shell uses them.
//
// Passwords compare exactly: byte by byte, case-sensitive, no trimming, in
// constant time (SecretsEqual). A wrong entry can be retried without limit.
// Enter presses "&OK" (977); Esc and the close box do nothing; "&Cancel"
// (1000) closes without a result.

#include "platform/ui/CDialog.h"

class CAppCfg;

class CEnterSupervisorPwdDlg : public CDialog {
    DECLARE_DYNAMIC(CEnterSupervisorPwdDlg)
public:
    enum { IDD = 240 };

    CEnterSupervisorPwdDlg(const CString& strStoredPassword, CWnd* pParentWnd = nullptr);

    CString m_strPassword; // typed

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnCheckPassword();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    CString m_strStoredPassword;
};

class CChangeSupervisorPwdDlg : public CDialog {
    DECLARE_DYNAMIC(CChangeSupervisorPwdDlg)
public:
    enum { IDD = 20010 };

    CChangeSupervisorPwdDlg(const CString& strStoredPassword, CWnd* pParentWnd = nullptr);

    CString m_strCurrentPassword;
    CString m_strNewPassword; // read by the caller after IDOK
    CString m_strConfirmPassword;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnCheckPasswords();
    afx_msg void OnCancelButton();

    DECLARE_MESSAGE_MAP()

private:
    CString m_strStoredPassword;
};

// Supervisor mode of the running program and the shell's three guarded
// actions. The password is the one of the application configuration; an
// empty one asks nobody.
class CSupervisorAccess {
public:
    explicit CSupervisorAccess(CAppCfg& appCfg) : m_appCfg(appCfg) {}

    BOOL IsSupervisorMode() const { return m_bSupervisorMode; }

    // The check before a guarded command: passes at once with an empty
    // password or in supervisor mode, else when the password is entered.
    // The entry lets this one command through and leaves the mode off.
    BOOL CheckSupervisor(CWnd* pParentWnd);
    // The check, with the refusal message (62506) when it fails.
    BOOL CheckSupervisorOrRefuse(CWnd* pParentWnd);
    // The "Supervisor Mode" command: switches the mode off, or on after the
    // password was entered.
    void ToggleSupervisorMode(CWnd* pParentWnd);
    // The "Set Password..." command: after IDOK the new password goes to the
    // configuration. FALSE when cancelled or the configuration refused it
    // (shown to the user).
    BOOL ChangePassword(CWnd* pParentWnd);

private:
    CAppCfg& m_appCfg;
    BOOL m_bSupervisorMode = FALSE;
};
