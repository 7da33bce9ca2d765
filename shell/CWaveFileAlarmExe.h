#pragma once
// Plays a wave file in a loop while the alarms that activated it are
// registered. Available when the system has a sound output device, which
// is asked when an alarm first needs it: asking loads the sound module.

#include "shell/CBaseAlarmExe.h"

class CWaveFileAlarmExe : public CBaseAlarmExe {
public:
    static constexpr const char* kDefaultWaveFile = "_alarm.wav";

    CWaveFileAlarmExe();

    // The action's sound file, or "_alarm.wav" of the System folder when
    // that is missing. FALSE when neither exists; the alarm then stays
    // registered, so that the sound is not tried again until a reset.
    BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) override;
    // The sound stops when no active alarm is left.
    BOOL Deactivate(CAlarmObj* pAlarm) override;
    void ResetAll() override;
    BOOL IsAvailable() const override;

private:
    mutable bool m_bDeviceAsked = false;
    mutable BOOL m_bHasDevice = FALSE;
};
