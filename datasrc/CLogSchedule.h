#pragma once
// The storage's log schedule: an interval schedule that says when the latest
// values are due to be stored. It is the one piece of the schedules (a later
// part of the data-source subsystem) that the storage needs: kind, period,
// start and next due time, and the first-log time an interval starts from.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CArchive;

class CLogSchedule {
public:
    static constexpr int kKindOff = 0;
    static constexpr int kKindInterval = 6;

    // An interval of 0 switches the schedule off; otherwise it starts at the
    // first-log time of the interval before now and is next due after now.
    void SetInterval(LONG seconds, CTime now);
    // The period in seconds; 0 when off.
    LONG GetPeriod() const { return m_nKind == kKindOff ? 0 : m_nPeriod; }
    BOOL IsDue(CTime now) const;
    // After a due store: the schedule restarts from the time it was due
    // (not the time the store ran) and is next due one period on.
    void AdvanceFromDue(CTime now);
    CTime GetNextTime() const { return m_next; }

    // Today's local midnight plus the largest whole multiple of interval that
    // lies strictly below the current second of the day; one interval before
    // midnight at 00:00:00; midnight for an interval of 0.
    static CTime FirstLogTime(LONG interval, CTime now);

    // Version 1: version, kind, period, start, next.
    void Serialize(CArchive& ar);

private:
    void CalcNextTime(CTime now);

    int m_nKind = kKindOff;
    LONG m_nPeriod = 0;
    CTime m_start;
    CTime m_next;
};
