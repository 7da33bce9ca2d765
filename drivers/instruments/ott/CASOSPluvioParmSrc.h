#pragma once
// The parameter source of the OTT Pluvio rain gauge in ASOS configuration.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/korvane/base/DriverPending.h"

class CASOSPluvioParmSrc : public CDriverPending<COTTInstrumentParmSrc<CASOSPluvioConfig>> {
    DECLARE_SERIAL(CASOSPluvioParmSrc)
public:
    // An ASOS Pluvio always has fifteen parameters.
    static constexpr int kParmCount = 15;

    LPCTSTR GetDeviceKind() const override { return "OTT Pluvio rain gauge in ASOS configuration"; }
};
