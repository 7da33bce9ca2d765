#pragma once
// Sounds the system beep when an alarm activates it, and again every
// 1.2 s while any alarm it registered is still active.

#include "shell/CBaseAlarmExe.h"

class CSpeakerAlarmExe : public CBaseAlarmExe {
public:
    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;
    void OnTick() override;
};
