#pragma once
// The data sources of the Handar 3P and 555 loggers. A Handar logger is
// interrogated a minute past the schedule's times. Record: the base's and
// the kind's version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/weather/CHandarParmSrc.h"

// A minute past the schedule's times.
constexpr int kHandarInterrogateOffset = 60;

class CHandar3PDataSrc : public CDataSrcKind<CBaseDataSrc, CHandar3PParmSrc> {
    DECLARE_SERIAL(CHandar3PDataSrc)
public:
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireQueuedParmSamples(pFrom, nLogInterval, bForce, nArg3, pStorage);
    }
    CHandar3PDataSrc() { SetInterrogateOffset(kHandarInterrogateOffset); }
};

class CHandar555DataSrc : public CDataSrcKind<CBaseDataSrc, CHandar555ParmSrc> {
    DECLARE_SERIAL(CHandar555DataSrc)
public:
    CHandar555DataSrc() { SetInterrogateOffset(kHandarInterrogateOffset); }
};
