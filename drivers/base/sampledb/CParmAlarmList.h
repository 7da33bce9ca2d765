#pragma once
// What a parameter's cache needs of its owning list of alarms. Implemented
// by the alarm subsystem above this library (see CParmAlarmFactory).

#include "drivers/base/sampledb/CParmAlarm.h"

#include "platform/afx/AfxTypes.h"

#include <memory>

class CArchive;
class CParmObj;
class CTimeStampData;

class CParmAlarmList {
public:
    virtual ~CParmAlarmList() = default;

    virtual int GetSize() const = 0;
    virtual void Add(std::unique_ptr<CParmAlarm> alarm) = 0;
    // Checks the sample against every alarm, without a parameter object;
    // TRUE when any alarm is active.
    virtual BOOL CheckAll(const CTimeStampData& sample) = 0;
    // The same with the parameter the sample was logged for, whose names,
    // unit and decimals the alarms' texts then carry. A list that keeps no
    // texts checks as without it.
    virtual BOOL CheckAll(const CTimeStampData& sample, const CParmObj* /*pParm*/) { return CheckAll(sample); }
    // The list's own archive record, written inside the parameter's record.
    virtual void Serialize(CArchive& ar) = 0;

    // What the document's alarm passes do with the list.
    // The alarm at an index, or null outside the list.
    virtual CParmAlarm* GetAlarmAt(int /*nIndex*/) const { return nullptr; }
    // Every alarm keeps its previous state aside, and takes it back; the
    // number of alarms.
    virtual int SaveWasActive() { return 0; }
    virtual int RestoreWasActive() { return 0; }
    virtual void SetActiveAll(BOOL /*bActive*/) {}
    virtual void SetWasActiveAll(int /*bWasActive*/) {}
};
