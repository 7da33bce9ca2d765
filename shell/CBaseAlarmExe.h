#pragma once
// Base of the alarm executors, the objects that carry out one kind of
// alarm action (sound, message, e-mail, file, logger output, phone). The
// main frame owns one executor of each kind for the whole run and routes
// the actions of active alarms to them.
//
// The base keeps the set of alarm objects an executor is working for; a
// kind carries out its action in Perform and stops it in OnLastDeactivated.

#include "platform/afx/AfxTypes.h"

#include <set>

class CAlarmAct;
class CAlarmObj;
class CQuorixDoc;

class CBaseAlarmExe {
public:
    CBaseAlarmExe() = default;
    CBaseAlarmExe(const CBaseAlarmExe&) = delete;
    CBaseAlarmExe& operator=(const CBaseAlarmExe&) = delete;
    virtual ~CBaseAlarmExe() = default;

    // Registers the alarm once, counts it active and carries out the
    // action; non-zero on success. pDoc is the alarm's project for the
    // kinds that talk to its devices, else null.
    virtual BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc);
    // Forgets the alarm; the kind stops its action when none is left.
    virtual void Deactivate(CAlarmObj* pAlarm);
    // Forgets every alarm.
    virtual void ResetAll();
    // The kind's periodic work (beeps, blinking); the frame calls it about
    // every 1.2 s.
    virtual void OnTick() {}
    int GetActiveCount() const { return static_cast<int>(m_alarms.size()); }

protected:
    virtual BOOL Perform(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc) = 0;
    virtual void OnLastDeactivated() {}

private:
    std::set<CAlarmObj*> m_alarms;
};
