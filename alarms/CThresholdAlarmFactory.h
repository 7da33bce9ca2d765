#pragma once
// Gives the parameter caches their threshold alarms: two embedded alarms
// and an alarm list each. The program registers one at start-up.

#include "drivers/base/sampledb/CParmAlarmFactory.h"

class CThresholdAlarmFactory : public CParmAlarmFactory {
public:
    std::unique_ptr<CParmAlarm> CreateAlarm() override;
    std::unique_ptr<CParmAlarmList> CreateAlarmList() override;
};

// Registers a factory for its lifetime.
class CThresholdAlarmRegistration {
public:
    CThresholdAlarmRegistration() { SetParmAlarmFactory(&m_factory); }
    ~CThresholdAlarmRegistration() { SetParmAlarmFactory(nullptr); }
    CThresholdAlarmRegistration(const CThresholdAlarmRegistration&) = delete;
    CThresholdAlarmRegistration& operator=(const CThresholdAlarmRegistration&) = delete;

private:
    CThresholdAlarmFactory m_factory;
};
