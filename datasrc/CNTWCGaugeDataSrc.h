#pragma once
// The data source of an NTWC tide gauge. It is read on its sample and log
// schedules: its interrogation runs the scheduled entry. Record: the base's
// and its version word.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/instruments/CNTWCGaugeParmSrc.h"

class CNTWCGaugeDataSrc : public CDataSrcKind<CBaseDataSrc, CNTWCGaugeParmSrc> {
    DECLARE_SERIAL(CNTWCGaugeDataSrc)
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
