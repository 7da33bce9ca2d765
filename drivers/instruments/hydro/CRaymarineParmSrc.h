#pragma once
// The sources of depth sounders that broadcast NMEA 0183 sentences, over
// their base CRaymarineParmSrc, and the Raymarine L760 sonar. The base owns
// the NMEA link (CCommRaymarine), keeps the NIDs of one broadcast cycle with
// their pairings (CDeviceParmMap) and the configuration (CRaymarineConfig:
// intake and transducer depths in feet). The sounder keeps no log: each
// poll reads one value per parameter from the sentence stream, with the two
// depths derived from the sounder depth, and stores them.
//
// CRaymarineConfig record, version 2: version, intake depth, transducer
// depth (doubles), (from 2) the logger-attached flag (older records: 1).
// Source record, version 1: the base's record, the version, the
// configuration, the NID list, the pairings. The L760 adds its own version
// word (1).

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"
#include "protocols/CCommRaymarine.h"

#include <array>

class CRaymarineConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CRaymarineConfig)
public:
    static constexpr int kRecordVersion = 2;

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    double m_dIntakeDepthFt = 0.0;
    double m_dTransducerDepthFt = 0.0;
    // Chosen when the device is created; not saved. A configuration the
    // wizard did not fill (made here or loaded) asks for no interval.
    int m_nLogInterval = 0;
};

class CRaymarineParmSrc : public CLinkedInstrumentParmSrc<CRaymarineConfig, CCommRaymarine> {
    DECLARE_SERIAL(CRaymarineParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // The most parameters one sounder may have, the derived ones included.
    static constexpr int kMaxParms = CCommRaymarine::kMaxValues;

    void Serialize(CArchive& ar) override;

    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    // The broadcast cycle's NIDs, with the depths of the context's
    // configuration, which also carries the log interval.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override;
    // Current values at *pTime into the parameters' caches.
    BOOL rdDeviceParmLogData(CTime* pTime, int nArg2, int nArg3, const ScheduledReadArg* pArg) override;
    // The sounder keeps no log.
    BOOL interrogateDevData(CInterogateDevContext* /*pContext*/) override { return FALSE; }
    // One value per parameter at the context's sample time, stored as the
    // current samples and logged when the context asks for it.
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL initializeIODevice() override { return InitializeLink("initializeIODevice() - NULL PORT."); }

    virtual BOOL verifyDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
    virtual BOOL SetDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }

    using Values = std::array<float, kMaxParms>;

protected:
    // One value per device NID, the read tried twice; FALSE when the list
    // is longer than kMaxParms or both reads failed.
    BOOL RdDevData(Values& values);
    // Opens the channel, once more at once when it fails.
    BOOL OpenChannelTwice();
};

class CRayL760ParmSrc : public CRaymarineParmSrc {
    DECLARE_SERIAL(CRayL760ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
};
