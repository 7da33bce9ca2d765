#pragma once
// The sound the alarm executors make: the system beep, and a wave file
// played in a loop until stopped. The program uses the desktop's sound
// (Qt Multimedia); tests put a recorder in its place, so that they need no
// sound card.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CAlarmSound {
public:
    virtual ~CAlarmSound() = default;
    // Whether the system has a sound output device.
    virtual BOOL HasOutputDevice() = 0;
    // One standard system beep.
    virtual void Beep() = 0;
    // Plays the wave file over and over, without waiting; FALSE when it
    // cannot be played. A sound already playing stops first.
    virtual BOOL PlayLooping(const CString& path) = 0;
    // Stops the looping sound, if any.
    virtual void Stop() = 0;
};

// The registered sound, else the desktop's.
CAlarmSound& GetAlarmSound();
// Registers a sound (null restores the desktop's); the caller keeps
// ownership.
void SetAlarmSound(CAlarmSound* pSound);
