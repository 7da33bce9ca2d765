#include "setup/newdev/CAddKS230Dlg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"
#include "setup/newdev/KS230ProfileEdit.h"

namespace {
// The loader reports its own failures to the user.
constexpr int kReportErrors = 1;
} // namespace

BEGIN_MESSAGE_MAP(CAddKS230Dlg, CDialog)
    ON_BN_CLICKED(CAddKS230Dlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CAddKS230Dlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CAddKS230Dlg::CAddKS230Dlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CAddKS230Dlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROFILE, m_strProfile);
    DDX_CBIndex(pDX, IDC_PORT, m_nPort);
}

BOOL CAddKS230Dlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    InitKS230ProfileEdit(m_ProfileEdit, IDC_PROFILE, this, IDS_SELECT_PROFILE);
    UpdateData(FALSE);
    return TRUE;
}

void CAddKS230Dlg::OnOKButton()
{
    if (!UpdateData(TRUE))
        return;
    if (m_strProfile.IsEmpty()) {
        AfxMessageBox("Empty profile name.", MB_OK);
        return;
    }
    if (m_nPort < 0) {
        AfxMessageBox("Invalid port.", MB_OK);
        return;
    }
    if (m_Profile.LoadFile(m_strProfile, kReportErrors))
        EndDialog(IDOK);
}

void CAddKS230Dlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
