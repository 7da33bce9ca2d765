#pragma once
// The data sources of the Hydrolab sondes over their family base
// CHydrolabDataSrc, which makes no parameter source: the DataSonde and the
// H2O. They are read on their sample and log schedules: their interrogation
// runs the scheduled entry. Each record is the base's, the family's version
// word and the kind's.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/sondes/CHydrolabParmSrc.h"

class CHydrolabDataSrc : public CDataSrcFamily<CBaseDataSrc> {
    DECLARE_SERIAL(CHydrolabDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL /*bForce*/, int nArg3, CDataStorage* pStorage) override
    {
        return PollOnSampleSchedule(3, 2500, nLogInterval, nArg3, pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CDataSondeDataSrc : public CDataSrcKind<CHydrolabDataSrc, CDataSondeParmSrc> {
    DECLARE_SERIAL(CDataSondeDataSrc)
};

class CH2ODataSrc : public CDataSrcKind<CHydrolabDataSrc, CH2OParmSrc> {
    DECLARE_SERIAL(CH2ODataSrc)
};
