#pragma once
// The source of a YSI 6500 reached over Modbus ASCII, and the simulated
// Modbus device built on it: the NIDs last programmed with their pairings
// (CDeviceParmMap) and the configuration (CModbusConfig).
//
// Project record: the base's record, a version word (2), then (from 2) the
// configuration, the NID list and the pairings. On loading every parameter
// gets a sample queue. The simulated device adds its own version word (1).
//
// The device's driver is not part of the program yet: operations that talk
// to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/CSimpleInstrumentConfig.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"

class CModbusParmSrc : public CInstrumentParmSrc<CModbusConfig> {
    DECLARE_SERIAL(CModbusParmSrc)
public:
    static constexpr int kRecordVersion = 2;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Modbus device (YSI 6500)"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CSimModbusParmSrc : public CModbusParmSrc {
    DECLARE_SERIAL(CSimModbusParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "simulated Modbus device"; }
};
