#include "settings/ui/CSupervisorPwdDlg.h"

#include "settings/CAppCfg.h"
#include "core/SecretCompare.h"
#include "core/ui/CoreUiStrings.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CStdCtrls.h"
#include "platform/ui/DDX.h"

namespace {

constexpr int IDC_PASSWORD = 1727;
constexpr int IDC_NEW_PASSWORD = 1731;
constexpr int IDC_CONFIRM_PASSWORD = 1734;

// Selects all the text of an edit and gives it the focus, for a retry.
void RetryEdit(CDialog& dialog, int nID)
{
    auto* edit = static_cast<CEdit*>(dialog.GetDlgItem(nID));
    if (edit == nullptr)
        return;
    edit->SetSel(0, -1);
    dialog.GotoDlgCtrl(edit);
}

} // namespace

IMPLEMENT_DYNAMIC(CEnterSupervisorPwdDlg, CDialog)
IMPLEMENT_DYNAMIC(CChangeSupervisorPwdDlg, CDialog)

BEGIN_MESSAGE_MAP(CEnterSupervisorPwdDlg, CDialog)
    ON_BN_CLICKED(977, OnCheckPassword)
    ON_BN_CLICKED(1000, OnCancelButton)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CChangeSupervisorPwdDlg, CDialog)
    ON_BN_CLICKED(977, OnCheckPasswords)
    ON_BN_CLICKED(1000, OnCancelButton)
END_MESSAGE_MAP()

// ---------------------------------------------------------------------------

CEnterSupervisorPwdDlg::CEnterSupervisorPwdDlg(const CString& strStoredPassword, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_strStoredPassword(strStoredPassword)
{
}

BOOL CEnterSupervisorPwdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDC_PASSWORD));
    return FALSE;
}

void CEnterSupervisorPwdDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
}

void CEnterSupervisorPwdDlg::OnOK() {}

void CEnterSupervisorPwdDlg::OnCancel() {}

void CEnterSupervisorPwdDlg::OnCheckPassword()
{
    if (!UpdateData(TRUE))
        return;
    if (!SecretsEqual(m_strPassword, m_strStoredPassword)) {
        AfxMessageBox(IDS_INCORRECT_PASSWORD, MB_OK | MB_ICONEXCLAMATION);
        RetryEdit(*this, IDC_PASSWORD);
        return;
    }
    EndDialog(IDOK);
}

void CEnterSupervisorPwdDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------

CChangeSupervisorPwdDlg::CChangeSupervisorPwdDlg(const CString& strStoredPassword, CWnd* pParentWnd)
    : CDialog(IDD, pParentWnd), m_strStoredPassword(strStoredPassword)
{
}

BOOL CChangeSupervisorPwdDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    GotoDlgCtrl(GetDlgItem(IDC_PASSWORD));
    return FALSE;
}

void CChangeSupervisorPwdDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PASSWORD, m_strCurrentPassword);
    DDX_Text(pDX, IDC_NEW_PASSWORD, m_strNewPassword);
    DDX_Text(pDX, IDC_CONFIRM_PASSWORD, m_strConfirmPassword);
}

void CChangeSupervisorPwdDlg::OnOK() {}

void CChangeSupervisorPwdDlg::OnCancel() {}

void CChangeSupervisorPwdDlg::OnCheckPasswords()
{
    if (!UpdateData(TRUE))
        return;
    if (!SecretsEqual(m_strCurrentPassword, m_strStoredPassword)) {
        AfxMessageBox(IDS_INCORRECT_PASSWORD, MB_OK | MB_ICONEXCLAMATION);
        RetryEdit(*this, IDC_PASSWORD);
        return;
    }
    if (m_strNewPassword != m_strConfirmPassword) {
        AfxMessageBox(IDS_RECONFIRM_PASSWORD, MB_OK | MB_ICONEXCLAMATION);
        RetryEdit(*this, IDC_CONFIRM_PASSWORD);
        return;
    }
    EndDialog(IDOK);
}

void CChangeSupervisorPwdDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}

// ---------------------------------------------------------------------------

BOOL CSupervisorAccess::CheckSupervisor(CWnd* pParentWnd)
{
    const CString stored = m_appCfg.GetSupervisorPassword();
    if (stored.IsEmpty() || m_bSupervisorMode)
        return TRUE;
    CEnterSupervisorPwdDlg dlg(stored, pParentWnd);
    return dlg.DoModal() == IDOK ? TRUE : FALSE;
}

BOOL CSupervisorAccess::CheckSupervisorOrRefuse(CWnd* pParentWnd)
{
    if (CheckSupervisor(pParentWnd))
        return TRUE;
    AfxMessageBox(IDS_NEED_SUPERVISOR_MODE, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

void CSupervisorAccess::ToggleSupervisorMode(CWnd* pParentWnd)
{
    if (m_bSupervisorMode) {
        m_bSupervisorMode = FALSE;
        return;
    }
    CEnterSupervisorPwdDlg dlg(m_appCfg.GetSupervisorPassword(), pParentWnd);
    if (dlg.DoModal() == IDOK)
        m_bSupervisorMode = TRUE;
}

BOOL CSupervisorAccess::ChangePassword(CWnd* pParentWnd)
{
    CChangeSupervisorPwdDlg dlg(m_appCfg.GetSupervisorPassword(), pParentWnd);
    if (dlg.DoModal() != IDOK)
        return FALSE;
    CString reason;
    if (!m_appCfg.SetSupervisorPassword(dlg.m_strNewPassword, &reason)) {
        AfxMessageBox(CString("The supervisor password was not changed: ") + reason, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}
