#include "shell/CMainFrameHooks.h"

namespace {

CMainFrameHooks* g_pHooks = nullptr;

} // namespace

CMainFrameHooks& GetMainFrameHooks()
{
    static CMainFrameHooks defaultHooks;
    return g_pHooks != nullptr ? *g_pHooks : defaultHooks;
}

void SetMainFrameHooks(CMainFrameHooks* pHooks)
{
    g_pHooks = pHooks;
}
