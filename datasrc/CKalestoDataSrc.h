#pragma once
// The data source of an OTT Kalesto radar level sensor, read through the
// maker's logger's analog channels. It is read on its sample and log
// schedules: its interrogation runs the scheduled entry. Record: the base's
// and its version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/korvane/CMulti420maParmSrc.h"

class CKalestoDataSrc : public CDataSrcKind<CBaseDataSrc, CKalestoParmSrc> {
    DECLARE_SERIAL(CKalestoDataSrc)
public:
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
};
