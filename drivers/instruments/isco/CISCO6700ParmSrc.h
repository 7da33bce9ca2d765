#pragma once
// The source of an ISCO 67xx sampler or 42xx flow logger, and the simulated
// sampler built on it: the device's NIDs with their pairings
// (CDeviceParmMap), the last bottle number, the indexes of the flow
// computation's parameters, the last valid value of each quantity and the
// instrument's configuration (CISCOConfig).
//
// Project record, version 5: the base's record, the version, the NID list
// and the pairings, (from 2) the last bottle number, (from 3) the
// configuration and the five flow indexes, (from 4) a double written as 0,
// (from 5) the eight last valid values. On loading every parameter gets a
// sample queue. The simulated sampler adds its own version word (1).
//
// The instrument's driver is not part of the program yet: operations that
// talk to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "model/CISCOConfig.h"

#include <array>

class CISCO6700ParmSrc : public CInstrumentParmSrc<CISCOConfig> {
    DECLARE_SERIAL(CISCO6700ParmSrc)
public:
    static constexpr int kRecordVersion = 5;
    static constexpr int kFlowIndexes = 5;
    static constexpr int kLastValidValues = 8;

    CISCO6700ParmSrc() { m_FlowIndexes.fill(-1); }

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "ISCO sampler and flow logger"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

    double m_dLastBottle = 0.0;
    std::array<int, kFlowIndexes> m_FlowIndexes{};
    std::array<double, kLastValidValues> m_LastValidValues{};

private:
    CDeviceParmMap m_Map;
};

class CSimISCO6700ParmSrc : public CISCO6700ParmSrc {
    DECLARE_SERIAL(CSimISCO6700ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "simulated ISCO sampler"; }
};
