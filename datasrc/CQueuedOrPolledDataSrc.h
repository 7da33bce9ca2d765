#pragma once
// The base of the data sources read on their sample and log schedules whose
// device queues its samples when read directly and is polled on the sample
// scheduler behind a logger; ports are scanned with the data-source
// presets, and an interrogation runs the scheduled entry. It adds nothing
// to the project record.

#include "datasrc/CBaseDataSrc.h"

class CQueuedOrPolledDataSrc : public CBaseDataSrc {
public:
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override;
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int nUnused) override;
    BOOL scanPortsForDevice(CCommPortInfo& portInfo) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};
