#pragma once
// The sources of the Hydrolab sondes over their base CHydrolabParmSrc: the
// DataSonde and the H2O. The base keeps the device parameter map
// (CDeviceParmMap) and the configuration (CHydrolabConfig).
//
// Base record: the parameter-source base's record, a version word (2), the
// configuration, then (from 2) the NID list and the pairings; on loading
// every parameter gets a sample queue. Each model adds its own version
// word (1).
//
// The sondes' drivers are not part of the program yet: operations that
// talk to them refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/CSimpleInstrumentConfig.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

class CHydrolabParmSrc : public CInstrumentParmSrc<CHydrolabConfig> {
    DECLARE_SERIAL(CHydrolabParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Hydrolab sonde"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CDataSondeParmSrc : public CHydrolabParmSrc {
    DECLARE_SERIAL(CDataSondeParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Hydrolab DataSonde"; }
};

class CH2OParmSrc : public CHydrolabParmSrc {
    DECLARE_SERIAL(CH2OParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Hydrolab H2O sonde"; }
};
