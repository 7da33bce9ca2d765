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

void AlarmModule::SetDataProvider(AlarmSampleProvider* pProvider)
{
    for (const auto& pAlarm : m_alarms)
        pAlarm->SetDataProvider(pProvider);
}

CTime AlarmModule::GetEvalTime(CTime now)
{
    // The seconds of the local time are those of the epoch count (zones
    // differ by whole minutes), so the minute is found without converting
    // a local time back, which the repeated hour of autumn makes ambiguous.
    struct tm local {};
    if (now.GetLocalTm(&local) == nullptr)
        return now;
    return CTime(now.GetTime() - local.tm_sec + 1);
}

void AlarmModule::ProcessAlarms(CQuorixDoc* pDoc)
{
    ProcessAlarmsAt(pDoc, CTime::GetCurrentTime());
}

void AlarmModule::ProcessAlarmsAt(CQuorixDoc* pDoc, CTime now)
{
    const CTime evalTime = GetEvalTime(now);
    // Actions wait for devices while the event loop runs, and the user may
    // remove alarms meanwhile: each alarm is evaluated only while the list
    // still holds it.
    for (Alarm* pListed : GetAlarms()) {
        if (!Holds(pListed) || !pListed->IsEnabled())
            continue;
        pListed->SetEvalTime(evalTime);
        pListed->Evaluate(pDoc);
    }
}

bool AlarmModule::Holds(const Alarm* pAlarm) const
{
    for (const auto& pHeld : m_alarms) {
        if (pHeld.get() == pAlarm)
            return true;
    }
    return false;
}
