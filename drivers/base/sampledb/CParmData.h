#pragma once
// The in-memory cache of one parameter of a parameter source: its NID, the
// current value, a fixed-size ring of recent samples that live displays,
// graphs and alarms read, a running statistic, the last four good values,
// the previous and midnight values the drivers keep, and the parameter's
// alarms. It is saved in the project file.
//
// The ring fills slots 0, 1, 2, ...; after the last slot the write index
// returns to 0 and the full flag is set. While the flag is clear, slots 0
// to write index - 1 hold the samples in time order; once it is set, every
// slot holds a sample and the oldest is at the write index. The ring's
// capacity never grows by itself; its memory grows with the slots written,
// not with the capacity, since a project holds thousands of rings that are
// mostly empty.

#include "drivers/base/sampledb/CParmAlarm.h"
#include "drivers/base/sampledb/CParmAlarmList.h"

#include "core/CStatisticObj.h"
#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CTime.h"
#include "platform/afx/StateChangeCount.h"

#include <array>
#include <memory>
#include <vector>

class CArchive;
class CParmAlarmFactory;

class CParmData : public CObject {
    DECLARE_SERIAL(CParmData)
public:
    // Good values kept for the recent average.
    static constexpr int kNumRecent = 4;
    // Ring size given to a stored record that has no ring.
    static constexpr int kLoadedRingSizeWhenNone = 32;

    // No ring (capacity 0).
    CParmData();
    // A ring of the given number of fresh slots (none when below 1).
    explicit CParmData(int ringSize);
    ~CParmData() override;
    // An empty cache to read a record into: the record brings its alarms,
    // so none are made beforehand (a project reads thousands of records).
    static std::unique_ptr<CParmData> ForRecord();

    // Version 5, written by the owning parameter source without a class
    // tag; versions 1 to 4 are read with their defaults. Reading and
    // writing need the registered alarm factory (the record holds alarm
    // records); reading compacts the ring when the FixGraphMultilineBug
    // setting is on, so it needs the registered settings too. A record this
    // class cannot read raises CArchiveException and leaves the object as
    // it was.
    void Serialize(CArchive& ar) override;

    DWORD GetNID() const { return m_dwNID; }
    void SetNID(DWORD nid) { AfxNoteStateChange(); m_dwNID = nid; }

    // ---- The ring of recent samples
    // A new ring of fresh slots (status 1, time 0, value 0.0); a capacity
    // below 1, or a failed allocation, leaves no ring.
    void AllocRing(int capacity);
    // Every slot fresh, write index and full flag cleared; the statistic is
    // left alone.
    void ClearRing();
    // Keeps the samples, oldest first; when shrinking, the newest that fit.
    // Growing an empty ring carries its fresh slots along as if filled.
    // When the new ring cannot be allocated the old one stays.
    void ResizeRing(int capacity);
    // Drops not-valid samples and every sample not strictly later than the
    // one kept before it, so that a graph drawn from the ring never folds
    // back. Kept samples move to the front in time order.
    void CompactRing();
    // The slot at the write index gets the time and value with a clean
    // status (bit 31 with bNew); checked by the alarms, added to the
    // statistic. Nothing without a ring.
    void AppendValue(CTime time, double value, BOOL bNew);
    // 0 without a ring, or when the ring is full and bOverwrite is 0; else
    // the sample is copied into the ring as AppendValue does, and 1.
    int AppendSample(const CTimeStampData& sample, BOOL bOverwrite);
    // Raw slot access: an index of 0 or more is a slot number (the oldest
    // only while the ring is not full); a negative index is the newest
    // sample. An empty sample (status 0, time 0, value -1.0) for a slot
    // that holds no sample or lies outside the ring.
    CTimeStampData GetSample(int index) const;
    int GetRingSize() const { return m_ring.capacity; }
    int GetWriteIndex() const { return m_ring.writeIndex; }
    BOOL IsRingFull() const { return m_ring.full; }

