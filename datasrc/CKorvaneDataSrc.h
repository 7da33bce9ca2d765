#pragma once
// The data sources of the sensors on the maker's logger, over their family
// base CKorvaneDataSrc, which makes no parameter source: the Orra230,
// Orra630 and Orra830 smart sensors, the generic 4-20 mA and millivolt
// sensors, the multi-channel 4-20 mA set-up and the KS230 temperature
// string. Each record is the base's, the family's version word and the
// kind's version word.
//
// The 4-20 mA, millivolt and multi-channel sources are read on their
// sample and log schedules: their interrogation runs the scheduled entry.
// The KS230 keeps the base's interrogation, which uploads the logged data
// only when the interrogation schedule is due or the user asks.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"

#include "drivers/korvane/loggers/CGen420maParmSrc.h"
#include "drivers/korvane/loggers/CMulti420maParmSrc.h"
#include "drivers/korvane/smartsensors/CKS230ParmSrc.h"
#include "drivers/korvane/smartsensors/COrraParmSrc.h"

class CKorvaneDataSrc : public CDataSrcFamily<CBaseDataSrc> {
    DECLARE_SERIAL(CKorvaneDataSrc)
public:
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::DataSrc, nids, FALSE);
    }
    BOOL scanPortsForDevice(CCommPortInfo& portInfo) override
    {
        return CPortScanner(*this, portInfo).ScanForDevice(CPortScanner::Preset::DataSrc, CPortScanner::Cursor::Wait);
    }
};

class COrra230DataSrc : public CDataSrcKind<CKorvaneDataSrc, COrra230ParmSrc> {
    DECLARE_SERIAL(COrra230DataSrc)
public:
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        // Behind a logger the sensor is read on the sample scheduler; a
        // scheduler far behind reads the current values.
        if (IsConfigNotLoggerAttached())
            return CKorvaneDataSrc::acquireLogData(pFrom, nLogInterval, bForce, nArg3, pStorage);
        return AcquireOnSampleSchedule({1, 2, 970, TRUE, FALSE}, nLogInterval, bForce, nArg3, pStorage);
    }
};

class COrra630DataSrc : public CDataSrcKind<CKorvaneDataSrc, COrra630ParmSrc> {
    DECLARE_SERIAL(COrra630DataSrc)
};

class COrra830DataSrc : public CDataSrcKind<CKorvaneDataSrc, COrra830ParmSrc> {
    DECLARE_SERIAL(COrra830DataSrc)
};

class CGen420maDataSrc : public CDataSrcKind<CKorvaneDataSrc, CGen420maParmSrc> {
    DECLARE_SERIAL(CGen420maDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireOnSampleSchedule({3, GetOrraRetryCount(), 1970, FALSE, FALSE}, nLogInterval, bForce, nArg3,
                                       pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CGenmVDataSrc : public CDataSrcKind<CKorvaneDataSrc, CGenmVParmSrc> {
    DECLARE_SERIAL(CGenmVDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireOnSampleSchedule({3, GetOrraRetryCount(), 1970, FALSE, FALSE}, nLogInterval, bForce, nArg3,
                                       pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CMulti420maDataSrc : public CDataSrcKind<CKorvaneDataSrc, CMulti420maParmSrc> {
    DECLARE_SERIAL(CMulti420maDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireOnSampleSchedule({3, GetOrraRetryCount(), 1970, FALSE, FALSE}, nLogInterval, bForce, nArg3,
                                       pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CKS230DataSrc : public CDataSrcKind<CKorvaneDataSrc, CKS230ParmSrc> {
    DECLARE_SERIAL(CKS230DataSrc)
};
