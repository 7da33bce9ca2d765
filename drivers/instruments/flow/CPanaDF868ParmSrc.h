#pragma once
// The source of a Panametrics DF868 flow meter: the device parameter map
// (CDeviceParmMap) and the meter's configuration (CPanaConfig).
//
// Project record: the base's record, a version word (1), the NID list, the
// pairings, the configuration. On loading every parameter gets a sample
// queue.
//
// The meter's driver is not part of the program yet: operations that talk
// to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "drivers/instruments/flow/CPanaConfig.h"

class CPanaDF868ParmSrc : public CInstrumentParmSrc<CPanaConfig> {
    DECLARE_SERIAL(CPanaDF868ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Panametrics DF868 flow meter"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};
