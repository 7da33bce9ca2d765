#include "alarms/CThresholdAlarmFactory.h"

#include "alarms/CAlarmObj.h"
#include "alarms/CAlarmObjArray.h"

std::unique_ptr<CParmAlarm> CThresholdAlarmFactory::CreateAlarm()
{
    return std::make_unique<CAlarmObj>();
}

std::unique_ptr<CParmAlarmList> CThresholdAlarmFactory::CreateAlarmList()
{
    return std::make_unique<CAlarmObjArray>();
}
