#include "drivers/korvane/sampledb/CParmAlarmFactory.h"

namespace {
CParmAlarmFactory* g_pFactory = nullptr;
}

CParmAlarmFactory* GetParmAlarmFactory()
{
    return g_pFactory;
}

void SetParmAlarmFactory(CParmAlarmFactory* factory)
{
    g_pFactory = factory;
}
