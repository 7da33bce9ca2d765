#pragma once
// The device catalogue, the device library and the 4-20 mA catalogue as the
// application object owns them. The application shell sits above this
// layer, so it registers its three objects at start-up; until something is
// registered, a process-wide trio stands in, empty until
// LoadDeviceLibraries fills it.

#include "platform/afx/AfxTypes.h"

class CDevLibDB;
class CKiv_DevLib;
class C420maDevLibDB;

class CDevLibServices {
public:
    virtual ~CDevLibServices() = default;

    // The device library, or null when the application has none.
    virtual CKiv_DevLib* GetDevLib() = 0;
    virtual CDevLibDB& GetDevLibDB() = 0;
    virtual C420maDevLibDB& Get420maDevLibDB() = 0;
};

// The registered objects, else the stand-in trio.
CDevLibServices& GetDevLibServices();

// Registers objects (nullptr restores the stand-in trio). The caller keeps
// ownership and unregisters them before destroying them.
void SetDevLibServices(CDevLibServices* services);

CKiv_DevLib* GetAppDevLib();
CDevLibDB& GetAppDevLibDB();
C420maDevLibDB& GetApp420maDevLibDB();

// Outcome of the start-up step.
enum class DevLibLoadResult {
    Loaded,
    DevLibFailed,   // the catalogue or the XML library
    MA420LibFailed, // the 4-20 mA catalogue
};

// The start-up step: the device catalogue, the device library, then the 4-20
// mA catalogue, stopping at the first failure. The shell shows
// GetDevLibLoadMessage of a failure in a message box and ends start-up.
DevLibLoadResult LoadDeviceLibraries();

// "Fail to load device library." or "Fail to load 4-20 ma device library.";
// empty for success.
const char* GetDevLibLoadMessage(DevLibLoadResult result);
