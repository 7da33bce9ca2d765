#pragma once
// Support for the project database tests: the settings, parameter library
// and shell a data source needs, and devices whose parameters carry the
// names and units a test gives them.

#include "DataSrcTestDoubles.h"
#include "DataSrcTestSupport.h"

#include "datasrc/CParmObj.h"
#include "model/CParmNID.h"
#include "settings/CAppProfile.h"
#include "tests/core/CoreTestShell.h"

#include <memory>
#include <string>
#include <vector>

namespace odbctest {

using datasrctest::CLoadedParmLibrary;
using datasrctest::CTestAcquisitionServices;
using datasrctest::CTestAppSettings;
using datasrctest::CTestDataSrc;
using datasrctest::CTestParmSrc;
using datasrctest::CTestScheduleFactory;

// Parameters of the test library: temperature in degrees C (2 decimals),
// pressure in kPa (3 decimals).
inline const DWORD kCelsius = MakeParmNID(0, 0);
inline const DWORD kKPa = MakeParmNID(1, 0);

// One device: a data source over a stand-in parameter source.
class CTestDevice {
public:
    CTestDevice(CTestAcquisitionServices& services, const char* name, int nUniqueID)
        : m_parmSrc(services), m_dataSrc(&m_parmSrc)
    {
        m_dataSrc.SetName(name);
        m_dataSrc.SetDevUniqueID(nUniqueID);
    }
    // A parameter of the NID at the end of the list; with a name, its
    // custom name and unit are on.
    CParmObj& AddParm(DWORD dwNID, const char* name = nullptr, const char* unit = "")
    {
        m_dataSrc.AddParmObj(dwNID, -1);
        CParmObj& parm = *m_dataSrc.GetParmObj(m_dataSrc.GetParmObjCount() - 1);
        if (name != nullptr) {
            parm.SetCustomText(TRUE);
            parm.SetLongName(name);
            parm.SetLongUnit(unit);
        }
        return parm;
    }
    CTestDataSrc& DataSrc() { return m_dataSrc; }
    CParmObj& Parm(int i) { return *m_dataSrc.GetParmObj(i); }

private:
    CTestParmSrc m_parmSrc;
    CTestDataSrc m_dataSrc;
};

// Settings, library, shell (diagnostic output on) and the data-source
// services for one test.
class CODBCTestEnv {
public:
    // The settings start at their defaults (no settings file in the
    // throw-away program folder); what loading them showed is forgotten.
    CODBCTestEnv()
    {
        Profile().LoadProfile();
        m_shell.boxes.clear();
        m_shell.diag.clear();
    }

    CAppProfile& Profile() { return m_settings.Settings().GetAppProfile(); }
    CTestDevice& AddDevice(const char* name, int nUniqueID)
    {
        m_devices.push_back(std::make_unique<CTestDevice>(m_services, name, nUniqueID));
        m_dataSrcs.push_back(&m_devices.back()->DataSrc());
        return *m_devices.back();
    }
    const std::vector<CBaseDataSrc*>& DataSrcs() const { return m_dataSrcs; }
    CCoreTestShell& Shell() { return m_shell; }

private:
    CTestAppSettings m_settings;
    CLoadedParmLibrary m_library;
    CCoreTestShell m_shell;
    CTestScheduleFactory m_schedules;
    CTestAcquisitionServices m_services;
    std::vector<std::unique_ptr<CTestDevice>> m_devices;
    std::vector<CBaseDataSrc*> m_dataSrcs;
};

} // namespace odbctest
