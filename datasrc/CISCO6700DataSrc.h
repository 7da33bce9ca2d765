#pragma once
// The data sources of an ISCO 67xx sampler or 42xx flow logger and of the
// simulated sampler. They are read on their sample and log schedules: their
// interrogation runs the scheduled entry. Record: the base's and the kind's
// version word; the simulated sampler's its own after the sampler's.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CQueuedOrPolledDataSrc.h"

#include "drivers/instruments/isco/CISCO6700ParmSrc.h"

class CISCO6700DataSrc : public CDataSrcKind<CQueuedOrPolledDataSrc, CISCO6700ParmSrc> {
    DECLARE_SERIAL(CISCO6700DataSrc)
};

class CSimISCO6700DataSrc : public CDataSrcKind<CISCO6700DataSrc, CSimISCO6700ParmSrc> {
    DECLARE_SERIAL(CSimISCO6700DataSrc)
};
