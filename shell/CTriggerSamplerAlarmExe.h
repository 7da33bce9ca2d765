#pragma once
// Makes the project's ISCO 67xx sampler take a sample, once per activation;
// it keeps no alarms.

#include "shell/CBaseAlarmExe.h"

class CTriggerSamplerAlarmExe : public CBaseAlarmExe {
public:
    static constexpr int kMaxBottle = 24;
    static constexpr int kMaxVolumeMl = 10000;

    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;
    BOOL Deactivate(CAlarmObj*) override { return TRUE; }
};
