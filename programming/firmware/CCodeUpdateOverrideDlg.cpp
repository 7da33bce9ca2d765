#include "programming/firmware/CCodeUpdateOverrideDlg.h"

#include "platform/ui/DDX.h"

BEGIN_MESSAGE_MAP(CCodeUpdateOverrideDlg, CDialog)
    ON_BN_CLICKED(CCodeUpdateOverrideDlg::IDC_EXIT, OnExit)
    ON_BN_CLICKED(CCodeUpdateOverrideDlg::IDC_OVERRIDE, OnOverride)
END_MESSAGE_MAP()

CCodeUpdateOverrideDlg::CCodeUpdateOverrideDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd)
{
}

BOOL CCodeUpdateOverrideDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (CWnd* pCode = GetDlgItem(IDC_CODE))
        pCode->SetFocus();
    return FALSE;
}

void CCodeUpdateOverrideDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_CODE, m_strCode);
}

void CCodeUpdateOverrideDlg::OnExit()
{
    EndDialog(kExitResult);
}

void CCodeUpdateOverrideDlg::OnOverride()
{
    UpdateData(TRUE);
    EndDialog(IDC_OVERRIDE);
}
