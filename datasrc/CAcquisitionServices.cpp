#include "datasrc/CAcquisitionServices.h"

#include "core/SleepWithMessages.h"

namespace {
CAcquisitionServices* g_services = nullptr;
}

CAcquisitionServices* GetAcquisitionServices()
{
    return g_services;
}

void SetAcquisitionServices(CAcquisitionServices* pServices)
{
    g_services = pServices;
    SetAcqStatusServices(pServices);
}

int CAcquisitionServices::PauseBetweenAttempts(DWORD nMs)
{
    return SleepWithMessages(nMs);
}
