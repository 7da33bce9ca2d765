// The project document's threshold alarms reach the main frame's alarm
// dispatch and executors here.

#include "shell/CShellProjectServices.h"

#include "alarms/CAlarmObj.h"
#include "platform/ui/CWinApp.h"
#include "shell/CMainFrame.h"
#include "shell/CRainAlarms.h"

namespace {

CMainFrame* AlarmFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// The document's alarms are all of this subsystem's kind.
CAlarmObj* ThresholdAlarm(CParmAlarm& alarm)
{
    return dynamic_cast<CAlarmObj*>(&alarm);
}

} // namespace

int CShellProjectServices::OnAlarmStateChange(CParmAlarm& alarm, CQuorixDoc& doc)
{
    CMainFrame* pFrame = AlarmFrame();
    return pFrame != nullptr ? pFrame->OnAlarmStateChange(ThresholdAlarm(alarm), &doc) : 0;
}

void CShellProjectServices::RetryAlarmActions(CParmAlarm& alarm, CQuorixDoc& doc)
{
    if (CMainFrame* pFrame = AlarmFrame())
        pFrame->RunAlarmActions(ThresholdAlarm(alarm), &doc, TRUE);
}

void CShellProjectServices::DeactivateAlarm(CParmAlarm& alarm)
{
    if (CMainFrame* pFrame = AlarmFrame())
        pFrame->DeactivateAlarm(ThresholdAlarm(alarm));
}

BOOL CShellProjectServices::IsAnyAlarmActive()
{
    CMainFrame* pFrame = AlarmFrame();
    return pFrame != nullptr && pFrame->IsAnyAlarmActive() ? TRUE : FALSE;
}

void CShellProjectServices::ResetAlarmExecutors()
{
    if (CMainFrame* pFrame = AlarmFrame())
        pFrame->ResetAlarmExecutors();
}

void CShellProjectServices::UpdateRainTotals(CQuorixDoc& doc)
{
    CRainAlarms::CheckRainAlarms(doc);
}
