#include "model/ui/CKiv2_SetupBaseDlg.h"

#include "model/ui/PlaceWindowAtParentOffset.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupBaseDlg, CDialog)

BEGIN_MESSAGE_MAP(CKiv2_SetupBaseDlg, CDialog)
    ON_BN_CLICKED(CKiv2_SetupBaseDlg::IDC_CLOSE, OnCloseButton)
    ON_BN_CLICKED(CKiv2_SetupBaseDlg::IDC_CANCEL_SETUP, OnCancelButton)
END_MESSAGE_MAP()

CKiv2_SetupBaseDlg::CKiv2_SetupBaseDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
}

CRect CKiv2_SetupBaseDlg::PlaceBesideParent(const CRect& dialog, const CRect& parent, const CRect& workArea)
{
    return PlaceAtParentOffset(dialog, parent, workArea, OffsetX, OffsetY);
}

BOOL CKiv2_SetupBaseDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    return PlaceWindowAtParentOffset(this, OffsetX, OffsetY, m_pParentWnd);
}

void CKiv2_SetupBaseDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SEPARATOR, m_separator);
}

void CKiv2_SetupBaseDlg::OnCloseButton()
{
    EndDialog(IDOK);
}

void CKiv2_SetupBaseDlg::OnCancelButton()
{
    EndDialog(IDCANCEL);
}
