#include "shell/CSpeakerAlarmExe.h"

#include "shell/CAlarmSound.h"

BOOL CSpeakerAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc)
{
    if (!CBaseAlarmExe::Activate(pAlarm, pAction, pDoc))
        return FALSE;
    GetAlarmSound().Beep();
    return TRUE;
}

void CSpeakerAlarmExe::OnTick()
{
    if (GetActiveCount() > 0)
        GetAlarmSound().Beep();
}
