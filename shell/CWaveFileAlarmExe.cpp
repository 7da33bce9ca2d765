#include "shell/CWaveFileAlarmExe.h"

#include "alarms/CAlarmAct.h"
#include "alarms/CAlarmObj.h"
#include "core/CDebugObj.h"
#include "core/ProgramPaths.h"
#include "shell/CAlarmSound.h"

CWaveFileAlarmExe::CWaveFileAlarmExe() = default;

BOOL CWaveFileAlarmExe::IsAvailable() const
{
    if (!m_bDeviceAsked) {
        m_bDeviceAsked = true;
        m_bHasDevice = GetAlarmSound().HasOutputDevice();
    }
    return m_bHasDevice;
}

BOOL CWaveFileAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc)
{
    CAlarmAct* pWave = pAlarm != nullptr ? pAlarm->FindAction(CAlarmAct::kPlayWaveFile) : nullptr;
    if (pWave == nullptr) {
        GetDebugObj().DiagLine("Invalid 'PLAYWAVEFILE' alarm action.");
        return FALSE;
    }
    if (!CBaseAlarmExe::Activate(pAlarm, pAction, pDoc))
        return FALSE;
    CString path = pWave->GetSoundFile();
    if (path.IsEmpty() || !FileExists(path))
        path = MakeProgramPath(kDefaultWaveFile, PATH_SYSTEM);
    if (!FileExists(path))
        return FALSE;
    return GetAlarmSound().PlayLooping(path);
}

BOOL CWaveFileAlarmExe::Deactivate(CAlarmObj* pAlarm)
{
    if (!CBaseAlarmExe::Deactivate(pAlarm))
        return FALSE;
    if (GetActiveCount() <= 0)
        GetAlarmSound().Stop();
    return TRUE;
}

void CWaveFileAlarmExe::ResetAll()
{
    CBaseAlarmExe::ResetAll();
    // A reset before any alarm asked for the sound has nothing to stop.
    if (m_bDeviceAsked && m_bHasDevice)
        GetAlarmSound().Stop();
}
