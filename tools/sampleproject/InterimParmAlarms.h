#pragma once
// The parameter alarms of the sample project until the alarm subsystem
// exists. A parameter's record holds two embedded alarms and an alarm list,
// which only a registered alarm factory can write or read; the program
// registers none yet. The sample's parameters carry no alarms, so this
// factory writes the smallest records that say so: an alarm is its enabled
// flag (0), a list its count (0). When the alarm subsystem registers its
// own factory at start-up, the generator and the sample's test register
// that one instead, and the sample is made again in its format.

#include "drivers/korvane/CParmAlarm.h"
#include "drivers/korvane/CParmAlarmFactory.h"
#include "drivers/korvane/CParmAlarmList.h"

#include "core/CTimeStampData.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <memory>

namespace sampleproject {

class CNoParmAlarm : public CParmAlarm {
public:
    BOOL IsEnabled() const override { return FALSE; }
    std::unique_ptr<CParmAlarm> Clone() const override { return std::make_unique<CNoParmAlarm>(); }
    void Serialize(CArchive& ar) override
    {
        int enabled = 0;
        if (ar.IsStoring()) {
            ar << enabled;
            return;
        }
        ar >> enabled;
        if (enabled != 0)
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
};

class CNoParmAlarmList : public CParmAlarmList {
public:
    int GetSize() const override { return 0; }
    // The sample's parameters carry no alarms; an alarm added is dropped.
    void Add(std::unique_ptr<CParmAlarm>) override {}
    BOOL CheckAll(const CTimeStampData&) override { return FALSE; }
    void Serialize(CArchive& ar) override
    {
        int count = 0;
        if (ar.IsStoring()) {
            ar << count;
            return;
        }
        ar >> count;
        if (count != 0)
            AfxThrowArchiveException(CArchiveException::badSchema);
    }
};

// Registered for its lifetime.
class CNoParmAlarmFactory : public CParmAlarmFactory {
public:
    CNoParmAlarmFactory() { SetParmAlarmFactory(this); }
    ~CNoParmAlarmFactory() override { SetParmAlarmFactory(nullptr); }
    CNoParmAlarmFactory(const CNoParmAlarmFactory&) = delete;
    CNoParmAlarmFactory& operator=(const CNoParmAlarmFactory&) = delete;

    std::unique_ptr<CParmAlarm> CreateAlarm() override { return std::make_unique<CNoParmAlarm>(); }
    std::unique_ptr<CParmAlarmList> CreateAlarmList() override { return std::make_unique<CNoParmAlarmList>(); }
};

} // namespace sampleproject
