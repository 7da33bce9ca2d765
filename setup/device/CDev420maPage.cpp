#include "setup/device/CDev420maPage.h"

#include "setup/device/CDevPropSheet.h"
#include "setup/device/CDevSpecificBasePage.h"

IMPLEMENT_DYNAMIC(CDev420maPage, CKiv_DevSetup_PelkPg)

const CLoggerPageProfile CDev420maPage::kPropSheetProfile = {
    IDD, TRUE, FALSE, TRUE, TRUE, TRUE, FALSE, "Invalid sense resistor value.", FALSE,
};

CDev420maPage::CDev420maPage(CBaseDataSrc* pDataSrc, UINT nIDCaption)
    : CKiv_DevSetup_PelkPg(pDataSrc, kPropSheetProfile, nIDCaption)
{
}

CDevPropSheet* CDev420maPage::GetPropSheet() const
{
    return DevPropSheetOf(*this);
}

void CDev420maPage::OnLogIntervalShown(int nSeconds)
{
    if (CDevPropSheet* pSheet = GetPropSheet())
        pSheet->SetLogInterval(nSeconds);
}
