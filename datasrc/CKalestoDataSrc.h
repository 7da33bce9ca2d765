#pragma once
// The data source of an OTT Kalesto radar level sensor, read through the
// maker's logger's analog channels. It is read on its sample and log
// schedules: its interrogation runs the scheduled entry. Record: the base's
// and its version word.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/korvane/loggers/CMulti420maParmSrc.h"

class CKalestoDataSrc : public CDataSrcKind<CBaseDataSrc, CKalestoParmSrc> {
    DECLARE_SERIAL(CKalestoDataSrc)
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
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};
