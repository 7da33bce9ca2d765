#pragma once
// The parameter source of the OTT Orphimedes level sensor.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/COTTOrphiConfig.h"
#include "drivers/korvane/base/DriverPending.h"

class COTTOrphiParmSrc : public CDriverPending<COTTInstrumentParmSrc<COTTOrphiConfig>> {
    DECLARE_SERIAL(COTTOrphiParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Orphimedes level sensor"; }
};
