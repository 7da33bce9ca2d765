#pragma once
// The alarm sound's output over Qt Multimedia: a sound effect played in a
// loop.

#include "shell/CSoundOutput.h"

#include <QObject>

#include <memory>

class QSoundEffect;

class CMultimediaSound : public QObject, public CSoundOutput {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QUORIX_SOUND_OUTPUT_IID)
    Q_INTERFACES(CSoundOutput)
public:
    CMultimediaSound();
    ~CMultimediaSound() override;

    bool HasOutputDevice() override;
    bool PlayLooping(const QString& path) override;
    void Stop() override;

private:
    std::unique_ptr<QSoundEffect> m_pEffect;
};
