#pragma once
// The next due times of a document's schedules of one kind, earliest first,
// so that a tick with nothing due looks at the head alone, however many
// devices the project holds. The queue stands for the schedules as they
// were when it was filled: it is current only while the program noted no
// change since (StateChangeCount.h) and the document holds as many data
// sources; otherwise its owner fills it again before asking it.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <vector>

class CScheduleDueQueue {
public:
    // Filled at this change count with this many data sources.
    BOOL IsCurrent(unsigned long long nChangeCount, int nDataSrcCount) const
    {
        return m_bFilled && m_nChangeCount == nChangeCount && m_nDataSrcCount == nDataSrcCount;
    }
    // Empties the queue for a fill at these counts.
    void StartFill(unsigned long long nChangeCount, int nDataSrcCount);
    // A schedule of data source nIndex that is not due up to until.
    void Add(CTime until, int nIndex);
    // A schedule that cannot tell how long it stays not due: due at every
    // tick, so the owner asks it each time.
    void AddAlwaysAsked(int nIndex);
    // A data source's schedule by what it tells of its next due time
    // (IsNotDueUntil); a missing schedule adds nothing.
    template <class Schedule>
    void AddSchedule(const Schedule* pSchedule, int nIndex)
    {
        if (pSchedule == nullptr)
            return;
        CTime until;
        if (pSchedule->IsNotDueUntil(until))
            Add(until, nIndex);
        else
            AddAlwaysAsked(nIndex);
    }
    // Orders what was added; the queue is current from here on.
    void EndFill();
    // Not current any more, whatever the counts.
    void Forget() { m_bFilled = FALSE; }

    // No schedule of the queue is due at now (its head is not).
    BOOL IsNothingDueAt(CTime now) const { return m_entries.empty() || now <= m_entries.front().until; }
    int GetSize() const { return static_cast<int>(m_entries.size()); }

private:
    struct Entry {
        CTime until;
        int nIndex = -1;
    };

    std::vector<Entry> m_entries; // earliest first once filled
    BOOL m_bFilled = FALSE;
    unsigned long long m_nChangeCount = 0;
    int m_nDataSrcCount = 0;
};
