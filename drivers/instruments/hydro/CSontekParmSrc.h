#pragma once
// The sources of the SonTek current meters: the Argonaut (CSontekParmSrc,
// the base), the ADV and the SW. Each keeps the device parameter map
// (CDeviceParmMap) and the meter's settings (CSontekConfig).
//
// CSontekConfig record, version 2: version, log interval, averaging
// interval, then (from 2) the nine further settings in their order.
// Source record: the base's record, a version word (1), the NID list, the
// pairings, the configuration; on loading every parameter gets a sample
// queue. The ADV and the SW add their own version word (1).
//
// The meters' drivers are not part of the program yet: operations that
// talk to them refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"

class CSontekConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CSontekConfig)
public:
    static constexpr int kRecordVersion = 2;
    static constexpr int kDefaultAvgInterval = 600;

    CSontekConfig() { m_bLoggerAttached = 0; }

    void Serialize(CArchive& ar) override;

    int m_nLogInterval = 1800;
    int m_nAvgInterval = kDefaultAvgInterval;
    int m_nSpare1 = 0;
    int m_nSpare2 = 0;
    int m_bCTDInstalled = 0;
    int m_nSpare3 = 0;
    int m_bCompassInstalled = 0;
    int m_nSpare4 = 0;
    int m_bTempSensorInstalled = 0;
    int m_bFlowEquation = 0;
    int m_nBeams = 3;
};

class CSontekParmSrc : public CInstrumentParmSrc<CSontekConfig> {
    DECLARE_SERIAL(CSontekParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr int kModelArgonaut = 1;
    static constexpr int kModelADV = 2;
    static constexpr int kModelSW = 3;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "SonTek Argonaut current meter"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }
    // The instrument model, which also selects its data-file reader.
    int GetModel() const { return m_nModel; }

protected:
    int m_nModel = kModelArgonaut;

private:
    CDeviceParmMap m_Map;
};

class CSontekADVParmSrc : public CSontekParmSrc {
    DECLARE_SERIAL(CSontekADVParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CSontekADVParmSrc() { m_nModel = kModelADV; }

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "SonTek ADV current meter"; }
};

class CSontekSWParmSrc : public CSontekParmSrc {
    DECLARE_SERIAL(CSontekSWParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    CSontekSWParmSrc() { m_nModel = kModelSW; }

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "SonTek SW current meter"; }
};
