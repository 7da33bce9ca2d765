#pragma once
// The data sources of a Modbus device (YSI 6500) and of the simulated
// Modbus device. They are read on their sample and log schedules: their
// interrogation runs the scheduled entry. Record: the base's and the kind's
// version word; the simulated device's its own after the device's.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/sondes/CModbusParmSrc.h"

class CModbusDataSrc : public CDataSrcKind<CBaseDataSrc, CModbusParmSrc> {
    DECLARE_SERIAL(CModbusDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL /*bForce*/, int nArg3, CDataStorage* pStorage) override
    {
        return PollOnSampleSchedule(3, 2500, nLogInterval, nArg3, pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CSimModbusDataSrc : public CDataSrcKind<CModbusDataSrc, CSimModbusParmSrc> {
    DECLARE_SERIAL(CSimModbusDataSrc)
};
