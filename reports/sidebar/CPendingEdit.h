#pragma once
// The typed edit of a side-bar field that waits to be committed. Each key
// press restarts a time-out: after a pause the time-out is the single-key
// one; while the user types steadily it is a multiple of the running
// average interval between keys (kept across bursts), so a field commits
// when the user pauses for about twice their own rhythm.
//
// The tick count comes from a clock that tests may replace, so time-outs
// are checked without waiting.

#include "core/CTickTimer.h"
#include "platform/afx/AfxTypes.h"

class CPendingEdit {
public:
    using TickSource = DWORD (*)();
    // Replaces the system tick count (null restores it).
    static void SetTickSource(TickSource source);
    static DWORD Now();

    // A key other than Return and the clipboard keys was pressed.
    // dwSingleTimeout: the time-out after a pause; nMultiplier: the
    // multiple of the average interval while typing goes on.
    void OnKey(DWORD dwSingleTimeout, int nMultiplier);
    // Nothing is pending any more (committed, Return, field left).
    void Clear() { m_dwLastKey = 0; }
    BOOL IsPending() const { return m_dwLastKey != 0; }
    // TRUE once the pending edit's time-out has passed; the edit is then
    // no longer pending.
    BOOL TakeExpired();

    DWORD GetAverageInterval() const { return m_dwAverage; }
    DWORD GetTimeout() const { return m_timer.GetTimeout(); }

private:
    DWORD m_dwLastKey = 0; // 0: nothing pending
    DWORD m_dwAverage = 0;
    CTickTimer m_timer;
};
