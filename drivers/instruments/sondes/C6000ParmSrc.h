#pragma once
// The source of a YSI 6000-series sonde in unattended sampling. Its
// configuration is the sonde's (CYSISondeConfig).
//
// Project record: the base's record, a version word (2), the configuration
// (absent from version 1). On loading every parameter gets a sample queue.
//
// The sonde's driver is not part of the program yet: operations that talk
// to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"

class C6000ParmSrc : public CInstrumentParmSrc<CYSISondeConfig> {
    DECLARE_SERIAL(C6000ParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "YSI 6000-series sonde"; }
};
