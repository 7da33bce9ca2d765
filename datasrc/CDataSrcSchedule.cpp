#include "datasrc/CDataSrcSchedule.h"

#include "datasrc/CScheduler.h"

namespace {
CDataSrcScheduleFactory* g_factory = nullptr;
}

CDataSrcScheduleFactory* GetDataSrcScheduleFactory()
{
    return g_factory;
}

void SetDataSrcScheduleFactory(CDataSrcScheduleFactory* pFactory)
{
    g_factory = pFactory;
}

CTime FirstScheduleTime(CTime now, int nIntervalSeconds)
{
    return CScheduler::CalcFirstLogTimeAt(now, nIntervalSeconds);
}
