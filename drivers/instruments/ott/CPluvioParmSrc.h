#pragma once
// The parameter source of the OTT Pluvio rain gauge.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/korvane/base/DriverPending.h"

class CPluvioParmSrc : public CDriverPending<COTTInstrumentParmSrc<CPluvioConfig>> {
    DECLARE_SERIAL(CPluvioParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT Pluvio rain gauge"; }
};
