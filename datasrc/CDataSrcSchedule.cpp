#include "datasrc/CDataSrcSchedule.h"

#include "datasrc/CScheduler.h"

namespace {
CDataSrcScheduleFactory* g_dataSrcScheduleFactory = nullptr;
}

CDataSrcScheduleFactory* GetDataSrcScheduleFactory()
{
    return g_dataSrcScheduleFactory;
}

void SetDataSrcScheduleFactory(CDataSrcScheduleFactory* pFactory)
{
    g_dataSrcScheduleFactory = pFactory;
}

CTime FirstScheduleTime(CTime now, int nIntervalSeconds)
{
    return CScheduler::CalcFirstLogTimeAt(now, nIntervalSeconds);
}
