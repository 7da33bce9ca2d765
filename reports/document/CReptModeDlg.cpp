#include "reports/document/CReptModeDlg.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CReptModeDlg, CDialog)

CReptModeDlg::CReptModeDlg(CWnd* pParent) : CDialog(IDD, pParent) {}

void CReptModeDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_MODE_FIXED, m_nMode);
}
