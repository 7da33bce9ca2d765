#include "drivers/base/sampledb/CParmData.h"

#include "drivers/base/sampledb/CParmAlarmFactory.h"

#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

IMPLEMENT_SERIAL(CParmData, CObject, 1)

namespace {

constexpr int kParmDataRecordVersion = 5;

CTimeStampData FreshSlot()
{
    return CTimeStampData(CTimeStampData::kNotValid, CTime(0), 0.0);
}

// Bit for bit, so that a ring read and written again gives the same bytes.
bool IsFreshSlot(const CTimeStampData& slot)
{
    const double value = slot.GetValue();
    return slot.GetStatus() == CTimeStampData::kNotValid && slot.GetTime().GetTime() == 0 &&
           std::bit_cast<std::uint64_t>(value) == std::bit_cast<std::uint64_t>(0.0);
}

void ReadSample(CArchive& ar, CTimeStampData& sample)
{
    sample.Serialize(ar);
}

// A ring's slots as CTimeStampData stores each: version (not looked at),
// status, time and value.
constexpr std::size_t kStoredSampleSize = 4 + 4 + 4 + 8;
// A ring is read this many slots at a time: a project holds tens of
// thousands of rings, each a run of fixed-size slots.
constexpr int kSlotsPerRead = 128;

CTimeStampData StoredSample(const BYTE* pStored)
{
    DWORD status = 0;
    std::int32_t time = 0;
    double value = 0;
    std::memcpy(&status, pStored + 4, sizeof status);
    std::memcpy(&time, pStored + 8, sizeof time);
    std::memcpy(&value, pStored + 12, sizeof value);
    return CTimeStampData(status, CTime(static_cast<__time64_t>(time)), value);
}

void WriteSample(CArchive& ar, const CTimeStampData& sample)
{
    CTimeStampData copy = sample;
    copy.Serialize(ar);
}

[[noreturn]] void ThrowBadRecord(const char* text)
{
    AfxThrowArchiveException(CArchiveException::genericException, text);
}

} // namespace

CParmData::CParmData()
{
    if (CParmAlarmFactory* factory = GetParmAlarmFactory())
        m_alarms.list = factory->CreateAlarmList();
}

CParmData::CParmData(NoAlarms) { }

std::unique_ptr<CParmData> CParmData::ForRecord()
{
    return std::unique_ptr<CParmData>(new CParmData(NoAlarms{}));
}

CParmData::CParmData(int ringSize) : CParmData()
{
    if (ringSize != 0)
        AllocRing(ringSize);
}

CParmData::~CParmData() = default;

// ---- The ring

CTimeStampData CParmData::Ring::Slot(int index) const
{
    return index < static_cast<int>(samples.size()) ? samples[static_cast<std::size_t>(index)] : FreshSlot();
}

