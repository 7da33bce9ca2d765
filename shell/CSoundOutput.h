#pragma once
// The desktop's sound output as the alarm sound uses it. Qt Multimedia is
// large and only a sounding alarm needs it, so it lives in a module of its
// own (shell/sound), loaded when an alarm first asks for the sound device;
// this is all the program sees of it. The module's entry object is the
// output.

#include <QString>
#include <QtPlugin>

class CSoundOutput {
public:
    virtual ~CSoundOutput() = default;
    // Whether the system has a sound output device.
    virtual bool HasOutputDevice() = 0;
    // Plays the wave file over and over, without waiting; false when it
    // cannot be played. A sound already playing stops first.
    virtual bool PlayLooping(const QString& path) = 0;
    virtual void Stop() = 0;
};

#define QUORIX_SOUND_OUTPUT_IID "org.quorix.SoundOutput/1"
Q_DECLARE_INTERFACE(CSoundOutput, QUORIX_SOUND_OUTPUT_IID)

// The module's file in the modules folder.
inline constexpr char kSoundModuleFile[] = "quorix-sound.so";
