#pragma once
// The storage's log schedule, whose record the project file carries after
// the data source. Its grid starts at the first-log time of its interval
// (FirstScheduleTime, the scheduler's own) and steps from its start by whole
// periods; after a due store it starts again from the time it was due.
// CScheduler's kind 6 counts from each local midnight instead and keeps a
// longer record, so the storage keeps this class and its record.

#include "datasrc/CDataSrcSchedule.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CArchive;

class CLogSchedule : public CDataSrcSchedule {
public:
    BOOL IsDue(CTime now) const override;
    CTime GetNextTime() const override { return m_next; }
    int GetKind() const override { return m_nKind; }
    // The period in seconds; 0 when off.
    int GetPeriod() const override { return m_nKind == kKindOff ? 0 : m_nPeriod; }
    // A period of 0 or less switches the schedule off.
    void SetSchedule(int nKind, int nPeriod) override;
    void SetStartTime(CTime start) override { m_start = start; }
    // The first start + k periods later than the current time, plus the
    // offset.
    void CalcNextTime(int nOffsetSeconds) override;

    // An interval of 0 switches the schedule off; otherwise it starts at the
    // first-log time of the interval before now and is next due after now.
    void SetInterval(LONG seconds, CTime now);
    // After a due store: the schedule restarts from the time it was due
    // (not the time the store ran) and is next due one period on.
    void AdvanceFromDue(CTime now);

    // Version 1: version, kind, period, start, next.
    void Serialize(CArchive& ar) override;

private:
    void CalcNextTimeAfter(CTime now, int nOffsetSeconds);

    int m_nKind = kKindOff;
    int m_nPeriod = 0;
    CTime m_start;
    CTime m_next;
};
