#include "project/CFloxwebLIVEServices.h"

namespace {

CFloxwebLIVEServices* g_pFloxwebLIVEServices = nullptr;

} // namespace

CFloxwebLIVEServices& GetFloxwebLIVEServices()
{
    static CFloxwebLIVEServices defaultServices;
    return g_pFloxwebLIVEServices != nullptr ? *g_pFloxwebLIVEServices : defaultServices;
}

void SetFloxwebLIVEServices(CFloxwebLIVEServices* pServices)
{
    g_pFloxwebLIVEServices = pServices;
}
