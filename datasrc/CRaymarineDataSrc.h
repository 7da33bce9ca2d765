#pragma once
// The data sources of the Raymarine sonars over their family base
// CRaymarineDataSrc, which makes no parameter source: the L760. They are
// read on their sample and log schedules: their interrogation runs the
// scheduled entry. Each record is the base's, the family's version word and
// the kind's.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/hydro/CRaymarineParmSrc.h"

class CRaymarineDataSrc : public CDataSrcFamily<CBaseDataSrc> {
    DECLARE_SERIAL(CRaymarineDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL /*bForce*/, int nArg3, CDataStorage* pStorage) override
    {
        return PollOnSampleSchedule(2, 1500, nLogInterval, nArg3, pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CRayL760DataSrc : public CDataSrcKind<CRaymarineDataSrc, CRayL760ParmSrc> {
    DECLARE_SERIAL(CRayL760DataSrc)
};
