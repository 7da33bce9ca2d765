#include "shell/CGraphScaleDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CGraphScaleDlg, CDialog)

BEGIN_MESSAGE_MAP(CGraphScaleDlg, CDialog)
    ON_BN_CLICKED(IDC_SCALE_OK, OnScaleOK)
    ON_BN_CLICKED(IDC_SCALE_CANCEL, OnScaleCancel)
END_MESSAGE_MAP()

CGraphScaleDlg::CGraphScaleDlg(CWnd* pParentWnd) : CDialog(IDD, pParentWnd) {}

void CGraphScaleDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_LOW_LIMIT, m_fLowLimit);
    DDX_Text(pDX, IDC_HIGH_LIMIT, m_fHighLimit);
}

void CGraphScaleDlg::OnScaleOK()
{
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CGraphScaleDlg::OnScaleCancel()
{
    EndDialog(IDCANCEL);
}
