#pragma once
// The application settings that the link layer reads. The settings object
// lives above this layer, so the shell registers an implementation at
// start-up; until then the documented defaults apply, which is also what a
// program without a settings file would read.

#include "platform/afx/AfxTypes.h"

class CCommSettings {
public:
    static constexpr int DefaultIPPortDefault = 500;

    virtual ~CCommSettings() = default;

    // [General] DefaultIPPort: the TCP port of new port settings and of new
    // connection hops.
    virtual int GetDefaultIPPort() = 0;
    // [General] AdvanceInterface: the connection-type lists also offer the
    // advanced types.
    virtual BOOL IsAdvanceInterface() = 0;
    // [General] DetectCOMPort: below 0 never probe the COM ports, 0 probe
    // every time a port list is filled, above 0 probe once per run.
    virtual int GetDetectCOMPort() = 0;
};

// The registered settings, else the defaults (500, off, 0).
CCommSettings& GetCommSettings();

// Registers settings (nullptr restores the defaults). The caller keeps
// ownership and unregisters them before destroying them.
void SetCommSettings(CCommSettings* settings);
