#pragma once
// The data sources of an ATI particle counter and of the simulated counter.
// Record: the base's and the kind's version word; the simulated counter's
// its own after the counter's.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/instruments/lab/CATIPartCounterParmSrc.h"

class CATIPartCounterDataSrc : public CDataSrcKind<CBaseDataSrc, CATIPartCounterParmSrc> {
    DECLARE_SERIAL(CATIPartCounterDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL /*bForce*/, int nArg3, CDataStorage* pStorage) override
    {
        return PollOnSampleSchedule(2, 1700, nLogInterval, nArg3, pStorage);
    }
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::DataSrc, nids, FALSE);
    }
    BOOL scanPortsForDevice(CCommPortInfo& portInfo) override
    {
        return CPortScanner(*this, portInfo).ScanForDevice(CPortScanner::Preset::DataSrc, CPortScanner::Cursor::Wait);
    }
};

class CSimATIPartCounterDataSrc : public CDataSrcKind<CATIPartCounterDataSrc, CSimATIPartCounterParmSrc> {
    DECLARE_SERIAL(CSimATIPartCounterDataSrc)
};
