#pragma once
// The data source of a Panametrics DF868 flow meter. It is read on its sample and log
// schedules: its interrogation runs the scheduled entry. Record: the base's
// and its version word.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CQueuedOrPolledDataSrc.h"

#include "drivers/instruments/flow/CPanaDF868ParmSrc.h"

class CPanaDF868DataSrc : public CDataSrcKind<CQueuedOrPolledDataSrc, CPanaDF868ParmSrc> {
    DECLARE_SERIAL(CPanaDF868DataSrc)
};
