#include "datasrc/CScheduleFactory.h"

#include "datasrc/CDailySch.h"
#include "datasrc/CInterrogateSch.h"
#include "datasrc/CScheduler.h"

void CScheduleFactory::Register()
{
    static CScheduleFactory factory;
    if (GetDataSrcScheduleFactory() == nullptr)
        SetDataSrcScheduleFactory(&factory);
}

std::unique_ptr<CDataSrcSchedule> CScheduleFactory::CreateSchedule()
{
    return std::make_unique<CScheduler>();
}

std::unique_ptr<CInterrogateSchedule> CScheduleFactory::CreateInterrogateSchedule()
{
    return std::make_unique<CInterrogateSch>();
}

std::unique_ptr<CFilterWindow> CScheduleFactory::CreateFilterWindow()
{
    return std::make_unique<CDailySch>();
}
