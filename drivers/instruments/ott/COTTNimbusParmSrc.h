#pragma once
// The parameter source of the OTT Nimbus level sensor.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/COTTNimbusConfig.h"
#include "drivers/korvane/base/DriverPending.h"

class COTTNimbusParmSrc : public CDriverPending<COTTInstrumentParmSrc<COTTNimbusConfig>> {
    DECLARE_SERIAL(COTTNimbusParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Nimbus level sensor"; }
};
