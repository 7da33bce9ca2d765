#include "project/CChannelBuilders.h"

namespace {

CChannelBuilders& DefaultBuilders()
{
    static CChannelBuilders builders;
    return builders;
}

CChannelBuilders* g_pBuilders = nullptr;

} // namespace

CChannelBuilders& GetChannelBuilders()
{
    return g_pBuilders != nullptr ? *g_pBuilders : DefaultBuilders();
}

void SetChannelBuilders(CChannelBuilders* pBuilders)
{
    g_pBuilders = pBuilders;
}