    // ---- Current, recent, previous and midnight values
    // The sample becomes the current value and is offered to the recent
    // good values; the ring is not touched.
    void AddSample(const CTimeStampData& sample);
    const CTimeStampData& GetLastRec() const { return m_curValue; }
    const CTimeStampData& GetSecondRec() const { return m_secondValue; }
    void SetSecondRec(const CTimeStampData& sample) { AfxNoteStateChange(); m_secondValue = sample; }
    const CTimeStampData& GetMidnightRec() const { return m_midnightValue; }
    void SetMidnightRec(const CTimeStampData& sample) { AfxNoteStateChange(); m_midnightValue = sample; }
    const CTimeStampData& GetPrevRec() const { return m_prevValue; }
    void SetPrevRec(const CTimeStampData& sample) { AfxNoteStateChange(); m_prevValue = sample; }
    const CTimeStampData& GetPrevAverage() const { return m_prevAverage; }
    void SetPrevAverage(const CTimeStampData& sample) { AfxNoteStateChange(); m_prevAverage = sample; }
    const CTimeStampData& GetMidnightAverage() const { return m_midnightAverage; }
    void SetMidnightAverage(const CTimeStampData& sample) { AfxNoteStateChange(); m_midnightAverage = sample; }

    // Keeps a good sample among the last four; ignores any other.
    void PushRecent(const CTimeStampData& sample);
    // The mean of the recent good values truncated to two decimals after
    // adding 0.005; not valid when there are none. The time is not set:
    // callers stamp it.
    void GetRecentAverage(CTimeStampData& out) const;
    int GetRecentCount() const { return m_pRecent ? m_pRecent->count : 0; }
    int GetRecentNextSlot() const { return m_pRecent ? m_pRecent->next : 0; }
    const CTimeStampData& GetRecent(int slot) const;

    // ---- Statistic and alarms
    // A parameter that never counted a sample holds no statistic of its
    // own (a project holds tens of thousands of caches): the const form
    // then reads a new one, the other makes the parameter's own.
    CStatisticObj& GetStatistic();
    const CStatisticObj& GetStatistic() const;
    // Null while no alarm factory is registered.
    CParmAlarmList* GetAlarmList() { return m_alarms.list.get(); }
    // The two alarms older projects embed in the record (which: 0 or 1),
    // made on first use: until then the record holds them as fresh alarms.
    // Null while no alarm factory is registered.
    CParmAlarm* GetEmbeddedAlarm(int which);

private:
    struct NoAlarms {};
    explicit CParmData(NoAlarms);

    // Slots from samples.size() up to the capacity are fresh: they take
    // memory only once written.
    struct Ring {
        std::vector<CTimeStampData> samples;
        int capacity = 0;
        int writeIndex = 0;
        BOOL full = FALSE;

        CTimeStampData Slot(int index) const;
        // Null when the slots up to index cannot be allocated.
        CTimeStampData* WritableSlot(int index);
        // Drops the fresh slots at the end, which are fresh without memory.
        void TrimFreshSlots();
    };
    // The embedded alarms are null while they are as a fresh alarm is.
    struct Alarms {
        std::unique_ptr<CParmAlarm> first;
        std::unique_ptr<CParmAlarm> second;
        std::unique_ptr<CParmAlarmList> list;
    };

    static Ring MakeRing(int capacity);
    static void Compact(Ring& ring);
    // Throws CArchiveException when no alarm factory is registered.
    static CParmAlarmFactory& FactoryForRecord();
    void Store(CArchive& ar);
    void Load(CArchive& ar);
    static Ring LoadRing(CArchive& ar);
    void AdvanceWriteIndex();
    void CheckAndCount(const CTimeStampData& sample);

    CTimeStampData m_curValue;
    CTimeStampData m_secondValue;
    CTimeStampData m_midnightValue;
    CTimeStampData m_prevValue;
    // The last good values, held once one came (or a record brought any):
    // most of a project's caches never get a value.
    struct Recent {
        std::array<CTimeStampData, kNumRecent> values{};
        int count = 0;
        int next = 0;
        // As a cache without recent values reads, to the bit.
        bool IsAsNone() const;
    };
    std::unique_ptr<Recent> m_pRecent;
    CTimeStampData m_prevAverage;
    CTimeStampData m_midnightAverage;
    DWORD m_dwNID = 0;
    Ring m_ring;
    std::unique_ptr<CStatisticObj> m_pStatistic; // null while as new
    Alarms m_alarms;
};
