#pragma once
// The sources of In-Situ multi-parameter sondes over their base
// CInsituParmSrc, and the Troll 9000. The base keeps the device parameter
// map (CDeviceParmMap) and the configuration (CInsituConfig: which fixed
// sensors the sonde carries and which sensor sits on each of its four
// ports).
//
// CInsituConfig record: version 1, then setting, log interval, attach flag,
// the four port selections and the temperature, pressure, barometer and
// turbidity flags. Source record: the base's record, a version word (1),
// the configuration, the NID list, the pairings; on loading every
// parameter gets a sample queue. The Troll 9000 adds its own version word
// (1).
//
// The sondes' drivers are not part of the program yet: operations that
// talk to them refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"

#include <array>

class CInsituConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CInsituConfig)
public:
    static constexpr int kRecordVersion = 1;

    CInsituConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_nSetting = 0;
    int m_nLogInterval = 1800;
    std::array<int, 4> m_Ports{6, 6, 0, 7};
    int m_bTemperature = 1;
    int m_bPressure = 0;
    int m_bBarometer = 0;
    int m_bTurbidity = 1;
};

class CInsituParmSrc : public CInstrumentParmSrc<CInsituConfig> {
    DECLARE_SERIAL(CInsituParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "In-Situ sonde"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CTroll9000ParmSrc : public CInsituParmSrc {
    DECLARE_SERIAL(CTroll9000ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "In-Situ Troll 9000 sonde"; }
};
