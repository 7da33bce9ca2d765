#pragma once
// The data source of a Vaisala WXT510 weather transmitter. The
// transmitter's own settings carry the log interval, so every change of the
// data source's log interval is copied into them, and a device found by
// detection takes the interval chosen with the creation. Its
// interrogation runs the scheduled entry. Record: the base's and its
// version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/weather/CWXT510ParmSrc.h"

class CWXT510DataSrc : public CDataSrcKind<CBaseDataSrc, CWXT510ParmSrc> {
    DECLARE_SERIAL(CWXT510DataSrc)
public:
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
    // The base's, then the resulting log interval (0 when off) into the
    // transmitter's settings.
    void setLogInterval(int nSeconds) override;
    // The parameter source's detection; on success, with a creation
    // context, the log interval becomes the one chosen for the new device.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
};
