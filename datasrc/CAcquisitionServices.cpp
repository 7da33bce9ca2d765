#include "datasrc/CAcquisitionServices.h"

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
