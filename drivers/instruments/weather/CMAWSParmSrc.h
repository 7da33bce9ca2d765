#pragma once
// The source of a Vaisala MAWS weather station, and the simulated station
// built on it: the station's NIDs with their pairings (CDeviceParmMap) and
// its configuration (CMAWSConfig).
//
// Project record, version 3: the base's record, the version, the NID list,
// the pairings, the configuration. A version-2 record holds the six station
// settings in place of the configuration, which then counts as read; a
// version-1 record ends after the lists. On loading every parameter gets a
// sample queue. The simulated station adds its own version word (1).
//
// The station's driver is not part of the program yet: operations that
// talk to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "drivers/instruments/weather/CMAWSConfig.h"

class CMAWSParmSrc : public CInstrumentParmSrc<CMAWSConfig> {
    DECLARE_SERIAL(CMAWSParmSrc)
public:
    static constexpr int kRecordVersion = 3;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Vaisala MAWS weather station"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CSimMAWSParmSrc : public CMAWSParmSrc {
    DECLARE_SERIAL(CSimMAWSParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "simulated MAWS weather station"; }
};
