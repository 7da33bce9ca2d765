#pragma once
// The data source of a QualSense water-quality sensor. It is polled exactly
// on the schedule's times, and the first due time after its sample interval
// is set comes one sensor log interval and a minute after the slot. Its
// interrogation runs the scheduled entry. Record: the base's and its
// version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/korvane/smartsensors/CQualSenseParmSrc.h"

class CQualSenseDataSrc : public CDataSrcKind<CBaseDataSrc, CQualSenseParmSrc> {
    DECLARE_SERIAL(CQualSenseDataSrc)
public:
    CQualSenseDataSrc() { SetInterrogateOffset(0); }

    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
    void setSampleInterval(int nSeconds) override;
};
