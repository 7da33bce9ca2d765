#include "shell/CEnterDescriptionDlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CEnterDescriptionDlg, CDialog)

CEnterDescriptionDlg::CEnterDescriptionDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CEnterDescriptionDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_NAME, m_strName);
}

BOOL CEnterDescriptionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetWindowText(m_strTitle);
    SetDlgItemText(IDC_LABEL, m_strTitle);
    return TRUE;
}

void CEnterDescriptionDlg::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strName.IsEmpty()) {
        AfxMessageBox("Please enter site name.", MB_OK);
        return;
    }
    EndDialog(IDOK);
}
