#pragma once
// The data source of a nano-Q miniature temperature logger. The logger
// keeps its mission in its own memory, so it is interrogated exactly on the
// schedule's times, and a sample is due only once the logger has logged
// past it: the first due time of a sample interval comes one device log
// interval and a minute after the slot. Its interrogation runs the
// scheduled entry. Record: the base's and its version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/korvane/CNanoQParmSrc.h"

class CNanoQDataSrc : public CDataSrcKind<CBaseDataSrc, CNanoQParmSrc> {
    DECLARE_SERIAL(CNanoQDataSrc)
public:
    CNanoQDataSrc() { SetInterrogateOffset(0); }

    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
    void setSampleInterval(int nSeconds) override;
};
