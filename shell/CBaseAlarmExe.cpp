#include "shell/CBaseAlarmExe.h"

#include <algorithm>

BOOL CBaseAlarmExe::Activate(CAlarmObj* pAlarm, CAlarmAct* /*pAction*/, CQuorixDoc* /*pDoc*/)
{
    return IsAvailable() && pAlarm != nullptr && Register(pAlarm) ? TRUE : FALSE;
}

BOOL CBaseAlarmExe::Deactivate(CAlarmObj* pAlarm)
{
    return IsAvailable() && Unregister(pAlarm) ? TRUE : FALSE;
}

void CBaseAlarmExe::ResetAll()
{
    m_alarms.clear();
}

BOOL CBaseAlarmExe::IsRegistered(const CAlarmObj* pAlarm) const
{
    return std::find(m_alarms.begin(), m_alarms.end(), pAlarm) != m_alarms.end() ? TRUE : FALSE;
}

BOOL CBaseAlarmExe::Register(CAlarmObj* pAlarm)
{
    if (IsRegistered(pAlarm))
        return FALSE;
    m_alarms.push_back(pAlarm);
    return TRUE;
}

BOOL CBaseAlarmExe::Unregister(CAlarmObj* pAlarm)
{
    const auto found = std::find(m_alarms.begin(), m_alarms.end(), pAlarm);
    if (found == m_alarms.end())
        return FALSE;
    m_alarms.erase(found);
    return TRUE;
}
