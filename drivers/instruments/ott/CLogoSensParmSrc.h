#pragma once
// The parameter source of the OTT LogoSens station.

#include "drivers/instruments/ott/COTTParmSrc.h"
#include "drivers/instruments/ott/COTTConfig.h"
#include "drivers/korvane/base/DriverPending.h"

class CLogoSensParmSrc : public CDriverPending<COTTInstrumentParmSrc<CLogoSensConfig>> {
    DECLARE_SERIAL(CLogoSensParmSrc)
public:
    LPCTSTR GetDeviceKind() const override { return "OTT LogoSens station"; }
};
