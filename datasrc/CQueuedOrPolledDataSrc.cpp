#include "datasrc/CQueuedOrPolledDataSrc.h"

#include "datasrc/CPortScanner.h"

BOOL CQueuedOrPolledDataSrc::acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3,
                                            CDataStorage* pStorage)
{
    // Read directly, the device queues its samples; behind a logger it is
    // polled on the sample scheduler.
    if (IsConfigNotLoggerAttached())
        return AcquireQueuedParmSamples(pFrom, nLogInterval, bForce, nArg3, pStorage);
    return PollOnSampleSchedule(2, 1700, nLogInterval, nArg3, pStorage);
}

BOOL CQueuedOrPolledDataSrc::scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/)
{
    return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::DataSrc, nids, FALSE);
}

BOOL CQueuedOrPolledDataSrc::scanPortsForDevice(CCommPortInfo& portInfo)
{
    return CPortScanner(*this, portInfo).ScanForDevice(CPortScanner::Preset::DataSrc, CPortScanner::Cursor::Wait);
}
