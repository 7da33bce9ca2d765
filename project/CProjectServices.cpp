#include "project/CProjectServices.h"

namespace {

CProjectServices* g_pRegistered = nullptr;

CProjectServices& DefaultServices()
{
    static CProjectServices services;
    return services;
}

} // namespace

void CProjectServices::GetProgramVersion(int& nMajor, int& nMinor, int& nBuild)
{
    nMajor = 6;
    nMinor = 0;
    nBuild = 0;
}

CProjectServices& GetProjectServices()
{
    return g_pRegistered ? *g_pRegistered : DefaultServices();
}

void SetProjectServices(CProjectServices* pServices)
{
    g_pRegistered = pServices;
}
