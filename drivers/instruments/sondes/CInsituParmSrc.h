#pragma once
// The sources of In-Situ multi-parameter sondes over their base
// CInsituParmSrc, and the Troll 9000. The base owns the sonde link
// (CCommInsitu), the device parameter map (CDeviceParmMap) and the
// configuration (CInsituConfig: which fixed sensors the sonde carries and
// which sensor sits on each of its four ports). The device's NIDs follow
// from the configuration; the sonde always answers with eleven readings in
// a fixed order, which the poll puts into device order.
//
// CInsituConfig record: version 1, then setting, log interval, attach flag,
// the four port selections and the temperature, pressure, barometer and
// turbidity flags. Source record: the base's record, a version word (1),
// the configuration, the NID list, the pairings; on loading every
// parameter gets a sample queue. The Troll 9000 adds its own version word
// (1).

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"

#include "model/CBaseDevConfig.h"
#include "protocols/CCommInsitu.h"

#include <array>

class CInsituConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CInsituConfig)
public:
    static constexpr int kRecordVersion = 1;

    CInsituConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;
    void CopyFrom(const CInsituConfig& other);
    // The sensor options as the link takes them: the four ports, then the
    // temperature, pressure, barometer and turbidity flags.
    InsituSensorOptions GetSensorOptions() const;
    // The device's NIDs in device order.
    void GetDeviceNIDs(CDWordArray& nids) const;

    int m_nSetting = 0;
    int m_nLogInterval = 1800;
    std::array<int, 4> m_Ports{6, 6, 0, 7};
    int m_bTemperature = 1;
    int m_bPressure = 0;
    int m_bBarometer = 0;
    int m_bTurbidity = 1;
};

class CInsituParmSrc : public CLinkedInstrumentParmSrc<CInsituConfig, CCommInsitu> {
    DECLARE_SERIAL(CInsituParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    // Readings in every reply, and the NID of each in reply order.
    static constexpr int kReplyValueCount = 11;
    static const std::array<DWORD, kReplyValueCount> kReplyOrder;

    void Serialize(CArchive& ar) override;

    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override;
    // These sondes are read only by poll-and-log.
    BOOL rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                             const ScheduledReadArg* /*pArg*/) override
    {
        return FALSE;
    }
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return PollNLogDevData(pContext); }
    // Sends the request for the configured sensors and logs one sample set.
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL initializeIODevice() override { return InitializeLink("initializeIODevice() - NULL PORT."); }
    virtual BOOL verifyDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
    virtual BOOL SetDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
};

class CTroll9000ParmSrc : public CInsituParmSrc {
    DECLARE_SERIAL(CTroll9000ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
};
