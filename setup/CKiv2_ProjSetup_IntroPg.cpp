#include "setup/CKiv2_ProjSetup_IntroPg.h"

#include "platform/ui/CBitmap.h"
#include "platform/ui/ResourceStore.h"

#include <QLabel>
#include <QPixmap>

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_IntroPg, CPropertyPageEx)

CKiv2_ProjSetup_IntroPg::CKiv2_ProjSetup_IntroPg() : CPropertyPageEx(IDD)
{
    m_psp.dwFlags &= ~PSP_HASHELP;
}

void CKiv2_ProjSetup_IntroPg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPageEx::DoDataExchange(pDX);
}

BOOL CKiv2_ProjSetup_IntroPg::OnInitDialog()
{
    CPropertyPageEx::OnInitDialog();
    CBitmap picture;
    const CString path = AfxFindBitmapFile(IDB_STEP_PICTURE);
    CWnd* pItem = GetDlgItem(IDC_STEP_PICTURE);
    auto* pLabel = pItem != nullptr ? qobject_cast<QLabel*>(pItem->m_hWnd) : nullptr;
    if (pLabel != nullptr && !path.IsEmpty() && picture.LoadFromFile(path))
        pLabel->setPixmap(QPixmap::fromImage(picture.Image()));
    return TRUE;
}

BOOL CKiv2_ProjSetup_IntroPg::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_NEXT);
    return CPropertyPageEx::OnSetActive();
}
