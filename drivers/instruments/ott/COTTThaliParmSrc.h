#pragma once
// The parameter source of the OTT Thalimedes water-level logger.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/COTTThaliConfig.h"
#include "drivers/korvane/base/DriverPending.h"

class COTTThaliParmSrc : public CDriverPending<COTTInstrumentParmSrc<COTTThaliConfig>> {
    DECLARE_SERIAL(COTTThaliParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Thalimedes water-level logger"; }
};
