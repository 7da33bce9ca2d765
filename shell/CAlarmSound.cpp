#include "shell/CAlarmSound.h"

#include "core/CDebugObj.h"
#include "core/CLogFile.h"
#include "core/ShellServices.h"
#include "shell/CSoundOutput.h"
#include "widgets/COnDemandModule.h"

#include <QApplication>

namespace {

// The desktop's sound. The sound module (Qt Multimedia) loads when an alarm
// first asks for the sound device or plays; a beep needs no module. A module
// that cannot be loaded leaves the system without sound: the reason goes to
// the diagnostic output and the log, as nobody may be at the screen when an
// alarm sounds.
class CDesktopAlarmSound : public CAlarmSound {
public:
    BOOL HasOutputDevice() override
    {
        CSoundOutput* output = Output();
        return output != nullptr && output->HasOutputDevice() ? TRUE : FALSE;
    }
    void Beep() override { QApplication::beep(); }
    BOOL PlayLooping(const CString& path) override
    {
        CSoundOutput* output = Output();
        return output != nullptr && output->PlayLooping(QString::fromLocal8Bit(path.GetString())) ? TRUE : FALSE;
    }
    void Stop() override
    {
        // Nothing plays before the module is loaded; the one that played
        // stops.
        if (m_pOutput != nullptr)
            m_pOutput->Stop();
    }

private:
    CSoundOutput* Output()
    {
        CSoundOutput* output = m_module.Interface<CSoundOutput>();
        if (output == nullptr) {
            GetDebugObj().DiagLine(m_module.GetError());
            GetLogFile().Log(m_module.GetError());
            return nullptr;
        }
        m_pOutput = output;
        return output;
    }

    COnDemandModule m_module{kSoundModuleFile, QUORIX_SOUND_OUTPUT_IID};
    CSoundOutput* m_pOutput = nullptr;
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
