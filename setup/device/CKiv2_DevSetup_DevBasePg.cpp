#include "setup/device/CKiv2_DevSetup_DevBasePg.h"

#include "setup/device/CKiv2_DevSetupSht.h"

IMPLEMENT_DYNCREATE(CKiv2_DevSetup_DevBasePg, CPropertyPage)

CKiv2_DevSetup_DevBasePg::CKiv2_DevSetup_DevBasePg(CBaseDataSrc* pDataSrc, UINT nIDTemplate, UINT nIDCaption)
    : CPropertyPage(nIDTemplate, nIDCaption), m_pDataSrc(pDataSrc)
{
}

CKiv2_DevSetupSht* CKiv2_DevSetup_DevBasePg::GetSetupSheet() const
{
    return DYNAMIC_DOWNCAST(CKiv2_DevSetupSht, GetSheet());
}

void CKiv2_DevSetup_DevBasePg::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
}
