#pragma once
// Makes the alarm objects of a parameter's cache. The alarm subsystem, above
// this library, registers its factory at start-up; tests register their own.
// Without a registered factory a cache has no alarms, and reading or writing
// its project record, which holds alarm records, fails with an archive error.

#include "drivers/korvane/sampledb/CParmAlarm.h"
#include "drivers/korvane/sampledb/CParmAlarmList.h"

#include <memory>

class CParmAlarmFactory {
public:
    virtual ~CParmAlarmFactory() = default;

    virtual std::unique_ptr<CParmAlarm> CreateAlarm() = 0;
    virtual std::unique_ptr<CParmAlarmList> CreateAlarmList() = 0;
};

// The registered factory, or null.
CParmAlarmFactory* GetParmAlarmFactory();
// Registers a factory (null unregisters). The caller keeps ownership and
// unregisters it before destroying it.
void SetParmAlarmFactory(CParmAlarmFactory* factory);
