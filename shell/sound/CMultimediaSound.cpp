#include "shell/sound/CMultimediaSound.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

CMultimediaSound::CMultimediaSound() = default;
CMultimediaSound::~CMultimediaSound() = default;

bool CMultimediaSound::HasOutputDevice()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

bool CMultimediaSound::PlayLooping(const QString& path)
{
    Stop();
    m_pEffect = std::make_unique<QSoundEffect>();
    m_pEffect->setSource(QUrl::fromLocalFile(path));
    m_pEffect->setLoopCount(QSoundEffect::Infinite);
    if (m_pEffect->status() == QSoundEffect::Error) {
        m_pEffect.reset();
        return false;
    }
    m_pEffect->play();
    return true;
}

void CMultimediaSound::Stop()
{
    if (m_pEffect != nullptr)
        m_pEffect->stop();
    m_pEffect.reset();
}