CTimeStampData* CParmData::Ring::WritableSlot(int index)
{
    const auto needed = static_cast<std::size_t>(index) + 1;
    if (needed > samples.size()) {
        try {
            // Doubling, but never past the capacity.
            if (needed > samples.capacity())
                samples.reserve(std::min(static_cast<std::size_t>(capacity), std::max(needed, 2 * samples.size())));
            samples.resize(needed, FreshSlot());
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    return &samples[static_cast<std::size_t>(index)];
}

void CParmData::Ring::TrimFreshSlots()
{
    std::size_t size = samples.size();
    while (size > 0 && IsFreshSlot(samples[size - 1]))
        --size;
    samples.resize(size);
    samples.shrink_to_fit();
}

CParmData::Ring CParmData::MakeRing(int capacity)
{
    Ring ring;
    ring.capacity = std::max(capacity, 0);
    return ring;
}

void CParmData::AllocRing(int capacity)
{
    AfxNoteStateChange();
    // The old ring goes first, so that two large rings are never held at once.
    m_ring = Ring();
    m_ring = MakeRing(capacity);
}

void CParmData::ClearRing()
{
    AfxNoteStateChange();
    if (m_ring.capacity == 0)
        return;
    m_ring.samples = std::vector<CTimeStampData>();
    m_ring.writeIndex = 0;
    m_ring.full = FALSE;
}

void CParmData::ResizeRing(int capacity)
{
    AfxNoteStateChange();
    const int oldSize = GetRingSize();
    capacity = std::max(capacity, 0);
    if (capacity == oldSize)
        return;
    Ring resized = MakeRing(capacity);
    const Ring& old = m_ring;
    if (oldSize == 0 || capacity == 0) {
        m_ring = std::move(resized);
        return;
    }
    std::vector<CTimeStampData> kept;
    try {
        if (capacity > oldSize) {
            // Oldest first, round to the write index; an empty ring copies
            // all its slots, fresh ones included.
            int from = old.full ? old.writeIndex : 0;
            do {
                kept.push_back(old.Slot(from));
                from = (from + 1) % oldSize;
            } while (from != old.writeIndex);
            resized.writeIndex = static_cast<int>(kept.size());
        } else if (old.full || old.writeIndex >= capacity) {
            // The newest that fit, in time order, the newest in the last slot.
            for (int k = 0; k < capacity; ++k)
                kept.push_back(old.Slot(((old.writeIndex - capacity + k) % oldSize + oldSize) % oldSize));
            resized.writeIndex = 0;
            resized.full = TRUE;
        } else {
            for (int k = 0; k < old.writeIndex; ++k)
                kept.push_back(old.Slot(k));
            resized.writeIndex = old.writeIndex;
        }
    } catch (const std::bad_alloc&) {
        return;  // no memory for the new ring: keep the samples we have
    }
    resized.samples = std::move(kept);
    resized.TrimFreshSlots();
    m_ring = std::move(resized);
}

void CParmData::Compact(Ring& ring)
{
    const int size = ring.capacity;
    if (size == 0)
        return;
    Ring compacted = MakeRing(size);
    const int count = ring.full ? size : ring.writeIndex;
    const int first = ring.full ? ring.writeIndex : 0;
    CTime lastKept(0);
    int kept = 0;
    try {
        for (int k = 0; k < count; ++k) {
            const CTimeStampData sample = ring.Slot((first + k) % size);
            if (sample.IsInvalid() || sample.GetTime() <= lastKept)
                continue;
            compacted.samples.push_back(sample);
            ++kept;
            lastKept = sample.GetTime();
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    compacted.samples.shrink_to_fit();
    compacted.writeIndex = kept < size ? kept : 0;
    compacted.full = kept < size ? FALSE : TRUE;
    ring = std::move(compacted);
}

void CParmData::CompactRing()
{
    AfxNoteStateChange();
    Compact(m_ring);
}

void CParmData::AdvanceWriteIndex()
{
    if (++m_ring.writeIndex < GetRingSize())
        return;
    m_ring.writeIndex = 0;
    m_ring.full = TRUE;
}

void CParmData::CheckAndCount(const CTimeStampData& sample)
{
    if (m_alarms.list)
        m_alarms.list->CheckAll(sample);
    GetStatistic().AddValue(sample);
}

CStatisticObj& CParmData::GetStatistic()
{
    if (!m_pStatistic)
        m_pStatistic = std::make_unique<CStatisticObj>();
    return *m_pStatistic;
}

const CStatisticObj& CParmData::GetStatistic() const
{
    static const CStatisticObj fresh;
    return m_pStatistic ? *m_pStatistic : fresh;
}

void CParmData::AppendValue(CTime time, double value, BOOL bNew)
{
    AfxNoteStateChange();
    if (GetRingSize() <= 0)
        return;
    // A clean status: a wrapped slot must not pass the flags of the sample
    // it held before on to the new one.
    CTimeStampData* slot = m_ring.WritableSlot(m_ring.writeIndex);
    if (slot == nullptr)
        return;
    slot->SetStatus(bNew ? DWORD{CTimeStampData::kNew} : DWORD{0});
    slot->Set(time, value);
    CheckAndCount(*slot);
    AdvanceWriteIndex();
}

int CParmData::AppendSample(const CTimeStampData& sample, BOOL bOverwrite)
{
    AfxNoteStateChange();
    if (GetRingSize() <= 0)
        return 0;
    if (!bOverwrite && m_ring.full)
        return 0;
    CTimeStampData* slot = m_ring.WritableSlot(m_ring.writeIndex);
    if (slot == nullptr)
        return 0;
    *slot = sample;
    CheckAndCount(*slot);
    AdvanceWriteIndex();
    return 1;
}

CTimeStampData CParmData::GetSample(int index) const
{
    const int size = GetRingSize();
    if (size <= 0 || index >= size)
        return CTimeStampData();
    if (!m_ring.full && index >= m_ring.writeIndex)
        return CTimeStampData();
    if (index >= 0)
        return m_ring.Slot(index);
    // The newest sample; an empty ring has none.
    if (m_ring.writeIndex > 0)
        return m_ring.Slot(m_ring.writeIndex - 1);
    if (m_ring.full)
        return m_ring.Slot(size - 1);
    return CTimeStampData();
}

// ---- Current and recent values

void CParmData::AddSample(const CTimeStampData& sample)
{
    AfxNoteStateChange();
    m_curValue = sample;
    PushRecent(sample);
}

void CParmData::PushRecent(const CTimeStampData& sample)
{
    AfxNoteStateChange();
    if (!sample.IsGood())
        return;
    if (!m_pRecent)
        m_pRecent = std::make_unique<Recent>();
    Recent& recent = *m_pRecent;
    recent.values[static_cast<std::size_t>(recent.next)] = sample;
    recent.next = (recent.next + 1) % kNumRecent;
    recent.count = std::min(recent.count + 1, kNumRecent);
}

const CTimeStampData& CParmData::GetRecent(int slot) const
{
    static const Recent none;
    return (m_pRecent ? *m_pRecent : none).values.at(static_cast<std::size_t>(slot));
}

bool CParmData::Recent::IsAsNone() const
{
    static const Recent none;
    const auto same = [](const CTimeStampData& a, const CTimeStampData& b) { return a.IsIdentical(b); };
    return count == none.count && next == none.next &&
        std::equal(values.begin(), values.end(), none.values.begin(), same);
}

void CParmData::GetRecentAverage(CTimeStampData& out) const
{
    out.SetInvalid();
    const int count = GetRecentCount();
    if (count == 0)
        return;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += m_pRecent->values[static_cast<std::size_t>(i)].GetValue();
    const double mean = sum / count;
    // Two decimals by truncation toward zero after adding 0.005, as the
    // loggers round their own averages.
    const auto hundredths = static_cast<long long>((mean + 0.005) * 100.0);
    out.ClearInvalid();
    out.SetValue(static_cast<double>(hundredths) / 100.0);
}

// ---- The project record

CParmAlarm* CParmData::GetEmbeddedAlarm(int which)
{
    std::unique_ptr<CParmAlarm>& alarm = which == 0 ? m_alarms.first : m_alarms.second;
    if (!alarm) {
        if (CParmAlarmFactory* factory = GetParmAlarmFactory())
            alarm = factory->CreateAlarm();
    }
    return alarm.get();
}

CParmAlarmFactory& CParmData::FactoryForRecord()
{
    CParmAlarmFactory* factory = GetParmAlarmFactory();
    if (!factory)
        ThrowBadRecord("CParmData: no alarm support to read or write the parameter's alarm records");
    return *factory;
}

void CParmData::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        Store(ar);
    else
        Load(ar);
}

void CParmData::Store(CArchive& ar)
{
    CParmAlarmFactory& factory = FactoryForRecord();
    if (!m_alarms.list)
        m_alarms.list = factory.CreateAlarmList();
    ar << kParmDataRecordVersion << m_dwNID << GetRingSize();
    for (int i = 0; i < m_ring.capacity; ++i)
        WriteSample(ar, m_ring.Slot(i));
    ar << m_ring.writeIndex << static_cast<int>(m_ring.full);
    WriteSample(ar, m_curValue);
    WriteSample(ar, m_secondValue);
    WriteSample(ar, m_midnightValue);
    WriteSample(ar, m_prevValue);
    ar << GetRecentCount() << GetRecentNextSlot() << kNumRecent;
    for (int slot = 0; slot < kNumRecent; ++slot)
        WriteSample(ar, GetRecent(slot));
    WriteSample(ar, m_prevAverage);
    WriteSample(ar, m_midnightAverage);
    if (m_pStatistic) {
        m_pStatistic->Serialize(ar);
    } else {
        CStatisticObj fresh;
        fresh.Serialize(ar);
    }
    factory.StoreAlarm(ar, m_alarms.first.get());
    factory.StoreAlarm(ar, m_alarms.second.get());
    m_alarms.list->Serialize(ar);
}

CParmData::Ring CParmData::LoadRing(CArchive& ar)
{
    int capacity = 0;
    ar >> capacity;
    if (capacity < 0)
        ThrowBadRecord("CParmData: negative ring size in the parameter's record");
    Ring ring;
    if (capacity == 0) {
        ring = MakeRing(kLoadedRingSizeWhenNone);
    } else {
        ring.capacity = capacity;
        // Fresh slots are kept only where a written one follows them. Room
        // is made for as many slots as one read takes, so that a size far
        // beyond the bytes the archive holds asks for no more.
        ring.samples.reserve(static_cast<std::size_t>(std::min(capacity, kSlotsPerRead)));
        std::size_t freshRun = 0;
        BYTE stored[kSlotsPerRead * kStoredSampleSize];
        for (int first = 0; first < capacity; first += kSlotsPerRead) {
            const int nSlots = std::min(capacity - first, kSlotsPerRead);
            const UINT nBytes = static_cast<UINT>(static_cast<std::size_t>(nSlots) * kStoredSampleSize);
            if (ar.Read(stored, nBytes) != nBytes)
                AfxThrowArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
            for (int i = 0; i < nSlots; ++i) {
                const CTimeStampData slot = StoredSample(stored + static_cast<std::size_t>(i) * kStoredSampleSize);
                if (IsFreshSlot(slot)) {
                    ++freshRun;
                    continue;
                }
                ring.samples.insert(ring.samples.end(), freshRun, FreshSlot());
                freshRun = 0;
                ring.samples.push_back(slot);
            }
        }
        ring.samples.shrink_to_fit();
    }
    int full = 0;
    ar >> ring.writeIndex >> full;
    ring.full = full ? TRUE : FALSE;
    if (ring.writeIndex < 0 || ring.writeIndex >= ring.capacity)
        ThrowBadRecord("CParmData: ring write index outside the ring in the parameter's record");
    return ring;
}

void CParmData::Load(CArchive& ar)
{
    // Everything is read aside and taken over only when the whole record
    // has been read, so a damaged record leaves the cache as it was.
    CParmAlarmFactory& factory = FactoryForRecord();
    int version = 0;
    DWORD nid = 0;
    ar >> version >> nid;
    if (version < 1 || version > kParmDataRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CParmData: unknown version of the parameter's record");

    Ring ring = LoadRing(ar);
    if (GetAppProfile().m_bFixGraphMultilineBug)
        Compact(ring);

    CTimeStampData current, second, midnight, previous, prevAverage, midnightAverage;
    std::array<CTimeStampData, kNumRecent> recent{};
    int recentCount = 0;
    int recentNext = 0;
    if (version >= 2) {
        ReadSample(ar, current);
        ReadSample(ar, second);
    }
    if (version >= 3) {
        ReadSample(ar, midnight);
        ReadSample(ar, previous);
    }
    if (version >= 4) {
        int stored = 0;
        ar >> recentCount >> recentNext >> stored;
        if (stored < 0)
            ThrowBadRecord("CParmData: negative count of recent values in the parameter's record");
        for (int i = 0; i < stored; ++i) {
            CTimeStampData value;
            ReadSample(ar, value);
            if (i < kNumRecent)
                recent[static_cast<std::size_t>(i)] = value;
        }
        if (stored > kNumRecent) {
            recentCount = kNumRecent;
            recentNext = 0;
        }
        if (recentCount < 0 || recentCount > kNumRecent || recentNext < 0 || recentNext >= kNumRecent)
            ThrowBadRecord("CParmData: recent-value counters out of range in the parameter's record");
        ReadSample(ar, prevAverage);
        ReadSample(ar, midnightAverage);
    }
    auto statistic = std::make_unique<CStatisticObj>();
    statistic->Serialize(ar);
    if (statistic->IsAsNew())
        statistic.reset();
    Alarms alarms;
    alarms.first = factory.LoadAlarm(ar);
    alarms.second = factory.LoadAlarm(ar);
    alarms.list = factory.CreateAlarmList();
    if (version >= kParmDataRecordVersion) {
        alarms.list->Serialize(ar);
    } else {
        // Older projects kept a parameter's alarms in the record itself; a
        // fresh one (null) is not enabled.
        for (const CParmAlarm* embedded : {alarms.first.get(), alarms.second.get()}) {
            if (embedded != nullptr && embedded->IsEnabled())
                alarms.list->Add(embedded->Clone());
        }
    }

    auto held = std::make_unique<Recent>();
    held->values = recent;
    held->count = recentCount;
    held->next = recentNext;
    if (held->IsAsNone())
        held.reset();

    m_dwNID = nid;
    m_ring = std::move(ring);
    m_curValue = current;
    m_secondValue = second;
    m_midnightValue = midnight;
    m_prevValue = previous;
    m_pRecent = std::move(held);
    m_prevAverage = prevAverage;
    m_midnightAverage = midnightAverage;
    m_pStatistic = std::move(statistic);
    m_alarms = std::move(alarms);
}
