#pragma once
// What a data source needs of its sample and log schedulers and of its
// interrogation schedules. CScheduler, CInterrogateSch and CDailySch are the
// classes; the first data source made registers their maker
// (CScheduleFactory) unless one is registered already, and tests register
// stand-ins.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include <memory>

class CArchive;
class CFilterWindow;

class CDataSrcSchedule {
public:
    // Scheduler kinds this code sets.
    static constexpr int kKindOff = 0;
    // A period of minutes, counted in seconds like the fixed interval.
    static constexpr int kKindMinutes = 5;
    static constexpr int kKindFixedInterval = 6;

    virtual ~CDataSrcSchedule() = default;

    // Its kind is not off and the time has reached its next due time.
    virtual BOOL IsDue(CTime now) const = 0;
    // TRUE with until set when IsDue answers FALSE for every time up to
    // until for as long as no change is noted (StateChangeCount.h); FALSE
    // when the schedule cannot tell.
    virtual BOOL IsNotDueUntil(CTime& /*until*/) const { return FALSE; }
    virtual CTime GetNextTime() const = 0;
    virtual int GetKind() const = 0;
    // Seconds.
    virtual int GetPeriod() const = 0;
    // A period of 0 switches the scheduler off.
    virtual void SetSchedule(int nKind, int nPeriod) = 0;
    virtual void SetStartTime(CTime start) = 0;
    // The next due time from kind, period and start time, plus the offset.
    virtual void CalcNextTime(int nOffsetSeconds) = 0;
    // Writes or reads the scheduler's own record, in place.
    virtual void Serialize(CArchive& ar) = 0;
};

// What a data source needs of its interrogation schedule.
class CInterrogateSchedule {
public:
    virtual ~CInterrogateSchedule() = default;

    // Enabled and the next time has come.
    virtual BOOL IsDue(CTime now) const = 0;
    virtual CTime GetNextTime() const = 0;
    // Computes the next due time from the current time; FALSE when there is
    // none.
    virtual BOOL UpdateNextTime() = 0;
    virtual BOOL IsEnabled() const = 0;
    virtual void SetEnabled(BOOL bEnabled) = 0;
    // The seconds the daily part adds to every scheduled time.
    virtual void SetInterrogateOffset(int nSeconds) = 0;
    virtual int GetInterrogateOffset() const = 0;
    // The number of due times after from and up to to.
    virtual int CountDueTimes(CTime from, CTime to) const = 0;
    // Whether the schedule is a daily one (kind 1) whose weekday and
    // time-of-day window leaves the time out; what a logger upload marks
    // deleted. Other kinds have no window.
    virtual BOOL IsOutsideDailyWindow(const CTime& /*time*/) const { return FALSE; }
    // TRUE with until set when IsDue answers FALSE for every time up to
    // until for as long as no change is noted (StateChangeCount.h); FALSE
    // when the schedule cannot tell, and is then asked on every tick.
    virtual BOOL IsNotDueUntil(CTime& /*until*/) const { return FALSE; }
    // Writes or reads the schedule's own record, in place.
    virtual void Serialize(CArchive& ar) = 0;
};

class CDataSrcScheduleFactory {
public:
    virtual ~CDataSrcScheduleFactory() = default;

    virtual std::unique_ptr<CDataSrcSchedule> CreateSchedule() = 0;
    virtual std::unique_ptr<CInterrogateSchedule> CreateInterrogateSchedule() = 0;
    // The daily window of a data source's filter.
    virtual std::unique_ptr<CFilterWindow> CreateFilterWindow() = 0;
};

// The registered maker, or null.
CDataSrcScheduleFactory* GetDataSrcScheduleFactory();
// Registers a maker (null unregisters); the caller keeps ownership.
void SetDataSrcScheduleFactory(CDataSrcScheduleFactory* pFactory);

// The first start time of an interval schedule: the latest time strictly
// before now of the grid of local clock readings that are multiples of the
// interval since today's midnight (continued backwards, so one interval
// before midnight at midnight itself), on days when the clocks change too
// (CScheduler::CalcFirstLogTimeAt). An interval of 0 or less gives the
// midnight.
CTime FirstScheduleTime(CTime now, int nIntervalSeconds);
