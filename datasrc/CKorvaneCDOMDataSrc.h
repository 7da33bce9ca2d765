#pragma once
// The data source of the maker's CDOM sensor, read directly over a serial
// or TCP link. It is read on its sample and log
// schedules: its interrogation runs the scheduled entry. Record: the base's
// and its version word.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/korvane/CKorvaneCDOMParmSrc.h"

class CKorvaneCDOMDataSrc : public CDataSrcKind<CBaseDataSrc, CKorvaneCDOMParmSrc> {
    DECLARE_SERIAL(CKorvaneCDOMDataSrc)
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
