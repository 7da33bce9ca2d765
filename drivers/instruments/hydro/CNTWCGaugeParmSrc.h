#pragma once
// The NTWC tide gauge: its configuration (CNTWCGaugeConfig: valid flag and
// log interval) and its source, which owns the gauge link (CCommNTWCGauge)
// and keeps the device parameter map (CDeviceParmMap) of the gauge's one
// parameter. Each poll stores the mean of the readings the gauge printed
// during one listening period.
//
// Configuration record: version 1, the valid flag, the log interval.
// Source record: the base's record, a version word (1), the NID list, the
// pairings, the configuration. On loading every parameter gets a sample
// queue.

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"
#include "protocols/CCommNTWCGauge.h"

class CNTWCGaugeConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CNTWCGaugeConfig)
public:
    static constexpr int kRecordVersion = 1;

    BOOL IsConfigValid() const override { return m_bValid; }
    void SetConfigValid(BOOL bValid) override { m_bValid = bValid; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_bValid = 0;
    int m_nLogInterval = 10;
};

class CNTWCGaugeParmSrc : public CLinkedInstrumentParmSrc<CNTWCGaugeConfig, CCommNTWCGauge> {
    DECLARE_SERIAL(CNTWCGaugeParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // The gauge's one parameter: group 60, unit 1.
    static constexpr DWORD kGaugeNID = (60UL << 16) | 1UL;

    void Serialize(CArchive& ar) override;

    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override { return TRUE; }
    BOOL wrDeviceParmList() override { return TRUE; }
    // The gauge keeps no log.
    BOOL rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                             const ScheduledReadArg* /*pArg*/) override
    {
        return FALSE;
    }
    // Listens to the gauge for one period and logs the mean as one sample.
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL initializeIODevice() override
    {
        return InitializeLink("CNTWCGaugeParmSrc::initializeIODevice() - NULL PORT.");
    }
};
