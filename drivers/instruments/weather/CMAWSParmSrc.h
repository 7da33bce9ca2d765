#pragma once
// The source of a Vaisala MAWS weather station, and the simulated station
// built on it: the station's NIDs with their pairings (CDeviceParmMap) and
// its configuration (CMAWSConfig).
//
// Project record, version 3: the base's record, the version, the NID list,
// the pairings, the configuration. A version-2 record holds the six station
// settings in place of the configuration, which then counts as read; a
// version-1 record ends after the lists. On loading every parameter gets a
// sample queue. The simulated station adds its own version word (1).
//
// The station's driver is not part of the program yet: operations that
// talk to it refuse (drivers/korvane/base/DriverPending.h).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/base/InstrumentParmSrc.h"
#include "drivers/instruments/weather/CMAWSConfig.h"

class CMAWSParmSrc : public CInstrumentParmSrc<CMAWSConfig> {
    DECLARE_SERIAL(CMAWSParmSrc)
public:
    static constexpr int kRecordVersion = 3;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "Vaisala MAWS weather station"; }

    CDeviceParmMap& GetParmMap() { return m_Map; }

private:
    CDeviceParmMap m_Map;
};

class CSimMAWSParmSrc : public CMAWSParmSrc {
    DECLARE_SERIAL(CSimMAWSParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    LPCTSTR GetDeviceKind() const override { return "simulated MAWS weather station"; }

    // Readings drawn from the program's random-number generator in place
    // of a station (CSimMAWSParmSrc.cpp): the station's operations it does
    // not replace still refuse, yet it can be created.
    BOOL IsDriverPending() const override { return FALSE; }
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override { return TRUE; }
    // There is no port to prepare.
    BOOL initializeIODevice() override { return TRUE; }
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    // Only checks that the setup-script template is there; nothing is sent.
    BOOL wrDevSetupScript() override;
};
