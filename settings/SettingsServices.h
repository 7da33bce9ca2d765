#pragma once
// How every subsystem reaches the application's settings, and what the
// settings need of the shell.
//
// The application object owns one of each settings object for the whole run
// and hands them out (CQuorixApp::GetAppProfile and its companions). The
// application object lives in the shell, far above this library, so the
// shell implements this interface and registers it at start-up; tests
// register their own. Asking for a settings object while nothing is
// registered is a programming error and throws std::logic_error: running on
// made-up settings would hide it.

#include "platform/afx/AfxTypes.h"

class CAppCfg;
class CAppProfile;
class CCustViewProfile;
class CIridiumCfg;
class CPersistProfile;
class CRect;

class CSettingsServices {
public:
    virtual ~CSettingsServices() = default;

    virtual CAppProfile& GetAppProfile() = 0;
    virtual CPersistProfile& GetPersistProfile() = 0;
    virtual CCustViewProfile& GetCustViewProfile() = 0;
    virtual CAppCfg& GetAppCfg() = 0;
    virtual CIridiumCfg& GetIridiumCfg() = 0;
};

// The registered services; throws std::logic_error when none are.
CSettingsServices& GetSettingsServices();
// Registers services (nullptr unregisters). The caller keeps ownership and
// unregisters them before destroying them.
void SetSettingsServices(CSettingsServices* services);
BOOL HasSettingsServices();

// Shortcuts: the objects of the registered services.
CAppProfile& GetAppProfile();
CPersistProfile& GetPersistProfile();
CCustViewProfile& GetCustViewProfile();
CAppCfg& GetAppCfg();
CIridiumCfg& GetIridiumCfg();

// What the settings ask of the desktop and the program's version resource.
// Without a display there is no work area to report and no version resource
// to read; the defaults say so, and the window layer registers the real
// answers.
class CSettingsHost {
public:
    virtual ~CSettingsHost() = default;

    // The desktop area outside the task bar; FALSE when the system does not
    // report one.
    virtual BOOL GetDesktopWorkArea(CRect& rect);
    // The product version of the running program (major, minor); 0 and 0
    // without a version resource.
    virtual void GetProductVersion(WORD& major, WORD& minor);
    // Vertical dots per inch of the screen, for font heights.
    virtual int GetScreenLogPixelsY();
};

CSettingsHost& GetSettingsHost();
void SetSettingsHost(CSettingsHost* host);
