#pragma once
// The data source of a nano-Q miniature temperature logger. The logger
// keeps its mission in its own memory, so it is interrogated exactly on the
// schedule's times, and a sample is due only once the logger has logged
// past it: the first due time of a sample interval comes one device log
// interval and a minute after the slot. Its interrogation runs the
// scheduled entry. Record: the base's and its version word.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/korvane/smartsensors/CNanoQParmSrc.h"

class CNanoQDataSrc : public CDataSrcKind<CBaseDataSrc, CNanoQParmSrc> {
    DECLARE_SERIAL(CNanoQDataSrc)
public:
    // The sensor's readings come through its interrogation only.
    BOOL acquireLogData(CTime* /*pFrom*/, int /*nLogInterval*/, BOOL /*bForce*/, int /*nArg3*/,
                        CDataStorage* /*pStorage*/) override
    {
        return FALSE;
    }
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::DataSrc, nids, TRUE);
    }
    BOOL scanPortsForDevice(CCommPortInfo& portInfo) override
    {
        return CPortScanner(*this, portInfo).ScanForDevice(CPortScanner::Preset::DataSrc, CPortScanner::Cursor::Unchanged);
    }
    BOOL setupDeviceOnPort(CCommPortInfo& portInfo) override { return CPortScanner(*this, portInfo).SetupDeviceOnPort(); }
    CNanoQDataSrc() { SetInterrogateOffset(0); }

    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
    void setSampleInterval(int nSeconds) override;
};
