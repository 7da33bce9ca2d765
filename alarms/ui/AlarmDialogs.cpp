#include "alarms/ui/AlarmDialogs.h"

#include "alarms/ui/CAlarmSettingDlg2.h"
#include "alarms/ui/CKiv2_SetupQuorixAlarmDlg.h"
#include "alarms/ui/CKiv2_SetupQuorixDataFlgDlg.h"
#include "datasrc/CBaseDataSrc.h"
#include "platform/ui/CWinApp.h"
#include "project/AlarmDialogHooks.h"
#include "project/CQuorixDoc.h"

namespace {

INT_PTR RunSetupQuorixAlarm(CQuorixDoc& doc, CBaseDataSrc& dataSrc)
{
    CKiv2_SetupQuorixAlarmDlg dlg(&dataSrc, &doc, AfxGetMainWnd());
    return dlg.DoModal();
}

INT_PTR RunSetupQuorixDataFlag(CQuorixDoc& doc, CBaseDataSrc& dataSrc)
{
    CKiv2_SetupQuorixDataFlgDlg dlg(&dataSrc, &doc, AfxGetMainWnd());
    return dlg.DoModal();
}

// The dialog gets each device's name only.
INT_PTR RunAlarmSetting(CQuorixDoc& doc)
{
    CAlarmSettingDlg2 dlg(AfxGetMainWnd());
    for (int i = 0; i < doc.GetDataSrcCount(); ++i) {
        auto* pSet = new CParmAlarmSet;
        if (const CBaseDataSrc* pDataSrc = doc.GetDataSrc(i))
            pSet->m_strName = pDataSrc->GetName();
        dlg.m_Groups.Add(pSet);
    }
    return dlg.DoModal();
}

} // namespace

void RegisterAlarmDialogs()
{
    CAlarmDialogHooks hooks;
    hooks.runSetupQuorixAlarm = RunSetupQuorixAlarm;
    hooks.runSetupQuorixDataFlag = RunSetupQuorixDataFlag;
    hooks.runAlarmSetting = RunAlarmSetting;
    SetAlarmDialogHooks(hooks);
}
