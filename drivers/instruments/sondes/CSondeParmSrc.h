#pragma once
// The source of a YSI 6-series sonde reached over its menu interface, and
// the simulated sonde built on it. The source keeps the NIDs in the order
// of the sonde's parameter reply with a pairing per entry (CDeviceParmMap)
// and its configuration (CYSISondeConfig).
//
// Project record: the base's record, a version word (3), the
// configuration, the sonde's NID list and the pairings; a record of
// version 1 holds neither, one of version 2 no lists. On loading every
// parameter gets a sample queue. The simulated sonde adds its own version
// word (1).
//
// The sonde's driver is not part of the program yet: operations that talk
// to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "drivers/instruments/sondes/CYSISondeConfig.h"

class CCommSonde;

class CSondeParmSrc : public CInstrumentParmSrc<CYSISondeConfig> {
    DECLARE_SERIAL(CSondeParmSrc)
public:
    static constexpr int kRecordVersion = 3;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "YSI 6-series sonde"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

    // ---- calibration of one parameter (CSondeParmSrcCalibrate.cpp), at
    // the command line of the link that getComm gives
    BOOL Calibrate(CCalDevContext* pContext) override;

private:
    // A calibration of nPoints points (0: one exchange) at the sonde's
    // command line; TRUE when the sonde took every point.
    BOOL RunSondeCalibration(CCalDevContext& context, CCommSonde& link, DWORD dwNID, int nPoints);
    // ---- end of calibration

private:
    CDeviceParmMap m_Map;
};

class CSimSondeParmSrc : public CSondeParmSrc {
    DECLARE_SERIAL(CSimSondeParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "simulated YSI sonde"; }
};
