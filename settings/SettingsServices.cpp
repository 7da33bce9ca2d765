#include "settings/SettingsServices.h"

#include "platform/afx/CGeometry.h"

#include <stdexcept>

namespace {

CSettingsServices* g_services = nullptr;

CSettingsHost& DefaultHost()
{
    static CSettingsHost host;
    return host;
}

CSettingsHost* g_host = nullptr;

// The resolution a screen without scaling reports.
constexpr int kDefaultLogPixelsY = 96;

} // namespace

CSettingsServices& GetSettingsServices()
{
    if (g_services == nullptr)
        throw std::logic_error("the application settings were asked for before any were registered");
    return *g_services;
}

void SetSettingsServices(CSettingsServices* services)
{
    g_services = services;
}

BOOL HasSettingsServices()
{
    return g_services != nullptr ? TRUE : FALSE;
}

CAppProfile& GetAppProfile()
{
    return GetSettingsServices().GetAppProfile();
}

CPersistProfile& GetPersistProfile()
{
    return GetSettingsServices().GetPersistProfile();
}

CCustViewProfile& GetCustViewProfile()
{
    return GetSettingsServices().GetCustViewProfile();
}

CAppCfg& GetAppCfg()
{
    return GetSettingsServices().GetAppCfg();
}

CIridiumCfg& GetIridiumCfg()
{
    return GetSettingsServices().GetIridiumCfg();
}

BOOL CSettingsHost::GetDesktopWorkArea(CRect&)
{
    return FALSE;
}

void CSettingsHost::GetProductVersion(WORD& major, WORD& minor)
{
    major = 0;
    minor = 0;
}

int CSettingsHost::GetScreenLogPixelsY()
{
    return kDefaultLogPixelsY;
}

CSettingsHost& GetSettingsHost()
{
    return g_host != nullptr ? *g_host : DefaultHost();
}

void SetSettingsHost(CSettingsHost* host)
{
    g_host = host;
}
