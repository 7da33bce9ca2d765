#pragma once
// The data source of a Pelk data logger: the logger family's data source
// whose parameter source is the Pelk driver (CPelkParmSrc). It is read on
// its sample and log schedules, so its interrogation runs the scheduled
// entry. Its record is the base's, the family's version word and its own.

#include "datasrc/CKorvaneDataSrc.h"

#include "drivers/korvane/loggers/CPelkParmSrc.h"

class CPelkDataSrc : public CDataSrcKind<CKorvaneDataSrc, CPelkParmSrc> {
    DECLARE_SERIAL(CPelkDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override
    {
        return AcquireOnSampleSchedule({3, GetOrraRetryCount(), 1970, FALSE, TRUE}, nLogInterval, bForce, nArg3,
                                       pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};
