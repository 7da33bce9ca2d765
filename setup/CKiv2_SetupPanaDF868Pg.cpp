#include "setup/CKiv2_SetupPanaDF868Pg.h"

#include "comm/CCommPortInfo.h"
#include "settings/ui/ItemToolTips.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupPanaDF868Pg, CKiv2_SetupPCPortPg)

namespace {

constexpr CItemToolTip kDF868Tips[] = {
    {CPCComPortBlock::IDC_PORT_SETTINGS, "Change other port settings"},
    {CPCComPortBlock::IDC_PORT_DESC, "Current port settings"},
};

} // namespace

CKiv2_SetupPanaDF868Pg::CKiv2_SetupPanaDF868Pg() : CKiv2_SetupPCPortPg(IDD, IDS_TITLE, IDS_SUBTITLE) {}

BOOL CKiv2_SetupPanaDF868Pg::OnInitDialog()
{
    CKiv2_SetupPCPortPg::OnInitDialog();
    // These sensors answer at 9600 baud with the data-source framing.
    InitPortBlock(&CCommPortInfo::SetDefaultsDataSrc);
    UpdateData(FALSE);
    SetItemToolTips(*this, kDF868Tips);
    return TRUE;
}

BOOL CKiv2_SetupPanaDF868Pg::OnWizardFinish()
{
    if (!UpdateData(TRUE))
        return FALSE;
    return CKiv2_SetupPCPortPg::OnWizardFinish();
}
