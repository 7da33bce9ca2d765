#pragma once
// The source of an ATI particle counter, and the simulated counter built
// on it. The counter is polled by station address through its link and
// answers with eight counts; the source turns them into five parameters
// with fixed NIDs (kCounterNIDs) and appends one sample per parameter on
// every scheduled read. It keeps no log upload and has no configuration
// record.
//
// Project record: the base's record, a version word (1), the NID list and
// the pairings (CDeviceParmMap). On loading every parameter gets a sample
// queue. The simulated counter adds its own version word (1).

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/base/CBaseParmSrc.h"

#include "comm/CCommATIPartCounter.h"

#include <array>
#include <memory>

class CATIPartCounterParmSrc : public CBaseParmSrc {
    DECLARE_SERIAL(CATIPartCounterParmSrc)
public:
    static constexpr int kRecordVersion = 1;
    static constexpr double kNoDataValue = -9999999.0;
    // The counter's parameters in record order.
    static constexpr std::array<DWORD, 5> kCounterNIDs{0x004A0000, 0x004B0000, 0x00490000, 0x0010000E, 0x00480000};

    CATIPartCounterParmSrc();
    ~CATIPartCounterParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    int getParmNIDList(CDWordArray& nids) override { return m_Map.getParmNIDList(nids); }
    int getParmUnitList(CWordArray& units) override { return m_Map.getParmUnitList(units); }
    // The five NIDs, without asking the counter; the creation context is
    // not used.
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    // Polls station 0.
    BOOL detectDevicePresent() override;
    BOOL wrDeviceParmList() override { return TRUE; }
    // The scheduled read at *pFrom (now when null): one poll of the
    // station at the source's device address; the other arguments are not
    // used.
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    // The document polls and interrogates through these: one scheduled
    // read at the context's time, its samples logged as a set (the poll
    // only when the context asks for logging).
    BOOL PollNLogDevData(CInterogateDevContext* pContext) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;
    BOOL initializeIODevice() override;

    CDeviceParmMap& GetParmMap() { return m_Map; }
    CCommATIPartCounter* GetLink() const { return m_pLink.get(); }

    // The five parameter values from the eight counts of a poll, in record
    // order.
    static std::array<double, 5> ValuesFromCounts(const std::array<DWORD, 8>& counts);

protected:
    // Steps 1 of the reads: FALSE with bResult set when the read ends at
    // once (no parameters: TRUE; a list out of step: FALSE, with the text).
    BOOL CheckReadyForRead(BOOL& bResult) const;
    // Each record in use takes its value, converted, stamped and appended
    // to the next parameter.
    void StoreCounts(const std::array<DWORD, 8>& counts, CTime time);
    // The five NIDs become the device list, the pairings go.
    void AdoptCounterNIDs(CDWordArray& nids);

    CDeviceParmMap m_Map;

private:
    std::unique_ptr<CCommATIPartCounter> m_pLink;
};

// Counts drawn from the program's random-number generator in place of a
// counter: the link is never opened.
class CSimATIPartCounterParmSrc : public CATIPartCounterParmSrc {
    DECLARE_SERIAL(CSimATIPartCounterParmSrc)
public:
    static constexpr int kRecordVersion = 1;

    void Serialize(CArchive& ar) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL detectDevicePresent() override;
    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;

    // The eight counts of one simulated poll, drawn in order.
    static std::array<DWORD, 8> DrawCounts();
};
