#pragma once
// The ZAPS LiquID water-quality station: its configuration (CZAPSConfig: a
// spare value and the log interval) and its source. The station keeps no
// log and has no settings to write: every interrogation asks it for its
// current record (CCommZAPS) and stores one sample set. Its parameters are
// the ones the user picked in the new-device wizard, kept as a device
// parameter map (CDeviceParmMap) that pairs each device entry with the
// project's parameter.
//
// Configuration record: version 1, the spare value, the log interval, the
// attach flag. Source record: the base's record, a version word (1), the
// configuration, the NID list, the pairings. On loading every parameter
// gets a sample queue.

#include "drivers/instruments/base/LinkedInstrumentParmSrc.h"
#include "protocols/CCommZAPS.h"

#include "model/CBaseDevConfig.h"

#include <memory>


class CZAPSConfig : public CBaseDevConfig {
    DECLARE_SERIAL(CZAPSConfig)
public:
    static constexpr int kRecordVersion = 1;

    CZAPSConfig() { m_bLoggerAttached = 0; }

    BOOL IsConfigValid() const override { return TRUE; }
    int GetLogInterval() const override { return m_nLogInterval; }
    void Serialize(CArchive& ar) override;

    int m_nSpare = 0;
    int m_nLogInterval = 0;
};

class CZAPSParmSrc : public CLinkedInstrumentParmSrc<CZAPSConfig, CCommZAPS> {
    DECLARE_SERIAL(CZAPSParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;

    BOOL initializeIODevice() override;

    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    // Takes the parameters picked in the wizard (the creation context's
    // CNonPNPConfig) without asking the station, and its log interval.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override { return TRUE; }
    // Nothing is ever sent to the station about its parameters.
    BOOL wrDeviceParmList() override;
    BOOL verifyDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
    BOOL SetDeviceParmList(const CDWordArray& /*nids*/) { return TRUE; }
    // The station has no logged data: nothing to read when there is no
    // parameter, a failure otherwise.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override { return PollNLogDevData(pContext); }
    // Reads the station's current record and gives every parameter its
    // sample at the context's time; logs the set when the context asks.
    // TRUE also without parameters. FALSE when the list is not built, the
    // channel does not open, the record does not come or does not hold one
    // value per device entry (nothing is stored then), or the set could not
    // be stored (the last error says why).
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;

private:
    // One sample per device entry in use, stamped with the time.
    void MakeSamples(const CDWordArray& values, CTime time, CTimeStampDataArray& samples);
};
