#pragma once
// What a parameter's cache needs of one threshold alarm. The alarm classes
// live in the alarm subsystem above this library; they implement this
// interface and register a CParmAlarmFactory at start-up.

#include "platform/afx/AfxTypes.h"

#include <memory>

class CArchive;

class CParmAlarm {
public:
    virtual ~CParmAlarm() = default;

    virtual BOOL IsEnabled() const = 0;
    virtual std::unique_ptr<CParmAlarm> Clone() const = 0;
    // The alarm's own archive record, written inside the parameter's record.
    virtual void Serialize(CArchive& ar) = 0;
    // The state the sample check left, and the state the alarm passes last
    // handed on (an alarm that has just become active runs its actions).
    virtual BOOL IsActive() const { return FALSE; }
    virtual int GetWasActive() const { return FALSE; }
    // 0 for an alarm, 1 for an alert: the level the views and the web
    // service's status word tell apart.
    virtual int GetCategory() const { return 0; }
    virtual void SetWasActive(int /*bWasActive*/) {}
};
