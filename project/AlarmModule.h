#pragma once
// The project's expression alarms: an ordered list of alarms the module
// owns, and the id the next added alarm receives. Positions in the list are
// the indices callers use.

#include "project/Alarm.h"

#include <memory>
#include <vector>

class AlarmModule {
public:
    static constexpr int FirstID = 1;

    AlarmModule() = default;
    virtual ~AlarmModule() = default;

    AlarmModule(const AlarmModule&) = delete;
    AlarmModule& operator=(const AlarmModule&) = delete;

    // Gives the alarm the next id and appends it; null is ignored.
    void AddAlarm(std::unique_ptr<Alarm> pAlarm);
    // Deletes the alarm at the index; an index outside the list does
    // nothing.
    void RemoveAlarm(int nIndex);
    // Deletes every alarm. The next id goes on counting.
    void RemoveAll() { m_alarms.clear(); }

    // The alarm at the index, null outside the list.
    Alarm* GetAlarm(int nIndex) const;
    int GetAlarmCount() const { return static_cast<int>(m_alarms.size()); }
    // The alarms in order; they stay the module's.
    std::vector<Alarm*> GetAlarms() const;
    int GetNextID() const { return m_nNextID; }

private:
    bool IsIndex(int nIndex) const { return nIndex >= 0 && nIndex < GetAlarmCount(); }

    std::vector<std::unique_ptr<Alarm>> m_alarms;
    int m_nNextID = FirstID;
};
