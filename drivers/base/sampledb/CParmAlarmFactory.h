#pragma once
// Makes the alarm objects of a parameter's cache. The alarm subsystem, above
// this library, registers its factory at start-up; tests register their own.
// Without a registered factory a cache has no alarms, and reading or writing
// its project record, which holds alarm records, fails with an archive error.

#include "drivers/base/sampledb/CParmAlarm.h"
#include "drivers/base/sampledb/CParmAlarmList.h"

#include "platform/afx/AfxTypes.h"

#include <memory>
#include <mutex>
#include <vector>

class CArchive;

class CParmAlarmFactory {
public:
    virtual ~CParmAlarmFactory() = default;

    virtual std::unique_ptr<CParmAlarm> CreateAlarm() = 0;
    virtual std::unique_ptr<CParmAlarmList> CreateAlarmList() = 0;

    // Most parameters never set up the alarms every record carries, and a
    // project holds thousands of them: a cache keeps no object for such an
    // alarm, and writes and reads its record as a fresh alarm's bytes.
    // Reads an alarm record; null when it is a fresh alarm's record.
    std::unique_ptr<CParmAlarm> LoadAlarm(CArchive& ar);
    // Writes the alarm's record; a fresh alarm's record for null.
    void StoreAlarm(CArchive& ar, CParmAlarm* pAlarm);

private:
    // The record of an alarm as CreateAlarm makes it.
    const std::vector<BYTE>& FreshAlarmRecord();

    std::once_flag m_freshRecordMade;
    std::vector<BYTE> m_freshRecord;
};

// The registered factory, or null.
CParmAlarmFactory* GetParmAlarmFactory();
// Registers a factory (null unregisters). The caller keeps ownership and
// unregisters it before destroying it.
void SetParmAlarmFactory(CParmAlarmFactory* factory);
