#include "comm/CProgressBoxFactory.h"

namespace {
CProgressBoxFactory* g_factory = nullptr;
}

CProgressBoxFactory* GetProgressBoxFactory()
{
    return g_factory;
}

void SetProgressBoxFactory(CProgressBoxFactory* pFactory)
{
    g_factory = pFactory;
}

std::unique_ptr<CProgressDisplay> CreateProgressBox()
{
    return g_factory != nullptr ? g_factory->CreateProgressBox() : nullptr;
}
