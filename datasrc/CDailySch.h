#pragma once
// When a piece of work is due in a day: every interval inside a daily window
// (mode 0) or at up to four fixed times of day (mode 1), on the marked
// weekdays, shifted by an offset. Times of day are seconds since local
// midnight; weekdays run 0 = Sunday to 6 = Saturday. The interrogation
// schedule holds one; a data source's filter uses one alone as its daily
// window.
//
// The day marks only choose the later day a schedule moves on to: the rest
// of the current day's due times count whether or not that day is marked, as
// long as some day is. Due times are local clock readings (LocalWallTime.h
// gives the rule on the days the clocks change).
//
// Archive (version 2): version, mode, interval, window start, window end,
// the count 4 and the four times, the count 7 and the seven day marks,
// offset. Loading keeps the first four times and seven marks of longer
// lists; version 1 records end before the offset, which keeps its value.

#include "datasrc/CFilterWindow.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/StateChangeCount.h"
#include "platform/afx/CTime.h"

#include "datasrc/LocalWallTime.h"

#include <array>
#include <optional>

class CNextSch;

class CDailySch : public CObject, public CFilterWindow {
    DECLARE_SERIAL(CDailySch)
public:
    static constexpr int Version = 2;
    static constexpr int kModeInterval = 0;
    static constexpr int kModeFixedTimes = 1;
    static constexpr int kTimeCount = 4;
    static constexpr int kDayCount = 7;
    static constexpr int kEmptyTime = -1;

    // Mode 0, hourly over the whole day, no fixed times, every day marked,
    // no offset.
    CDailySch();

    // The next due time counted from the schedule clock, into the record;
    // returns the record's valid flag. Writes the next time, or that there is
    // none, to the diagnostic output.
    BOOL CalcNextTime(CNextSch& next) const;
    BOOL CalcNextTimeAt(CNextSch& next, CTime now) const;
    // The next due time counted from t, where t is taken as a due time
    // without its offset: the next time of day after t, plus the offset.
    // Diagnostic text only when verbose.
    BOOL CalcNextTimeFrom(CNextSch& next, CTime t, BOOL bVerbose) const;
    // The number of due times in (a, b] counted with CalcNextTimeFrom; 0
    // when there is none at all, -1 when a > b.
    int CountScheduledTimes(CTime a, CTime b) const;

    // Whether t's local time of day lies inside the window on a marked day.
    BOOL IsInWindow(const CTime& t) const override;

    // Mode 0 with the interval over the whole day, no fixed times, every day
    // marked, and the offset.
    void SetInterval(int nInterval, int nOffset);
    // Days from weekday w to the next marked weekday (7 when only w is
    // marked), 0 when none is.
    int DaysToNextDay(int nWeekday) const;

    void Copy(const CDailySch& other);
    BOOL IsEqual(const CDailySch& other) const;

    int GetMode() const { return m_nMode; }
    void SetMode(int nMode) { AfxNoteStateChange(); m_nMode = nMode; }
    int GetInterval() const { return m_nInterval; }
    // The interval alone, in seconds (the schedule pages' edit).
    void SetIntervalSeconds(int nInterval) { AfxNoteStateChange(); m_nInterval = nInterval; }
    int GetWindowStart() const { return m_nWindowStart; }
    int GetWindowEnd() const { return m_nWindowEnd; }
    void SetWindow(int nStart, int nEnd)
    {
        m_nWindowStart = nStart;
        m_nWindowEnd = nEnd;
    }
    // Ascending, the empty ones (-1) after the filled ones.
    int GetTime(int i) const { return m_times.at(static_cast<std::size_t>(i)); }
    void SetTime(int i, int nSecondsOfDay) { AfxNoteStateChange(); m_times.at(static_cast<std::size_t>(i)) = nSecondsOfDay; }
    int GetDayMark(int nWeekday) const { return m_dayMarks.at(static_cast<std::size_t>(nWeekday)); }
    void SetDayMark(int nWeekday, int nMark) { AfxNoteStateChange(); m_dayMarks.at(static_cast<std::size_t>(nWeekday)) = nMark; }
    void SetAllDayMarks(int nMark) { AfxNoteStateChange(); m_dayMarks.fill(nMark); }
    int GetOffset() const { return m_nOffset; }
    void SetOffset(int nOffset) { AfxNoteStateChange(); m_nOffset = nOffset; }

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);
    // Seconds from wall time x to the next due time by the mode's rule, the
    // offset counted inside the comparisons or not; none when the rule gives
    // none.
    std::optional<long long> SecondsToNext(WallTime x, int nOffset) const;
    std::optional<long long> SecondsToNextInWindow(long long s, int nOffset, int nDays) const;
    std::optional<long long> SecondsToNextFixedTime(long long s, int nOffset, int nDays) const;
    // From s to the first due time (first time of day plus offset) of the
    // next marked day, nDays ahead.
    static long long SecondsToNextDay(long long s, long long first, int nOffset, int nDays);
    // The first due wall time after x counted the way the offset asks.
    NextDueWallTime DueAfter(int nOffset) const;

    int m_nMode = kModeInterval;
    int m_nInterval = 3600;
    int m_nWindowStart = 0;
    int m_nWindowEnd = 86399;
    std::array<int, kTimeCount> m_times{kEmptyTime, kEmptyTime, kEmptyTime, kEmptyTime};
    std::array<int, kDayCount> m_dayMarks{1, 1, 1, 1, 1, 1, 1};
    int m_nOffset = 0;
};
