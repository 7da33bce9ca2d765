#include "setup/CKiv2_ProjSetup_SensorPg.h"

#include "platform/ui/AfxMessageBox.h"

IMPLEMENT_DYNAMIC(CKiv2_ProjSetup_SensorPg, CKiv2_ProjSetup_BasePg)

BEGIN_MESSAGE_MAP(CKiv2_ProjSetup_SensorPg, CKiv2_ProjSetup_BasePg)
    ON_BN_CLICKED(CKiv2_ProjSetup_BasePg::IDC_ADD, OnAdd)
END_MESSAGE_MAP()

CKiv2_ProjSetup_SensorPg::CKiv2_ProjSetup_SensorPg() : CKiv2_ProjSetup_BasePg(kLook) {}

BOOL CKiv2_ProjSetup_SensorPg::OnSetActive()
{
    if (CPropertySheet* pSheet = GetSheet())
        pSheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CKiv2_ProjSetup_BasePg::OnSetActive();
}

void CKiv2_ProjSetup_SensorPg::OnAdd()
{
    AfxMessageBox("The sensor setup sheets are not available yet.", MB_OK | MB_ICONINFORMATION);
}
