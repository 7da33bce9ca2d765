#include "drivers/base/CAcqStatusServices.h"

namespace {
CAcqStatusServices* g_pServices = nullptr;
}

CAcqStatusServices* GetAcqStatusServices()
{
    return g_pServices;
}

void SetAcqStatusServices(CAcqStatusServices* pServices)
{
    g_pServices = pServices;
}

void SetAppAcqStatusCode(int nCode)
{
    if (g_pServices != nullptr)
        g_pServices->SetAcqStatusCode(nCode);
}
