#include "model/ParmLibServices.h"

#include "model/CISCOParmDB.h"
#include "model/CParmDB.h"

#include <atomic>

namespace {

class CStandInParmLib : public CParmLibServices {
public:
    CParmDB& GetParmDB() override { return m_parmDB; }
    CISCOParmDB& GetISCOParmDB() override { return m_iscoDB; }

private:
    CParmDB m_parmDB;
    CISCOParmDB m_iscoDB;
};

CParmLibServices& ParmLibStandIn()
{
    static CStandInParmLib services;
    return services;
}

std::atomic<CParmLibServices*> g_services{nullptr};

} // namespace

CParmLibServices& GetParmLibServices()
{
    CParmLibServices* services = g_services.load();
    return services != nullptr ? *services : ParmLibStandIn();
}

void SetParmLibServices(CParmLibServices* services)
{
    g_services.store(services);
}

CParmDB& GetParmDB()
{
    return GetParmLibServices().GetParmDB();
}

CISCOParmDB& GetISCOParmDB()
{
    return GetParmLibServices().GetISCOParmDB();
}

bool LoadParmLibraries()
{
    const BOOL bParms = GetParmDB().Load();
    const BOOL bISCO = GetISCOParmDB().Load();
    return bParms && bISCO;
}
