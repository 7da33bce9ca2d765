#pragma once
// Shared set-up of the core dialog tests: one QApplication for the run (on
// the offscreen platform CTest selects), the program's own resources and
// the tests' templates, a recording core shell, a throw-away program
// folder, and settings objects registered as the application's.

#include "tests/core/CoreTempDir.h"
#include "tests/core/CoreTestShell.h"

#include "core/settings/CAppCfg.h"
#include "core/settings/CAppProfile.h"
#include "core/settings/CCustViewProfile.h"
#include "core/settings/CIridiumCfg.h"
#include "core/settings/CPersistProfile.h"
#include "core/settings/SettingsServices.h"
#include "platform/ui/CWnd.h"
#include "platform/ui/ResourceStore.h"
#include "tests/platform/ui/TestApplication.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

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

class CoreUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestApplication();
        CString errors;
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/resources", &errors)) << errors.GetString();
        ASSERT_TRUE(AfxLoadResourceFolder(QUORIX_SOURCE_DIR "/tests/core/ui/resources", &errors))
            << errors.GetString();
        settings = std::make_unique<CTestSettings>();
    }

    void TearDown() override
    {
        settings.reset();
        // Destroyed windows are deleted once control is back in the event
        // loop; the tests run none.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static CString TextOf(CWnd& window, int nID)
    {
        CString text;
        window.GetDlgItemText(nID, text);
        return text;
    }

    CCoreTempDir dir;
    CCoreTestShell shell;
    std::unique_ptr<CTestSettings> settings;
};
