#include "widgets/CustViewHooks.h"

namespace {

CCustViewHooks& CustViewHookSet()
{
    static CCustViewHooks hooks;
    return hooks;
}

CDocTemplate* g_pCustViewTemplate = nullptr;

} // namespace

void SetCustViewHooks(const CCustViewHooks& hooks)
{
    CustViewHookSet() = hooks;
}

const CCustViewHooks& GetCustViewHooks()
{
    return CustViewHookSet();
}

void SetCustViewTemplate(CDocTemplate* pTemplate)
{
    g_pCustViewTemplate = pTemplate;
}

CDocTemplate* GetCustViewTemplate()
{
    return g_pCustViewTemplate;
}
