#include "project/AlarmDialogHooks.h"

namespace {

CAlarmDialogHooks& Hooks()
{
    static CAlarmDialogHooks hooks;
    return hooks;
}

} // namespace

void SetAlarmDialogHooks(const CAlarmDialogHooks& hooks)
{
    Hooks() = hooks;
}

const CAlarmDialogHooks& GetAlarmDialogHooks()
{
    return Hooks();
}
