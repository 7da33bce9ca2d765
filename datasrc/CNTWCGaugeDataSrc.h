#pragma once
// The data source of an NTWC tide gauge. It is read on its sample and log
// schedules: its interrogation runs the scheduled entry. Record: the base's
// and its version word.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CQueuedOrPolledDataSrc.h"

#include "drivers/instruments/hydro/CNTWCGaugeParmSrc.h"

class CNTWCGaugeDataSrc : public CDataSrcKind<CQueuedOrPolledDataSrc, CNTWCGaugeParmSrc> {
    DECLARE_SERIAL(CNTWCGaugeDataSrc)
};
