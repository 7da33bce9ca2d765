#include "setup/newdev/CAddNMEA183Sonar.h"

#include "platform/ui/DDX.h"

BEGIN_MESSAGE_MAP(CAddNMEA183Sonar, CDialog)
    ON_BN_CLICKED(CAddNMEA183Sonar::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CAddNMEA183Sonar::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CAddNMEA183Sonar::CAddNMEA183Sonar(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CAddNMEA183Sonar::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PORT, m_nPort);
    DDX_Text(pDX, IDC_DEPTH, m_dDepth);
}

void CAddNMEA183Sonar::OnOKButton()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CAddNMEA183Sonar::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
