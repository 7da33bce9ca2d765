#pragma once
// Base of the alarm executors, the objects that carry out one kind of
// alarm action (sound, message, e-mail, file, logger output, phone). The
// main frame owns one executor of each kind for the whole run and routes
// the actions of active alarms to them.
//
// The base keeps the alarms an executor works for, each at most once (it
// does not own them), and the number of those still active. Kinds that keep
// signalling (sound, flashing) register the alarms that activated them;
// kinds that act once override Activate without registering.

#include "platform/afx/AfxTypes.h"

#include <vector>

class CAlarmAct;
class CAlarmObj;
class CQuorixDoc;

class CBaseAlarmExe {
public:
    CBaseAlarmExe() = default;
    CBaseAlarmExe(const CBaseAlarmExe&) = delete;
    CBaseAlarmExe& operator=(const CBaseAlarmExe&) = delete;
    virtual ~CBaseAlarmExe() = default;

    // Whether this kind of action can run here.
    virtual BOOL IsAvailable() const { return m_bAvailable; }
    // Registers the alarm and counts it active; FALSE when the kind is not
    // available or the alarm is registered already. pAction is the action
    // being run, or null; pDoc the alarm's project for the kinds that talk
    // to its devices, else null.
    virtual BOOL Activate(CAlarmObj* pAlarm, CAlarmAct* pAction, CQuorixDoc* pDoc);
    // Forgets the alarm and counts it down; FALSE when the kind is not
    // available or the alarm is not registered.
    virtual BOOL Deactivate(CAlarmObj* pAlarm);
    // Forgets every alarm; the active count becomes 0.
    virtual void ResetAll();
    // The kind's periodic work (beeps, blinking); the frame calls it every
    // 1.2 s.
    virtual void OnTick() {}
    // An alarm is active for the kind while it is registered.
    virtual int GetActiveCount() const { return GetRegisteredCount(); }

    BOOL IsRegistered(const CAlarmObj* pAlarm) const;
    // FALSE, and no change, when the alarm is registered already.
    BOOL Register(CAlarmObj* pAlarm);
    // FALSE when the alarm is not registered.
    BOOL Unregister(CAlarmObj* pAlarm);

protected:
    void SetAvailable(BOOL bAvailable) { m_bAvailable = bAvailable ? TRUE : FALSE; }
    int GetRegisteredCount() const { return static_cast<int>(m_alarms.size()); }
    CAlarmObj* GetRegistered(int nIndex) const { return m_alarms[static_cast<size_t>(nIndex)]; }

    // The cycle through the registered alarms of a blinking kind.
    int m_nCycleIndex = 0;

private:
    BOOL m_bAvailable = TRUE;
    std::vector<CAlarmObj*> m_alarms;
};
