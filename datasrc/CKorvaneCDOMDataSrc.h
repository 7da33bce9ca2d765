#pragma once
// The data source of the maker's CDOM sensor, read directly over a serial
// or TCP link. It is read on its sample and log
// schedules: its interrogation runs the scheduled entry. Record: the base's
// and its version word.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CQueuedOrPolledDataSrc.h"

#include "drivers/korvane/smartsensors/CKorvaneCDOMParmSrc.h"

class CKorvaneCDOMDataSrc : public CDataSrcKind<CQueuedOrPolledDataSrc, CKorvaneCDOMParmSrc> {
    DECLARE_SERIAL(CKorvaneCDOMDataSrc)
};
