#pragma once
// The core dialog fixture plus settings objects registered as the
// application's, for the dialogs that edit the settings.

#include "tests/core/ui/CoreUiTest.h"

#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "settings/CCustViewProfile.h"
#include "settings/CIridiumCfg.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <memory>

// The settings objects a test's dialogs edit, registered as the
// application's for the test's lifetime.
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

class SettingsUiTest : public CoreUiTest {
protected:
    void SetUp() override
    {
        CoreUiTest::SetUp();
        settings = std::make_unique<CTestSettings>();
    }

    void TearDown() override
    {
        settings.reset();
        CoreUiTest::TearDown();
    }

    std::unique_ptr<CTestSettings> settings;
};
