#pragma once
// Pulses a digital output of one of the project's Pelk loggers, once per
// activation; it keeps no alarms.

#include "shell/CBaseAlarmExe.h"

class CPulsePelkDIOAlarmExe : public CBaseAlarmExe {
public:
    static constexpr int kMaxChannel = 3;
    static constexpr int kMinWidthMs = 10;
    static constexpr int kMaxWidthMs = 3000;

    // Uses the alarm's first pulse action (once, else multiple), whatever
    // action is passed.
    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;
    BOOL Deactivate(CAlarmObj*) override { return TRUE; }
};
