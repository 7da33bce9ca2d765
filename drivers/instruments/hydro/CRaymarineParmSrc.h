#pragma once
// The sources of depth sounders that broadcast NMEA 0183 sentences, over
// their base CRaymarineParmSrc, and the Raymarine L760 sonar. The base
// keeps the NIDs of one broadcast cycle with their pairings
// (CDeviceParmMap) and the configuration (CRaymarineConfig: intake and
// transducer depths in feet).
//
// CRaymarineConfig record, version 2: version, intake depth, transducer
// depth (doubles), (from 2) the logger-attached flag (older records: 1).
// Source record, version 1: the base's record, the version, the
// configuration, the NID list, the pairings. The L760 adds its own version
// word (1).
//
// Their drivers are not part of the program yet: operations that talk to
// the sounders refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"

class CRaymarineConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CRaymarineConfig)
public:
    static constexpr int kRecordVersion = 2;

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    double m_dIntakeDepthFt = 0.0;
    double m_dTransducerDepthFt = 0.0;
    // Chosen when the device is created; not saved.
    int m_nLogInterval = 0;
};

class CRaymarineParmSrc : public CInstrumentParmSrc<CRaymarineConfig> {
    DECLARE_SERIAL(CRaymarineParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Raymarine sonar"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CRayL760ParmSrc : public CRaymarineParmSrc {
    DECLARE_SERIAL(CRayL760ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Raymarine L760 sonar"; }
};
