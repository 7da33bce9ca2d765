#include "widgets/DevicePageHooks.h"

namespace {

CDevicePageHooks& DevicePageHookStore()
{
    static CDevicePageHooks hooks;
    return hooks;
}

} // namespace

void SetDevicePageHooks(const CDevicePageHooks& hooks)
{
    DevicePageHookStore() = hooks;
}

const CDevicePageHooks& GetDevicePageHooks()
{
    return DevicePageHookStore();
}
