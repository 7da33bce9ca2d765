#pragma once
// The data sources of a YSI 6-series sonde over its menu interface and of
// the simulated sonde. The sonde is read on its sample and log schedules:
// its interrogation runs the scheduled entry. It keeps its warm-up settings
// (CSondeWarmup).
//
// Record: the base's, the sonde's version word (1), the wipe setting and
// the warm-up time; the simulated sonde adds its own version word (1). The
// simulated sonde's parameter source is deleted by the simulated class
// itself, before the sonde's destructor runs.

#include "datasrc/CDataSrcKind.h"
#include "datasrc/CPortScanner.h"
#include "datasrc/SondeWarmup.h"

#include "drivers/instruments/sondes/CSondeParmSrc.h"

class CSondeDataSrc : public CBaseDataSrc {
    DECLARE_SERIAL(CSondeDataSrc)
public:
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::Logger, nids, TRUE);
    }
    CSondeDataSrc() = default;
    ~CSondeDataSrc() override;

    void createParmSrc() override;
    void Serialize(CArchive& ar) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return checkPollNLogData(pContext); }
    // With a non-zero mode word the sonde is read on the sample scheduler,
    // one time slot per parameter; with 0 as the base reads.
    BOOL acquireLogData(CTime* pFrom, int nLogInterval, BOOL bForce, int nArg3, CDataStorage* pStorage) override;
    void setWarmupMode(int nMode) override { m_Warmup.m_nWipe = nMode; }
    void setWarmupTime(int nSeconds) override { m_Warmup.m_nWarmupSeconds = nSeconds; }

    int GetWipeSetting() const { return m_Warmup.m_nWipe; }
    int GetWarmupTime() const { return m_Warmup.m_nWarmupSeconds; }

private:
    CSondeWarmup m_Warmup;
};

class CSimSondeDataSrc : public CDataSrcKind<CSondeDataSrc, CSimSondeParmSrc> {
    DECLARE_SERIAL(CSimSondeDataSrc)
};
