#pragma once
// The settings objects a test works on, registered as the application's for
// the test's lifetime.

#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "settings/CCustViewProfile.h"
#include "settings/CIridiumCfg.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

class CTestSettings : public CSettingsServices {
public:
    CTestSettings() { SetSettingsServices(this); }
    ~CTestSettings() override { SetSettingsServices(nullptr); }

    CAppProfile& GetAppProfile() override { return appProfile; }
    CPersistProfile& GetPersistProfile() override { return persistProfile; }
    CCustViewProfile& GetCustViewProfile() override { return custViewProfile; }
    CAppCfg& GetAppCfg() override { return appCfg; }
    CIridiumCfg& GetIridiumCfg() override { return iridiumCfg; }

    CAppProfile appProfile;
    CPersistProfile persistProfile;
    CCustViewProfile custViewProfile;
    CAppCfg appCfg;
    CIridiumCfg iridiumCfg;
};
