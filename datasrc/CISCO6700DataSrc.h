#pragma once
// The data sources of an ISCO 67xx sampler or 42xx flow logger and of the
// simulated sampler. They are read on their sample and log schedules: their
// interrogation runs the scheduled entry. Record: the base's and the kind's
// version word; the simulated sampler's its own after the sampler's.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/instruments/CISCO6700ParmSrc.h"

class CISCO6700DataSrc : public CDataSrcKind<CBaseDataSrc, CISCO6700ParmSrc> {
    DECLARE_SERIAL(CISCO6700DataSrc)
public:
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, int nArg4) override
    {
        // Read directly, the device queues its samples; behind a logger it
        // is polled on the sample scheduler.
        if (IsConfigNotLoggerAttached())
            return AcquireQueuedParmSamples(pFrom, nLogInterval, bForce, nArg3, nArg4);
        return PollOnSampleSchedule(2, 1700, nLogInterval, nArg3, nArg4);
    }
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::DataSrc, nids, FALSE);
    }
    BOOL scanPortsForDevice(CCommPortInfo& portInfo) override
    {
        return CPortScanner(*this, portInfo).ScanForDevice(CPortScanner::Preset::DataSrc);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CSimISCO6700DataSrc : public CDataSrcKind<CISCO6700DataSrc, CSimISCO6700ParmSrc> {
    DECLARE_SERIAL(CSimISCO6700DataSrc)
};
