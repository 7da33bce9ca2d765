#pragma once
// The ZAPS LiquID water-quality station: its configuration (CZAPSConfig: a
// spare value and the log interval) and its source, which keeps the device
// parameter map (CDeviceParmMap).
//
// Configuration record: version 1, the spare value, the log interval, the
// attach flag. Source record: the base's record, a version word (1), the
// configuration, the NID list, the pairings. On loading every parameter
// gets a sample queue.
//
// The station's driver is not part of the program yet: operations that
// talk to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"

class CZAPSConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CZAPSConfig)
public:
    static constexpr int kRecordVersion = 1;

    CZAPSConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_nSpare = 0;
    int m_nLogInterval = 0;
};

class CZAPSParmSrc : public CInstrumentParmSrc<CZAPSConfig> {
    DECLARE_SERIAL(CZAPSParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "ZAPS LiquID station"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};
