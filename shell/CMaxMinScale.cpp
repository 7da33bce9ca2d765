#include "shell/CMaxMinScale.h"

#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CMaxMinScale, CDialog)

CMaxMinScale::CMaxMinScale(CWnd* pParent) : CDialog(IDD, pParent) {}

void CMaxMinScale::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_MAX, m_dMax);
    DDX_Text(pDX, IDC_MIN, m_dMin);
}
