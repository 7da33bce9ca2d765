#include "datasrc/CDataSrcCmdQueue.h"

namespace {
CDataSrcCmdQueueFactory* g_factory = nullptr;
}

CDataSrcCmdQueueFactory* GetDataSrcCmdQueueFactory()
{
    return g_factory;
}

void SetDataSrcCmdQueueFactory(CDataSrcCmdQueueFactory* pFactory)
{
    g_factory = pFactory;
}
