#pragma once
// The threshold alarms of one parameter; owns them. The parameter's cache
// holds it as its alarm list.

#include "alarms/CAlarmObj.h"
#include "core/COwnedPtrArray.h"
#include "drivers/base/sampledb/CParmAlarmList.h"

class CParmObj;

class CAlarmObjArray : public COwnedPtrArray<CAlarmObj>, public CParmAlarmList {
    DECLARE_SERIAL(CAlarmObjArray)
public:
    static constexpr int kVersion = 1;

    CAlarmObjArray() = default;

    // Version 1: version, count, then each alarm's record. Loading replaces
    // the alarms only once every alarm is read; a damaged record leaves
    // them as they were and raises CArchiveException.
    void Serialize(CArchive& ar) override;
    int GetSize() const override { return CPtrArray::GetSize(); }
    // Takes an alarm of this subsystem; any other kind is a programming
    // error and throws std::invalid_argument.
    void Add(std::unique_ptr<CParmAlarm> alarm) override;
    using COwnedPtrArray<CAlarmObj>::Add;
    BOOL CheckAll(const CTimeStampData& sample) override { return CheckAll(sample, nullptr); }

    // Checks the sample against every alarm (none is skipped); TRUE when
    // any alarm is active afterwards.
    BOOL CheckAll(const CTimeStampData& sample, const CParmObj* pParm) override;
    CParmAlarm* GetAlarmAt(int nIndex) const override;
    int SaveWasActive() override;
    int RestoreWasActive() override;
    void SetActiveAll(BOOL bActive) override;
    void SetWasActiveAll(int bWasActive) override;
    void SetNamesAll(const CParmObj* pParm);
    // Replaces the alarms by copies of the other array's (CAlarmObj::Copy).
    void Copy(const CAlarmObjArray& other);
};

// The threshold alarms of a parameter, kept by its data cache; null while
// it has no cache or the cache holds another kind of list.
CAlarmObjArray* GetThresholdAlarms(const CParmObj* pParm);
