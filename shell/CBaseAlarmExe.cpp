#include "shell/CBaseAlarmExe.h"

BOOL CBaseAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc)
{
    if (pAlarm != nullptr)
        m_alarms.insert(pAlarm);
    return Perform(pAlarm, pAction, pDoc);
}

void CBaseAlarmExe::Deactivate(CAlarmObj* pAlarm)
{
    if (m_alarms.erase(pAlarm) > 0 && m_alarms.empty())
        OnLastDeactivated();
}

void CBaseAlarmExe::ResetAll()
{
    const bool bHadAlarms = !m_alarms.empty();
    m_alarms.clear();
    if (bHadAlarms)
        OnLastDeactivated();
}
