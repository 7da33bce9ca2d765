#pragma once
// The data sources' maker of schedules: CScheduler for the sample and log
// schedules, CInterrogateSch for interrogation and clock synchronisation,
// CDailySch as the filter's daily window. Registered by the first data
// source made, unless a maker (a test's) is registered already.

#include "datasrc/CDataSrcSchedule.h"

class CScheduleFactory : public CDataSrcScheduleFactory {
public:
    // Registers the one maker of these classes when no maker is registered.
    static void Register();

    std::unique_ptr<CDataSrcSchedule> CreateSchedule() override;
    std::unique_ptr<CInterrogateSchedule> CreateInterrogateSchedule() override;
    std::unique_ptr<CFilterWindow> CreateFilterWindow() override;
};
