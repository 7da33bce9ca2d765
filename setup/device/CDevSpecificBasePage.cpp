#include "setup/device/CDevSpecificBasePage.h"

#include "setup/device/CDevPropSheet.h"

IMPLEMENT_DYNCREATE(CDevSpecificBasePage, CKiv2_DevSetup_DevBasePg)

CDevSpecificBasePage::CDevSpecificBasePage(CBaseDataSrc* pDataSrc, UINT nIDTemplate, UINT nIDCaption)
    : CKiv2_DevSetup_DevBasePg(pDataSrc, nIDTemplate, nIDCaption)
{
}

CDevPropSheet* CDevSpecificBasePage::GetPropSheet() const
{
    return DevPropSheetOf(*this);
}

CDevPropSheet* DevPropSheetOf(const CPropertyPage& page)
{
    return DYNAMIC_DOWNCAST(CDevPropSheet, page.GetSheet());
}
