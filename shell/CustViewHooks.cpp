#include "shell/CustViewHooks.h"

namespace {

CCustViewHooks& CustViewHookSet()
{
    static CCustViewHooks hooks;
    return hooks;
}

} // namespace

void SetCustViewHooks(const CCustViewHooks& hooks)
{
    CustViewHookSet() = hooks;
}

const CCustViewHooks& GetCustViewHooks()
{
    return CustViewHookSet();
}
