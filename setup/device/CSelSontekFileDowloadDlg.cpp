#include "setup/device/CSelSontekFileDowloadDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CSelSontekFileDowloadDlg, CDialog)

CSelSontekFileDowloadDlg::CSelSontekFileDowloadDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CSelSontekFileDowloadDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOCAL_FILE, m_strLocalPath);
    DDX_Text(pDX, IDC_RECORDER_FILE, m_strRecorderFile);
}

BOOL CSelSontekFileDowloadDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_LocalEdit.Initialize(IDC_LOCAL_FILE, this))
        m_LocalEdit.SetDialogTitle("Local Argonaut File");
    if (CWnd* pName = GetDlgItem(IDC_RECORDER_FILE))
        GotoDlgCtrl(pName);
    // The focus is set here.
    return FALSE;
}
