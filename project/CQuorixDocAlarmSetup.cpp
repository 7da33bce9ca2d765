// The commands that open the threshold alarm and data-flag dialogs of the
// selected device, and the alarm setting dialog.

#include "project/CQuorixDoc.h"

#include "project/AlarmDialogHooks.h"

INT_PTR CQuorixDoc::RunDeviceSetupDialog(INT_PTR (*runDialog)(CQuorixDoc&, CBaseDataSrc&))
{
    CBaseDataSrc* pDataSrc = GetCurDataSrc();
    if (runDialog == nullptr || pDataSrc == nullptr || !BeginSetup())
        return IDCANCEL;
    const INT_PTR nResult = runDialog(*this, *pDataSrc);
    if (nResult == IDOK)
        SaveProject();
    EndSetup();
    return nResult;
}

void CQuorixDoc::OnSetupQuorixAlarm()
{
    RunDeviceSetupDialog(GetAlarmDialogHooks().runSetupQuorixAlarm);
}

void CQuorixDoc::OnSetupQuorixDataFlag()
{
    RunDeviceSetupDialog(GetAlarmDialogHooks().runSetupQuorixDataFlag);
}

void CQuorixDoc::OnAlarmSetting()
{
    const auto runDialog = GetAlarmDialogHooks().runAlarmSetting;
    if (runDialog == nullptr || !BeginSetup())
        return;
    runDialog(*this);
    EndSetup();
}
