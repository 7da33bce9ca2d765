#pragma once
// The data sources of a Vaisala MAWS weather station and of the simulated
// station. A station is interrogated 59 seconds past the schedule's times,
// before the next minute's values replace the last ones. Its older
// scheduled read hands the driver the last stored time stamp, so that the
// station sends only what came after it. Record: the base's
// and the kind's version word; the simulated station's its own after the
// station's.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/instruments/weather/CMAWSParmSrc.h"

class CMAWSDataSrc : public CDataSrcKind<CBaseDataSrc, CMAWSParmSrc> {
    DECLARE_SERIAL(CMAWSDataSrc)
public:
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::DataSrc, nids, TRUE);
    }
    BOOL scanPortsForDevice(CCommPortInfo& portInfo) override
    {
        return CPortScanner(*this, portInfo).ScanForDevice(CPortScanner::Preset::DataSrc, CPortScanner::Cursor::Unchanged);
    }
    BOOL setupDeviceOnPort(CCommPortInfo& portInfo) override { return CPortScanner(*this, portInfo).SetupDeviceOnPort(); }
    static constexpr int kInterrogateOffset = 59;

    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireAfterLastTimeStamp(pFrom, nLogInterval, bForce, nArg3, pStorage);
    }

    CMAWSDataSrc() { SetInterrogateOffset(kInterrogateOffset); }

    // Writes the edited configuration through the station's parameter
    // source: its result mask (CMAWSParmSrc::kUpdateAll less the bit of each
    // step that failed), 0 without a station source.
    int WriteConfig(const CMAWSConfig& config)
    {
        auto* pParmSrc = dynamic_cast<CMAWSParmSrc*>(GetParmSrc());
        return pParmSrc != nullptr ? pParmSrc->updateDevConfig(config) : 0;
    }
};

class CSimMAWSDataSrc : public CDataSrcKind<CMAWSDataSrc, CSimMAWSParmSrc> {
    DECLARE_SERIAL(CSimMAWSDataSrc)
};
