#pragma once
// A time-out counted on the schedule clock (GetScheduleTime), the clock the
// document's schedules and its data sources read, so that one pinned clock
// runs all of them out together. Whole seconds: the time-outs it serves are
// minutes long.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class CScheduleTimeout {
public:
    // Runs out dwTimeoutMs milliseconds (rounded up to whole seconds) from
    // now.
    void Start(DWORD dwTimeoutMs);
    // A time-out never started counts as run out: nothing keeps what it
    // guards alive.
    BOOL IsExpired() const;
    CTime GetDeadline() const { return m_deadline; }

private:
    CTime m_deadline;
};
