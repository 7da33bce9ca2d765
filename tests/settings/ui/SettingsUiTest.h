#pragma once
// The core dialog fixture plus settings objects registered as the
// application's, for the dialogs that edit the settings.

#include "tests/core/ui/CoreUiTest.h"
#include "tests/settings/TestSettings.h"

#include "settings/CAppCfg.h"
#include "settings/CAppProfile.h"
#include "settings/CCustViewProfile.h"
#include "settings/CIridiumCfg.h"
#include "settings/CPersistProfile.h"
#include "settings/SettingsServices.h"

#include <memory>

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
