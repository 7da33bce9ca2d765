#include "project/AlarmModule.h"

void AlarmModule::AddAlarm(std::unique_ptr<Alarm> pAlarm)
{
    if (!pAlarm)
        return;
    pAlarm->SetID(m_nNextID++);
    m_alarms.push_back(std::move(pAlarm));
}

void AlarmModule::RemoveAlarm(int nIndex)
{
    if (!IsIndex(nIndex))
        return;
    m_alarms.erase(m_alarms.begin() + nIndex);
}

Alarm* AlarmModule::GetAlarm(int nIndex) const
{
    if (!IsIndex(nIndex))
        return nullptr;
    return m_alarms[static_cast<std::size_t>(nIndex)].get();
}

std::vector<Alarm*> AlarmModule::GetAlarms() const
{
    std::vector<Alarm*> alarms;
    alarms.reserve(m_alarms.size());
    for (const auto& pAlarm : m_alarms)
        alarms.push_back(pAlarm.get());
    return alarms;
}
