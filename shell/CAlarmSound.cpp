#include "shell/CAlarmSound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <memory>

namespace {

class CDesktopAlarmSound : public CAlarmSound {
public:
    BOOL HasOutputDevice() override { return QMediaDevices::audioOutputs().isEmpty() ? FALSE : TRUE; }
    void Beep() override { QApplication::beep(); }
    BOOL PlayLooping(const CString& path) override
    {
        Stop();
        m_pEffect = std::make_unique<QSoundEffect>();
        m_pEffect->setSource(QUrl::fromLocalFile(QString::fromLocal8Bit(path.GetString())));
        m_pEffect->setLoopCount(QSoundEffect::Infinite);
        if (m_pEffect->status() == QSoundEffect::Error) {
            m_pEffect.reset();
            return FALSE;
        }
        m_pEffect->play();
        return TRUE;
    }
    void Stop() override
    {
        if (m_pEffect != nullptr)
            m_pEffect->stop();
        m_pEffect.reset();
    }

private:
    std::unique_ptr<QSoundEffect> m_pEffect;
};

CAlarmSound* g_pSound = nullptr;

} // namespace

CAlarmSound& GetAlarmSound()
{
    if (g_pSound != nullptr)
        return *g_pSound;
    static CDesktopAlarmSound desktop;
    return desktop;
}

void SetAlarmSound(CAlarmSound* pSound)
{
    g_pSound = pSound;
}
