#pragma once
// The data sources of an ATI particle counter and of the simulated counter.
// Record: the base's and the kind's version word; the simulated counter's
// its own after the counter's.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/CATIPartCounterParmSrc.h"

class CATIPartCounterDataSrc : public CDataSrcKind<CBaseDataSrc, CATIPartCounterParmSrc> {
    DECLARE_SERIAL(CATIPartCounterDataSrc)
};

class CSimATIPartCounterDataSrc : public CDataSrcKind<CATIPartCounterDataSrc, CSimATIPartCounterParmSrc> {
    DECLARE_SERIAL(CSimATIPartCounterDataSrc)
};
