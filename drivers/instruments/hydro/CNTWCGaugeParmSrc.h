#pragma once
// The NTWC tide gauge: its configuration (CNTWCGaugeConfig: valid flag and
// log interval) and its source, which keeps the device parameter map
// (CDeviceParmMap).
//
// Configuration record: version 1, the valid flag, the log interval.
// Source record: the base's record, a version word (1), the NID list, the
// pairings, the configuration. On loading every parameter gets a sample
// queue.
//
// The gauge's driver is not part of the program yet: operations that talk
// to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"

class CNTWCGaugeConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CNTWCGaugeConfig)
public:
    static constexpr int kRecordVersion = 1;

    BOOL IsConfigValid() const override { return m_bValid; }
    void SetConfigValid(BOOL bValid) override { m_bValid = bValid; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_bValid = 0;
    int m_nLogInterval = 10;
};

class CNTWCGaugeParmSrc : public CInstrumentParmSrc<CNTWCGaugeConfig> {
    DECLARE_SERIAL(CNTWCGaugeParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "NTWC tide gauge"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};
