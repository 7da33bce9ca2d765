#include "model/DevLibServices.h"

#include "model/C420maDevLibDB.h"
#include "model/CDevLibDB.h"
#include "model/CKiv_DevLib.h"

namespace {

class CStandInDevLibServices : public CDevLibServices {
public:
    CKiv_DevLib* GetDevLib() override { return &m_devLib; }
    CDevLibDB& GetDevLibDB() override { return m_devLibDB; }
    C420maDevLibDB& Get420maDevLibDB() override { return m_420maDB; }

private:
    CKiv_DevLib m_devLib;
    CDevLibDB m_devLibDB;
    C420maDevLibDB m_420maDB;
};

CDevLibServices* g_pRegistered = nullptr;

CDevLibServices& StandIn()
{
    static CStandInDevLibServices services;
    return services;
}

} // namespace

CDevLibServices& GetDevLibServices()
{
    return g_pRegistered != nullptr ? *g_pRegistered : StandIn();
}

void SetDevLibServices(CDevLibServices* services)
{
    g_pRegistered = services;
}

CKiv_DevLib* GetAppDevLib()
{
    return GetDevLibServices().GetDevLib();
}

CDevLibDB& GetAppDevLibDB()
{
    return GetDevLibServices().GetDevLibDB();
}

C420maDevLibDB& GetApp420maDevLibDB()
{
    return GetDevLibServices().Get420maDevLibDB();
}

DevLibLoadResult LoadDeviceLibraries()
{
    CDevLibServices& services = GetDevLibServices();
    if (!services.GetDevLibDB().Load())
        return DevLibLoadResult::DevLibFailed;
    CKiv_DevLib* pDevLib = services.GetDevLib();
    if (pDevLib == nullptr || !pDevLib->Load())
        return DevLibLoadResult::DevLibFailed;
    if (!services.Get420maDevLibDB().Load())
        return DevLibLoadResult::MA420LibFailed;
    return DevLibLoadResult::Loaded;
}

const char* GetDevLibLoadMessage(DevLibLoadResult result)
{
    switch (result) {
    case DevLibLoadResult::DevLibFailed:
        return "Fail to load device library.";
    case DevLibLoadResult::MA420LibFailed:
        return "Fail to load 4-20 ma device library.";
    default:
        return "";
    }
}
