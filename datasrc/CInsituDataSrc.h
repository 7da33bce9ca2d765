#pragma once
// The data sources of the In-Situ sondes: the family base CInsituDataSrc,
// which makes the In-Situ parameter source, and the Troll 9000, which makes
// its own in its place. They are read on their sample and log schedules:
// their interrogation runs the scheduled entry. Each record is the base's,
// the family's version word and (Troll 9000) its own.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/sondes/CInsituParmSrc.h"

class CInsituDataSrc : public CDataSrcKind<CBaseDataSrc, CInsituParmSrc> {
    DECLARE_SERIAL(CInsituDataSrc)
public:
    BOOL acquireLogData(CTime* /*pFrom*/, int nLogInterval, BOOL /*bForce*/, int nArg3, CDataStorage* pStorage) override
    {
        return PollOnSampleSchedule(3, 2500, nLogInterval, nArg3, pStorage);
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};

class CTroll9000DataSrc : public CDataSrcKind<CInsituDataSrc, CTroll9000ParmSrc> {
    DECLARE_SERIAL(CTroll9000DataSrc)
};
