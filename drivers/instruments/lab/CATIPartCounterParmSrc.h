#pragma once
// The source of an ATI particle counter, and the simulated counter built
// on it: the counter's five NIDs with their pairings (CDeviceParmMap). It
// has no configuration record.
//
// Project record: the base's record, a version word (1), the NID list and
// the pairings. The simulated counter adds its own version word (1).
//
// The counter's driver is not part of the program yet: operations that
// talk to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

class CATIPartCounterParmSrc : public CUnconfiguredInstrumentParmSrc {
    DECLARE_SERIAL(CATIPartCounterParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "ATI particle counter"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CSimATIPartCounterParmSrc : public CATIPartCounterParmSrc {
    DECLARE_SERIAL(CSimATIPartCounterParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "simulated ATI particle counter"; }
};
