#include "setup/CKiv2_SetupFloxwebLIVEImportPg.h"

#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/DDX.h"

IMPLEMENT_DYNAMIC(CKiv2_SetupFloxwebLIVEImportPg, CKiv2_SetupImportBasePg)
IMPLEMENT_DYNAMIC(CKiv2_SetupFloxwebLIVEImportSht, CKiv2_SetupParmSelSht)

BEGIN_MESSAGE_MAP(CKiv2_SetupFloxwebLIVEImportPg, CKiv2_SetupImportBasePg)
    ON_BN_CLICKED(CKiv2_SetupFloxwebLIVEImportPg::IDC_LOAD_PARM, OnLoadParm)
END_MESSAGE_MAP()

namespace {

const CKiv2_SetupFloxwebLIVEImportPg::CItemToolTip kWebDataImportTips[] = {
    {2938, "Enter UUID of device to import"},
    {979, "Available parameter list.  Select _None to skip a field."},
    {2939, "Load parameter list from FloxwebLIVE"},
    {997, "Move the highlighted parameter from the 'Available' to the 'Selected' list"},
    {998, "Remove the highlighted parameter from the 'Selected' list"},
    {981, "Parameter in the 'Selected' list will be logged"},
    {1555, "Move a parameter in the 'Selected' list UP"},
    {1556, "Move a parameter in the 'Selected' list DOWN"},
};

} // namespace

CKiv2_SetupFloxwebLIVEImportPg::CKiv2_SetupFloxwebLIVEImportPg()
    : CKiv2_SetupImportBasePg(IDD, IDS_TITLE, IDS_SUBTITLE, RUNTIME_CLASS(CKiv2_SetupFloxwebLIVEImportSht))
{
}

CString CKiv2_SetupFloxwebLIVEImportPg::GetDeviceUUID() const
{
    CString uuid = m_strDeviceUUID;
    uuid.Trim();
    return uuid;
}

void CKiv2_SetupFloxwebLIVEImportPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupImportBasePg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_DEVICE_UUID, m_strDeviceUUID);
}

BOOL CKiv2_SetupFloxwebLIVEImportPg::OnInitDialog()
{
    CKiv2_SetupImportBasePg::OnInitDialog();
    EnableItem(IDC_LOAD_PARM, true);
    SetItemToolTips(kWebDataImportTips);
    return TRUE;
}

void CKiv2_SetupFloxwebLIVEImportPg::OnLoadParm()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    if (GetDeviceUUID().IsEmpty())
        AfxMessageBox("Empty device UUID.", MB_OK | MB_ICONEXCLAMATION);
}

BOOL CKiv2_SetupFloxwebLIVEImportPg::ValidatePageSettings()
{
    if (!CheckColumnsPresent())
        return FALSE;
    if (HasDateTimeColumn())
        return TRUE;
    AfxMessageBox("Missing time/date parameter.", MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}
