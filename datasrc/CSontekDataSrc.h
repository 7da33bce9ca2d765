#pragma once
// The data sources of the SonTek current meters: the Argonaut
// (CSontekDataSrc, the family's class), the ADV and the SW. A meter
// averages its readings over its averaging interval, so it is interrogated
// exactly on the schedule's times, and the first sample after its sample
// interval is set waits the averaging interval and a minute more. An SW
// found by detection is interrogated that long past the schedule's times.
// Their interrogation runs the scheduled entry.
//
// Record: the base's and the Argonaut's version word; the ADV and the SW
// add their own after it.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/hydro/CSontekParmSrc.h"

class CSontekDataSrc : public CDataSrcKind<CBaseDataSrc, CSontekParmSrc> {
    DECLARE_SERIAL(CSontekDataSrc)
public:
    CSontekDataSrc() { SetInterrogateOffset(0); }

    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
    void setSampleInterval(int nSeconds) override;

protected:
    // The meter's averaging interval and a minute.
    int GetAveragingMargin() const;
};

class CSontekADVDataSrc : public CDataSrcKind<CSontekDataSrc, CSontekADVParmSrc> {
    DECLARE_SERIAL(CSontekADVDataSrc)
};

class CSontekSWDataSrc : public CDataSrcKind<CSontekDataSrc, CSontekSWParmSrc> {
    DECLARE_SERIAL(CSontekSWDataSrc)
public:
    // The parameter source's detection; on success the interrogation offset
    // becomes the detected averaging interval and a minute.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
};
