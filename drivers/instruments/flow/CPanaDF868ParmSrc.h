#pragma once
// The source of a Panametrics DF868 flow meter: it owns the meter's link
// (CCommPanaDF868) and configuration (CPanaConfig) and keeps the device
// parameter map (CDeviceParmMap). Detection reads the meter's identity,
// its flow channels and the real-time codes of each; the short names of
// the codes decide the device's NIDs. A poll reads every code in one
// request.
//
// Project record: the base's record, a version word (1), the NID list, the
// pairings, the configuration. On loading every parameter gets a sample
// queue.

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"

#include "model/CPanaConfig.h"
#include "protocols/CCommPanaDF868.h"

class CPanaDF868ParmSrc : public CLinkedInstrumentParmSrc<CPanaConfig, CCommPanaDF868> {
    DECLARE_SERIAL(CPanaDF868ParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;

    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // The meter is read only by poll-and-log.
    BOOL rdDeviceParmLogData(CTime* /*pFrom*/, int /*nLogInterval*/, int /*nArg3*/,
                             const ScheduledReadArg* /*pArg*/) override
    {
        return FALSE;
    }
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL initializeIODevice() override
    {
        return InitializeLink("CPanaDF868ParmSrc::initializeIODevice() - NULL PORT.");
    }

    // The NID of a real-time code's short name, given the NIDs listed
    // before it; 0 for a name that has none.
    static DWORD CodeNID(const CString& shortName, const CDWordArray& listed);
    // The device NIDs of a configuration's codes, flow channel by flow
    // channel; FALSE (after saying which) at a code without NID.
    static BOOL BuildDeviceNIDs(const CPanaConfig& config, CDWordArray& nids);

private:
    // Opens the channel, a second time when the first attempt fails.
    BOOL OpenTwice();
    // Identity, flow channels and codes into the configuration.
    BOOL ReadConfiguration();
};
