#pragma once
// The project's expression alarms: an ordered list of alarms the module
// owns, and the id the next added alarm receives. Positions in the list are
// the indices callers use. ProcessAlarms evaluates the enabled ones.

#include "project/Alarm.h"

#include "platform/afx/CTime.h"

#include <memory>
#include <vector>

class AlarmSampleProvider;
class CQuorixDoc;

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

    // Sets the provider of every alarm (not owned).
    void SetDataProvider(AlarmSampleProvider* pProvider);
    // Evaluates every enabled alarm once, in list order, at the current
    // minute plus one second.
    void ProcessAlarms(CQuorixDoc* pDoc);
    // The same at a given moment: the evaluation time is its local minute
    // plus one second.
    void ProcessAlarmsAt(CQuorixDoc* pDoc, CTime now);
    // The local minute of the time plus one second.
    static CTime GetEvalTime(CTime now);

private:
    // The alarm is in the list (compared by address only).
    bool Holds(const Alarm* pAlarm) const;
    bool IsIndex(int nIndex) const { return nIndex >= 0 && nIndex < GetAlarmCount(); }

    std::vector<std::unique_ptr<Alarm>> m_alarms;
    int m_nNextID = FirstID;
};
