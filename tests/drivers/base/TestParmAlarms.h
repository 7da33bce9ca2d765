#pragma once
// A small stand-in for the alarm subsystem: alarms with an enabled flag and
// a threshold, a list that records every sample it is asked to check and
// answers with a flag the test sets, and a factory that registers itself for
// its lifetime.
//
// Alarm record: version (int, 1), enabled (int), threshold (double).
// List record: count (int), then each alarm's record.

#include "drivers/base/sampledb/CParmAlarm.h"
#include "drivers/base/sampledb/CParmAlarmFactory.h"
#include "drivers/base/sampledb/CParmAlarmList.h"

#include "core/CTimeStampData.h"
#include "platform/afx/CArchive.h"

#include <memory>
#include <vector>

class CTestParmAlarm : public CParmAlarm {
public:
    CTestParmAlarm() = default;
    CTestParmAlarm(BOOL enabled, double threshold) : enabled(enabled), threshold(threshold) {}

    BOOL IsEnabled() const override { return enabled; }
    std::unique_ptr<CParmAlarm> Clone() const override { return std::make_unique<CTestParmAlarm>(*this); }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << 1 << static_cast<int>(enabled) << threshold;
            return;
        }
        int version = 0;
        int on = 0;
        ar >> version >> on >> threshold;
        enabled = on ? TRUE : FALSE;
    }

    BOOL enabled = FALSE;
    double threshold = 0.0;
};

class CTestParmAlarmList : public CParmAlarmList {
public:
    int GetSize() const override { return static_cast<int>(alarms.size()); }
    void Add(std::unique_ptr<CParmAlarm> alarm) override { alarms.push_back(std::move(alarm)); }
    BOOL CheckAll(const CTimeStampData& sample) override
    {
        checked.push_back(sample);
        return active;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << GetSize();
            for (auto& alarm : alarms)
                alarm->Serialize(ar);
            return;
        }
        int count = 0;
        ar >> count;
        alarms.clear();
        for (int i = 0; i < count; ++i) {
            auto alarm = std::make_unique<CTestParmAlarm>();
            alarm->Serialize(ar);
            alarms.push_back(std::move(alarm));
        }
    }
    CParmAlarm* GetAlarmAt(int nIndex) const override
    {
        return nIndex >= 0 && nIndex < GetSize() ? alarms[static_cast<std::size_t>(nIndex)].get() : nullptr;
    }
    const CTestParmAlarm& At(int i) const { return static_cast<const CTestParmAlarm&>(*alarms.at(i)); }

    std::vector<std::unique_ptr<CParmAlarm>> alarms;
    std::vector<CTimeStampData> checked;
    // What CheckAll answers.
    BOOL active = FALSE;
};

class CTestParmAlarmFactory : public CParmAlarmFactory {
public:
    CTestParmAlarmFactory() { SetParmAlarmFactory(this); }
    ~CTestParmAlarmFactory() override { SetParmAlarmFactory(nullptr); }
    CTestParmAlarmFactory(const CTestParmAlarmFactory&) = delete;
    CTestParmAlarmFactory& operator=(const CTestParmAlarmFactory&) = delete;

    std::unique_ptr<CParmAlarm> CreateAlarm() override { return std::make_unique<CTestParmAlarm>(); }
    std::unique_ptr<CParmAlarmList> CreateAlarmList() override { return std::make_unique<CTestParmAlarmList>(); }
};

inline CTestParmAlarmList& TestAlarmList(CParmAlarmList* list)
{
    return static_cast<CTestParmAlarmList&>(*list);
}
