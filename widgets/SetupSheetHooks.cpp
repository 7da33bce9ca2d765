#include "widgets/SetupSheetHooks.h"

namespace {

CSetupSheetHooks& Hooks()
{
    static CSetupSheetHooks hooks;
    return hooks;
}

} // namespace

void SetSetupSheetHooks(const CSetupSheetHooks& hooks)
{
    Hooks() = hooks;
}

const CSetupSheetHooks& GetSetupSheetHooks()
{
    return Hooks();
}
