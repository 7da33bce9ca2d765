#include "services/ui/CFloxwebLIVEDialogServices.h"

#include "services/CFloxwebLIVEProjectClient.h"
#include "services/ui/CLB700FloxwebLIVESetupDlg.h"
#include "services/ui/CWebdbPostExport.h"

std::unique_ptr<CFloxwebLIVEClient> CFloxwebLIVEDialogServices::CreateClient()
{
    return MakeFloxwebLIVEClient();
}

BOOL CFloxwebLIVEDialogServices::RunAccountDialog(CFloxwebLIVEAccount& account)
{
    CLB700FloxwebLIVESetupDlg dlg;
    dlg.m_strUserName = account.strUser;
    dlg.m_strPassword = account.strPassword;
    dlg.m_strProjectUUID = account.strProjectUUID;
    dlg.m_bEnable = account.bEnable;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    account.strUser = dlg.m_strUserName;
    account.strPassword = dlg.m_strPassword;
    account.strProjectUUID = dlg.m_strProjectUUID;
    account.bEnable = dlg.m_bEnable ? 1 : 0;
    return TRUE;
}

BOOL CFloxwebLIVEDialogServices::RunPostScopeDialog(CQuorixDoc& doc, CFloxwebLIVEPostScope& scope)
{
    CWebdbPostExport dlg(&doc);
    dlg.m_nServiceMode = 1;
    if (dlg.DoModal() != IDOK)
        return FALSE;
    scope.nScope = dlg.m_nScope;
    scope.nAmount = dlg.m_nAmount;
    scope.from = dlg.m_From;
    scope.to = dlg.m_To;
    scope.nDevice = dlg.m_nDevice;
    scope.nParm = dlg.m_nParm;
    return TRUE;
}

void RegisterFloxwebLIVEServices()
{
    static CFloxwebLIVEDialogServices services;
    SetFloxwebLIVEServices(&services);
}
