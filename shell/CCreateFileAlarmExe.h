#pragma once
// Appends one line to an alarm file per activation: the time, " - " and the
// action's message as entered. The folder is made when missing. It keeps no
// alarms.

#include "shell/CBaseAlarmExe.h"

class CCreateFileAlarmExe : public CBaseAlarmExe {
public:
    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;
    BOOL Deactivate(CAlarmObj*) override { return TRUE; }
};
