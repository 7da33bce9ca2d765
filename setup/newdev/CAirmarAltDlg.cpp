#include "setup/newdev/CAirmarAltDlg.h"

#include "platform/ui/DDX.h"

BEGIN_MESSAGE_MAP(CAirmarAltDlg, CDialog)
    ON_BN_CLICKED(CAirmarAltDlg::IDC_OK, OnOKButton)
    ON_BN_CLICKED(CAirmarAltDlg::IDC_CANCEL, OnCancelButton)
END_MESSAGE_MAP()

CAirmarAltDlg::CAirmarAltDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CAirmarAltDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_FIXED_NO, m_nFixedAltitude);
    DDX_Text(pDX, IDC_ALTITUDE, m_dAltitude);
    DDV_MinMaxDouble(pDX, m_dAltitude, -999.9, 40000.0);
    DDX_CBIndex(pDX, IDC_CORRECTION, m_nCorrection);
}

void CAirmarAltDlg::OnOKButton()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CAirmarAltDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
