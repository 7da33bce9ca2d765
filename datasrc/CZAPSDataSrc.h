#pragma once
// The data source of a ZAPS LiquID water-quality station. The station keeps
// no log: it is read whenever its sample or log schedule is due or the user
// asks, always through the parameter source's interrogation, and an
// interrogation schedule alone never reads it. Record: the base's and its
// version word.

#include "datasrc/CDataSrcKind.h"

#include "drivers/instruments/sondes/CZAPSParmSrc.h"

class CZAPSDataSrc : public CDataSrcKind<CBaseDataSrc, CZAPSParmSrc> {
    DECLARE_SERIAL(CZAPSDataSrc)
public:
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
    // One attempt when a sample or log is due, asked for, or the user
    // interrogates; the outcome as an interrogation reports it, and every
    // failed read leaves a failure status. The sample and log schedules
    // that were due advance, whatever the outcome. No command queue, no
    // priority change.
    BOOL checkPollNLogData(CInterogateDevContext* pContext) override;

private:
    // The time the reading stands for: the log schedule's due time when the
    // log is at most one period late, else the current time.
    CTime ChooseReadingTime(int nFlags, CTime now) const;
};
