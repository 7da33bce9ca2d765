#pragma once
// The data source of a YSI 6000-series sonde whose logged files are read in
// PC6000 format. It keeps its warm-up settings (CSondeWarmup).
//
// Record: the base's, its version word (1), the wipe setting and the
// warm-up time.

#include "datasrc/CBaseDataSrc.h"
#include "datasrc/CPortScanner.h"
#include "datasrc/SondeWarmup.h"

class C6000DataSrc : public CBaseDataSrc {
    DECLARE_SERIAL(C6000DataSrc)
public:
    BOOL scanPortsForParmList(CCommPortInfo& portInfo, CDWordArray& nids, int /*nUnused*/) override
    {
        return CPortScanner(*this, portInfo).ScanForParmList(CPortScanner::Preset::Logger, nids, TRUE);
    }
    C6000DataSrc() = default;
    ~C6000DataSrc() override;

    void createParmSrc() override;
    void Serialize(CArchive& ar) override;
    void setWarmupMode(int nMode) override { m_Warmup.m_nWipe = nMode; }
    void setWarmupTime(int nSeconds) override { m_Warmup.m_nWarmupSeconds = nSeconds; }

    int GetWipeSetting() const { return m_Warmup.m_nWipe; }
    int GetWarmupTime() const { return m_Warmup.m_nWarmupSeconds; }

private:
    CSondeWarmup m_Warmup;
};
