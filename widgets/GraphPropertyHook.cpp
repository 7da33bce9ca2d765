#include "widgets/GraphPropertyHook.h"

namespace {

RunGraphPropertyFn g_runGraphProperty = nullptr;

} // namespace

void SetGraphPropertyHook(RunGraphPropertyFn run)
{
    g_runGraphProperty = run;
}

RunGraphPropertyFn GetGraphPropertyHook()
{
    return g_runGraphProperty;
}
