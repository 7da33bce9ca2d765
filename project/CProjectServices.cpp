#include "project/CProjectServices.h"

#include "core/ProgramVersion.h"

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
    const ProgramVersion version = GetBuildProgramVersion();
    nMajor = version.nMajor;
    nMinor = version.nMinor;
    nBuild = version.nBuild;
}

CProjectServices& GetProjectServices()
{
    return g_pRegistered ? *g_pRegistered : DefaultServices();
}

void SetProjectServices(CProjectServices* pServices)
{
    g_pRegistered = pServices;
}
