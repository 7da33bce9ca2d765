#include "drivers/base/sampledb/CParmData.h"

#include "ParmDataTestSupport.h"
#include "TestParmAlarms.h"
#include "tests/core/ArchiveBytes.h"

#include "settings/CAppProfile.h"
#include "settings/CSettingsSet.h"
#include "settings/SettingsServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace parmdatatest;
using archivebytes::Load;
using archivebytes::LoadFailure;
using archivebytes::PutDouble;
using archivebytes::PutInt;
using archivebytes::Store;

// Little-endian record bytes, field by field.
class RecordBytes {
public:
    RecordBytes& Int(std::int64_t v)
    {
        PutInt(bytes, static_cast<std::uint32_t>(v));
        return *this;
    }
    RecordBytes& Sample(DWORD status, long time, double value)
    {
        Int(1).Int(status).Int(time);
        PutDouble(bytes, value);
        return *this;
    }
    RecordBytes& Sample(const CTimeStampData& s)
    {
        return Sample(s.GetStatus(), static_cast<long>(s.GetTime().GetTime()), s.GetValue());
    }
    RecordBytes& EmptySample() { return Sample(0, 0, -1.0); }
    RecordBytes& FreshSlot() { return Sample(CTimeStampData::kNotValid, 0, 0.0); }
    RecordBytes& Statistic(const CStatisticObj& stat)
    {
        const std::vector<BYTE> record = Store([&](CArchive& ar) { const_cast<CStatisticObj&>(stat).Serialize(ar); });
        bytes.insert(bytes.end(), record.begin(), record.end());
        return *this;
    }
    RecordBytes& FreshStatistic() { return Statistic(CStatisticObj()); }
    RecordBytes& Alarm(BOOL enabled, double threshold)
    {
        Int(1).Int(enabled);
        PutDouble(bytes, threshold);
        return *this;
    }
    RecordBytes& AlarmList(const std::vector<std::pair<BOOL, double>>& alarms)
    {
        Int(static_cast<std::int64_t>(alarms.size()));
        for (const auto& [enabled, threshold] : alarms)
            Alarm(enabled, threshold);
        return *this;
    }

    std::vector<BYTE> bytes;
};

// Settings for the load's ring compaction, and the stand-in alarms.
class ParmDataRecord : public ::testing::Test {
protected:
    ParmDataRecord() { SetSettingsServices(&settings); }
    ~ParmDataRecord() override { SetSettingsServices(nullptr); }

    void SetCompaction(BOOL on) { settings.GetAppProfile().m_bFixGraphMultilineBug = on; }

    static std::vector<BYTE> StoreRecord(CParmData& data)
    {
        return Store([&](CArchive& ar) { data.Serialize(ar); });
    }
    static void LoadRecord(const std::vector<BYTE>& bytes, CParmData& data)
    {
        Load(bytes, [&](CArchive& ar) { data.Serialize(ar); });
    }

    CTestParmAlarmFactory alarms;
    CSettingsSet settings;
};

bool SameSample(const CTimeStampData& a, const CTimeStampData& b)
{
    return a.GetStatus() == b.GetStatus() && a.GetTime() == b.GetTime() && a.GetValue() == b.GetValue();
}

TEST_F(ParmDataRecord, VersionFiveLayout)
{
    CParmData data(2);
    data.SetNID(0x00010002);
    data.AppendValue(CTime(1000), 1.25, TRUE);
    data.AddSample(Sample(1000, 1.25));
    data.SetSecondRec(Sample(900, 0.5, CTimeStampData::kSuspect));
    data.SetMidnightRec(Sample(800, 0.75));
    data.SetPrevRec(Sample(700, 0.25));
    data.SetPrevAverage(Sample(1000, 1.0));
    data.SetMidnightAverage(Sample(800, 2.0));
    TestAlarmList(data.GetAlarmList()).Add(std::make_unique<CTestParmAlarm>(TRUE, 42.0));

    RecordBytes expected;
    expected.Int(5).Int(0x00010002).Int(2)
        .Sample(CTimeStampData::kNew, 1000, 1.25).FreshSlot()
        .Int(1).Int(0)
        .Sample(0, 1000, 1.25).Sample(CTimeStampData::kSuspect, 900, 0.5)
        .Sample(0, 800, 0.75).Sample(0, 700, 0.25)
        .Int(1).Int(1).Int(4)
        .Sample(0, 1000, 1.25).EmptySample().EmptySample().EmptySample()
        .Sample(0, 1000, 1.0).Sample(0, 800, 2.0)
        .Statistic(data.GetStatistic())
        .Alarm(FALSE, 0.0).Alarm(FALSE, 0.0)
        .AlarmList({{TRUE, 42.0}});
    EXPECT_EQ(StoreRecord(data), expected.bytes);
}

TEST_F(ParmDataRecord, RoundTripKeepsEveryField)
{
    CParmData data(3);
    data.SetNID(0x00050007);
    AppendTimes(data, {10, 20, 30, 40});
    for (int i = 1; i <= 5; ++i)
        data.AddSample(Sample(100 * i, i * 1.5));
    data.SetSecondRec(Sample(11, 1.0, CTimeStampData::kBad));
    data.SetMidnightRec(Sample(12, 2.0));
    data.SetPrevRec(Sample(13, 3.0));
    data.SetPrevAverage(Sample(14, 4.0));
    data.SetMidnightAverage(Sample(15, 5.0, CTimeStampData::kNotValid));
    TestAlarmList(data.GetAlarmList()).Add(std::make_unique<CTestParmAlarm>(TRUE, 7.5));
    TestAlarmList(data.GetAlarmList()).Add(std::make_unique<CTestParmAlarm>(FALSE, 8.5));
    static_cast<CTestParmAlarm*>(data.GetEmbeddedAlarm(0))->enabled = TRUE;

    const std::vector<BYTE> bytes = StoreRecord(data);
    CParmData loaded;
    LoadRecord(bytes, loaded);

    EXPECT_EQ(loaded.GetNID(), 0x00050007u);
    EXPECT_EQ(loaded.GetRingSize(), 3);
    EXPECT_EQ(FilledSlots(loaded), (std::vector<long>{20, 30, 40}));
    EXPECT_TRUE(loaded.IsRingFull());
    EXPECT_EQ(loaded.GetSample(-1).GetTime().GetTime(), 40);
    EXPECT_TRUE(SameSample(loaded.GetLastRec(), data.GetLastRec()));
    EXPECT_TRUE(SameSample(loaded.GetSecondRec(), data.GetSecondRec()));
    EXPECT_TRUE(SameSample(loaded.GetMidnightRec(), data.GetMidnightRec()));
    EXPECT_TRUE(SameSample(loaded.GetPrevRec(), data.GetPrevRec()));
    EXPECT_TRUE(SameSample(loaded.GetPrevAverage(), data.GetPrevAverage()));
    EXPECT_TRUE(SameSample(loaded.GetMidnightAverage(), data.GetMidnightAverage()));
    EXPECT_EQ(loaded.GetRecentCount(), 4);
    EXPECT_EQ(loaded.GetRecentNextSlot(), 1);
    for (int slot = 0; slot < CParmData::kNumRecent; ++slot)
        EXPECT_TRUE(SameSample(loaded.GetRecent(slot), data.GetRecent(slot))) << slot;
    EXPECT_EQ(loaded.GetStatistic().GetCount(), 4);
    EXPECT_DOUBLE_EQ(loaded.GetStatistic().GetSum(), 10.0);
    // A current record keeps its alarm list as stored; the embedded alarms
    // are not added to it again.
    const CTestParmAlarmList& list = TestAlarmList(loaded.GetAlarmList());
    ASSERT_EQ(list.GetSize(), 2);
    EXPECT_EQ(list.At(0).threshold, 7.5);
    EXPECT_FALSE(list.At(1).IsEnabled());
    EXPECT_TRUE(loaded.GetEmbeddedAlarm(0)->IsEnabled());

    // Compaction puts the wrapped ring in order; without it the record
    // comes back byte for byte.
    SetCompaction(FALSE);
    CParmData asStored;
    LoadRecord(bytes, asStored);
    EXPECT_EQ(StoreRecord(asStored), bytes);
}

// The recent values a record holds: the counters and the first slot's
// sample (the others empty).
struct StoredRecent {
    int count = 0;
    int next = 0;
    CTimeStampData first;
};

// A record whose statistic and recent values are the given ones, every
// other field empty.
std::vector<BYTE> RecordWithStatistic(const CStatisticObj& stat, const StoredRecent& recent = {})
{
    RecordBytes r;
    r.Int(5).Int(0x00010001).Int(1).FreshSlot().Int(0).Int(0);
    r.EmptySample().EmptySample().EmptySample().EmptySample();
    r.Int(recent.count).Int(recent.next).Int(4).Sample(recent.first).EmptySample().EmptySample().EmptySample();
    r.EmptySample().EmptySample();
    r.Statistic(stat).Alarm(FALSE, 0.0).Alarm(FALSE, 0.0).AlarmList({});
    return r.bytes;
}

// A cache holds a statistic of its own only once it differs from a new one:
// every stored statistic, new or near it, comes back byte for byte.
TEST_F(ParmDataRecord, StatisticsComeBackAsStored)
{
    // A new statistic's record with the sum as given.
    const auto storedWithSum = [](double sum) {
        RecordBytes r;
        r.Int(1).Int(0);
        for (double figure : {sum, 0.0, 0.0, 0.0})
            PutDouble(r.bytes, figure);
        r.FreshSlot().FreshSlot();
        auto stat = std::make_unique<CStatisticObj>();
        Load(r.bytes, [&](CArchive& ar) { stat->Serialize(ar); });
        return stat;
    };
    const auto summary = [](int count, double sum, double minValue, double maxValue) {
        auto stat = std::make_unique<CStatisticObj>();
        stat->SetSummary(count, sum, count > 0 ? sum / count : sum, maxValue, minValue, 0.0);
        return stat;
    };
    const struct {
        const char* what;
        std::unique_ptr<CStatisticObj> stat;
    } cases[] = {
        {"new", std::make_unique<CStatisticObj>()},  {"new but for a negative zero sum", storedWithSum(-0.0)},
        {"new but for its sum", storedWithSum(1.5)}, {"no samples, extremes restored", summary(0, 0.0, -5.0, 5.0)},
        {"counted", summary(3, 6.0, 1.0, 3.0)},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = RecordWithStatistic(*c.stat);
        CParmData data;
        LoadRecord(bytes, data);
        EXPECT_EQ(StoreRecord(data), bytes) << c.what;
        EXPECT_EQ(std::as_const(data).GetStatistic().GetCount(), c.stat->GetCount()) << c.what;
        EXPECT_EQ(std::as_const(data).GetStatistic().GetSum(), c.stat->GetSum()) << c.what;
        EXPECT_EQ(std::as_const(data).GetStatistic().GetMax().GetValue(), c.stat->GetMax().GetValue()) << c.what;
    }
}

// A cache holds recent values of its own only once they differ from none:
// every stored set, empty or near it, comes back byte for byte.
TEST_F(ParmDataRecord, RecentValuesComeBackAsStored)
{
    const struct {
        const char* what;
        StoredRecent recent;
    } cases[] = {
        {"none", {}},
        {"none but for the next slot", {0, 2, {}}},
        {"a sample kept in an unused slot", {0, 0, Sample(50, 3.0)}},
        {"a negative zero value", {0, 0, CTimeStampData(0, CTime(0), -0.0)}},
        {"one value", {1, 1, Sample(60, 4.5)}},
    };
    for (const auto& c : cases) {
        const std::vector<BYTE> bytes = RecordWithStatistic(CStatisticObj(), c.recent);
        CParmData data;
        LoadRecord(bytes, data);
        EXPECT_EQ(StoreRecord(data), bytes) << c.what;
        EXPECT_EQ(data.GetRecentCount(), c.recent.count) << c.what;
        EXPECT_EQ(data.GetRecentNextSlot(), c.recent.next) << c.what;
        EXPECT_TRUE(data.GetRecent(0).IsIdentical(c.recent.first)) << c.what;
    }
}

// Recent values one cache takes show on it alone; a cache without any
// reads empty slots and refuses a slot outside them as before.
TEST_F(ParmDataRecord, OneCachesRecentValuesDoNotShowOnAnother)
{
    CParmData taking;
    CParmData loaded;
    LoadRecord(RecordWithStatistic(CStatisticObj()), loaded);
    const CParmData untouched;

    taking.AddSample(Sample(100, 2.0));
    loaded.AddSample(Sample(200, 6.0));
    loaded.AddSample(Sample(300, 8.0));

    CTimeStampData average;
    taking.GetRecentAverage(average);
    EXPECT_EQ(average.GetValue(), 2.0);
    loaded.GetRecentAverage(average);
    EXPECT_EQ(average.GetValue(), 7.0);
    EXPECT_EQ(taking.GetRecentCount(), 1);
    EXPECT_EQ(loaded.GetRecentCount(), 2);
    EXPECT_EQ(untouched.GetRecentCount(), 0);
    EXPECT_EQ(untouched.GetRecentNextSlot(), 0);
    for (int slot = 0; slot < CParmData::kNumRecent; ++slot)
        EXPECT_TRUE(untouched.GetRecent(slot).IsIdentical(CTimeStampData())) << slot;
    untouched.GetRecentAverage(average);
    EXPECT_TRUE(average.IsInvalid());
    EXPECT_THROW(untouched.GetRecent(CParmData::kNumRecent), std::out_of_range);
    EXPECT_THROW(taking.GetRecent(-1), std::out_of_range);
}

// Caches without a statistic of their own read a new one; what one of them
// counts or is given shows on it alone.
TEST_F(ParmDataRecord, OneCachesStatisticDoesNotShowOnAnother)
{
    CParmData counting(4);
    CParmData given;
    CParmData loaded;
    LoadRecord(RecordWithStatistic(CStatisticObj()), loaded);
    const CParmData untouched(4);

    counting.AppendValue(CTime(100), 2.5, FALSE);
    given.GetStatistic().SetSummary(7, 14.0, 2.0, 3.0, 1.0, 0.5);
    loaded.AppendValue(CTime(200), 4.0, TRUE);
    loaded.AppendSample(Sample(300, 6.0), TRUE);

    EXPECT_EQ(std::as_const(counting).GetStatistic().GetCount(), 1);
    EXPECT_DOUBLE_EQ(std::as_const(counting).GetStatistic().GetSum(), 2.5);
    EXPECT_EQ(std::as_const(given).GetStatistic().GetCount(), 7);
    EXPECT_EQ(std::as_const(loaded).GetStatistic().GetCount(), 2);
    EXPECT_DOUBLE_EQ(std::as_const(loaded).GetStatistic().GetSum(), 10.0);
    EXPECT_EQ(untouched.GetStatistic().GetCount(), 0);
    EXPECT_EQ(untouched.GetStatistic().GetSum(), 0.0);
    EXPECT_EQ(CParmData().GetStatistic().GetCount(), 0);

    // What a cache stores is its own statistic, and a new one for the
    // cache that has none.
    CParmData reloaded;
    LoadRecord(StoreRecord(given), reloaded);
    EXPECT_EQ(std::as_const(reloaded).GetStatistic().GetCount(), 7);
    CParmData fresh(1);
    fresh.SetNID(0x00010001);
    EXPECT_EQ(StoreRecord(fresh), RecordWithStatistic(CStatisticObj()));
}

// A record of an older version as an earlier release wrote it: a full ring
// of two samples, then every field that version has.
std::vector<BYTE> OlderRecord(int version, BOOL firstAlarmOn, BOOL secondAlarmOn)
{
    RecordBytes r;
    r.Int(version).Int(0x00020003).Int(2).Sample(0, 10, 1.0).Sample(0, 20, 2.0).Int(0).Int(1);
    if (version >= 2)
        r.Sample(0, 200, 20.0).Sample(0, 201, 21.0);
    if (version >= 3)
        r.Sample(0, 300, 30.0).Sample(0, 301, 31.0);
    if (version >= 4) {
        r.Int(2).Int(2).Int(4);
        r.Sample(0, 400, 1.0).Sample(0, 401, 2.0).EmptySample().EmptySample();
        r.Sample(0, 402, 1.5).Sample(0, 403, 2.5);
    }
    r.FreshStatistic().Alarm(firstAlarmOn, 1.0).Alarm(secondAlarmOn, 2.0);
    return r.bytes;
}

TEST_F(ParmDataRecord, OlderVersionsReadWithTheirDefaults)
{
    struct Case {
        int version;
        BOOL firstAlarmOn;
        BOOL secondAlarmOn;
        std::vector<double> listThresholds;
    };
    const Case cases[] = {
        {1, TRUE, FALSE, {1.0}},
        {2, FALSE, TRUE, {2.0}},
        {3, TRUE, TRUE, {1.0, 2.0}},
        {4, FALSE, FALSE, {}},
    };
    for (const Case& c : cases) {
        CParmData loaded(5);
        loaded.AddSample(Sample(5, 5.0));
        loaded.SetMidnightRec(Sample(6, 6.0));
        LoadRecord(OlderRecord(c.version, c.firstAlarmOn, c.secondAlarmOn), loaded);

        EXPECT_EQ(loaded.GetNID(), 0x00020003u) << c.version;
        EXPECT_EQ(loaded.GetRingSize(), 2) << c.version;
        EXPECT_EQ(FilledSlots(loaded), (std::vector<long>{10, 20})) << c.version;
        EXPECT_TRUE(loaded.IsRingFull()) << c.version;

        const long current = c.version >= 2 ? 200 : 0;
        EXPECT_EQ(loaded.GetLastRec().GetTime().GetTime(), current) << c.version;
        if (c.version < 2) {
            EXPECT_TRUE(IsEmptySample(loaded.GetLastRec()));
        }
        const long midnight = c.version >= 3 ? 300 : 0;
        EXPECT_EQ(loaded.GetMidnightRec().GetTime().GetTime(), midnight) << c.version;
        EXPECT_EQ(loaded.GetPrevRec().GetTime().GetTime(), c.version >= 3 ? 301 : 0) << c.version;
        EXPECT_EQ(loaded.GetRecentCount(), c.version >= 4 ? 2 : 0) << c.version;
        EXPECT_DOUBLE_EQ(loaded.GetPrevAverage().GetValue(), c.version >= 4 ? 1.5 : -1.0) << c.version;
        EXPECT_DOUBLE_EQ(loaded.GetMidnightAverage().GetValue(), c.version >= 4 ? 2.5 : -1.0) << c.version;

        const CTestParmAlarmList& list = TestAlarmList(loaded.GetAlarmList());
        std::vector<double> thresholds;
        for (int i = 0; i < list.GetSize(); ++i)
            thresholds.push_back(list.At(i).threshold);
        EXPECT_EQ(thresholds, c.listThresholds) << c.version;
    }
}

TEST_F(ParmDataRecord, RecordWithoutARingLoadsWithThirtyTwoEmptySlots)
{
    RecordBytes r;
    r.Int(5).Int(7).Int(0).Int(0).Int(0);
    r.EmptySample().EmptySample().EmptySample().EmptySample();
    r.Int(0).Int(0).Int(4).EmptySample().EmptySample().EmptySample().EmptySample();
    r.EmptySample().EmptySample().FreshStatistic().Alarm(FALSE, 0).Alarm(FALSE, 0).AlarmList({});
    CParmData loaded;
    LoadRecord(r.bytes, loaded);
    EXPECT_EQ(loaded.GetRingSize(), CParmData::kLoadedRingSizeWhenNone);
    EXPECT_EQ(loaded.GetWriteIndex(), 0);
    EXPECT_FALSE(loaded.IsRingFull());
    EXPECT_TRUE(IsEmptySample(loaded.GetSample(-1)));
    loaded.AppendValue(CTime(50), 5.0, FALSE);
    EXPECT_EQ(loaded.GetSample(-1).GetTime().GetTime(), 50);
}

struct RingSlot {
    DWORD status;
    long time;
    double value;
};
constexpr RingSlot kFreshRingSlot{CTimeStampData::kNotValid, 0, 0.0};

// Several hundred slots, written ones and runs of fresh ones among them
// that reach over any block a reader might take the ring in.
std::vector<RingSlot> LongRing()
{
    std::vector<RingSlot> slots;
    for (int i = 0; i < 700; ++i) {
        const bool fresh = (i >= 120 && i < 140) || (i >= 250 && i < 260) || (i >= 500 && i < 520) || i % 7 == 3;
        slots.push_back(fresh ? kFreshRingSlot : RingSlot{static_cast<DWORD>(i % 5), 1000L + i, i * 0.5});
    }
    return slots;
}

// The ring keeps memory only for written slots; a record read and written
// again still gives the same bytes, whichever of its slots are fresh.
TEST_F(ParmDataRecord, RingReadAndWrittenAgainGivesTheSameBytes)
{
    using Slot = RingSlot;
    constexpr Slot kFresh = kFreshRingSlot;
    const struct {
        const char* name;
        std::vector<Slot> slots;
        int writeIndex;
        int full;
    } cases[] = {
        {"all fresh", {kFresh, kFresh, kFresh, kFresh}, 0, 0},
        {"fresh after the written", {{0, 10, 1.0}, {0, 20, 2.0}, kFresh, kFresh}, 2, 0},
        {"fresh between written", {{0, 10, 1.0}, kFresh, {0, 30, 3.0}, kFresh}, 3, 0},
        {"data past the write index", {{0, 10, 1.0}, kFresh, kFresh, {4, 40, 4.0}}, 1, 0},
        {"negative zero is not fresh", {{0, 10, 1.0}, {CTimeStampData::kNotValid, 0, -0.0}, kFresh}, 1, 0},
        {"full with fresh slots", {kFresh, {0, 20, 2.0}, kFresh}, 1, 1},
        {"invalid time and a value that is no number",
         {{CTimeStampData::kNotValid, -1, std::numeric_limits<double>::quiet_NaN()}, {0x80000001u, 0x7FFFFFFF, -1e300}},
         0, 1},
        {"longer than one read, fresh runs across its ends", LongRing(), 5, 1},
    };
    SetCompaction(FALSE);
    for (const auto& c : cases) {
        RecordBytes r;
        r.Int(5).Int(7).Int(static_cast<std::int64_t>(c.slots.size()));
        for (const Slot& slot : c.slots)
            r.Sample(slot.status, slot.time, slot.value);
        r.Int(c.writeIndex).Int(c.full);
        r.EmptySample().EmptySample().EmptySample().EmptySample();
        r.Int(0).Int(0).Int(4).EmptySample().EmptySample().EmptySample().EmptySample();
        r.EmptySample().EmptySample().FreshStatistic().Alarm(FALSE, 0).Alarm(FALSE, 0).AlarmList({});
        CParmData loaded;
        LoadRecord(r.bytes, loaded);
        EXPECT_EQ(loaded.GetRingSize(), static_cast<int>(c.slots.size())) << c.name;
        EXPECT_EQ(StoreRecord(loaded), r.bytes) << c.name;
    }
}

// Slots written after a load, after clearing and after resizing land where
// a ring of allocated slots would hold them.
TEST_F(ParmDataRecord, SlotsWrittenAfterALoadAreStoredInPlace)
{
    CParmData data(5);
    CParmData loaded;
    LoadRecord(StoreRecord(data), loaded);
    AppendTimes(loaded, {10, 20});
    EXPECT_EQ(FilledSlots(loaded), (std::vector<long>{10, 20}));

    CParmData expected(5);
    AppendTimes(expected, {10, 20});
    EXPECT_EQ(StoreRecord(loaded), StoreRecord(expected));

    loaded.ClearRing();
    expected.ClearRing();
    EXPECT_EQ(StoreRecord(loaded), StoreRecord(expected));
    loaded.ResizeRing(8);
    expected.ResizeRing(8);
    AppendTimes(loaded, {30});
    AppendTimes(expected, {30});
    EXPECT_EQ(StoreRecord(loaded), StoreRecord(expected));
    EXPECT_EQ(loaded.GetWriteIndex(), 6);
}

TEST_F(ParmDataRecord, MoreThanFourRecentValuesKeepTheFirstFour)
{
    RecordBytes r;
    r.Int(4).Int(9).Int(1).Sample(0, 10, 1.0).Int(0).Int(1);
    r.EmptySample().EmptySample().EmptySample().EmptySample();
    r.Int(3).Int(1).Int(6);
    for (int i = 1; i <= 6; ++i)
        r.Sample(0, 100 + i, i);
    r.Sample(0, 500, 50.0).Sample(0, 600, 60.0);
    r.FreshStatistic().Alarm(FALSE, 0).Alarm(TRUE, 3.0);
    CParmData loaded;
    LoadRecord(r.bytes, loaded);
    EXPECT_EQ(loaded.GetRecentCount(), 4);
    EXPECT_EQ(loaded.GetRecentNextSlot(), 0);
    EXPECT_DOUBLE_EQ(loaded.GetRecent(3).GetValue(), 4.0);
    // The fields after the dropped values are read in their places.
    EXPECT_DOUBLE_EQ(loaded.GetPrevAverage().GetValue(), 50.0);
    EXPECT_DOUBLE_EQ(loaded.GetMidnightAverage().GetValue(), 60.0);
    ASSERT_EQ(loaded.GetAlarmList()->GetSize(), 1);
    EXPECT_EQ(TestAlarmList(loaded.GetAlarmList()).At(0).threshold, 3.0);
}

TEST_F(ParmDataRecord, LoadCompactsTheRingWhenTheSettingIsOn)
{
    CParmData data(3);
    AppendTimes(data, {10, 30, 20});
    const std::vector<BYTE> bytes = StoreRecord(data);

    SetCompaction(TRUE);
    CParmData compacted;
    LoadRecord(bytes, compacted);
    EXPECT_EQ(FilledSlots(compacted), (std::vector<long>{10, 30}));
    EXPECT_EQ(compacted.GetWriteIndex(), 2);
    EXPECT_FALSE(compacted.IsRingFull());

    SetCompaction(FALSE);
    CParmData asStored;
    LoadRecord(bytes, asStored);
    EXPECT_EQ(FilledSlots(asStored), (std::vector<long>{10, 30, 20}));
    EXPECT_EQ(asStored.GetWriteIndex(), 0);
    EXPECT_TRUE(asStored.IsRingFull());
}

TEST_F(ParmDataRecord, DamagedRecordIsRefusedAndTheCacheKeptAsItWas)
{
    const std::vector<BYTE> good = StoreRecord(*std::make_unique<CParmData>(2));
    auto withRing = [](std::int64_t capacity, int slots, std::int64_t writeIndex) {
        RecordBytes r;
        r.Int(5).Int(1).Int(capacity);
        for (int i = 0; i < slots; ++i)
            r.Sample(0, 10 * (i + 1), 1.0);
        r.Int(writeIndex).Int(0);
        return r;
    };
    auto withRecent = [](std::int64_t count, std::int64_t next, std::int64_t stored) {
        RecordBytes r;
        r.Int(4).Int(1).Int(1).Sample(0, 10, 1.0).Int(0).Int(1);
        r.EmptySample().EmptySample().EmptySample().EmptySample();
        r.Int(count).Int(next).Int(stored);
        for (std::int64_t i = 0; i < stored; ++i)
            r.EmptySample();
        r.EmptySample().EmptySample().FreshStatistic().Alarm(FALSE, 0).Alarm(FALSE, 0);
        return r;
    };
    std::vector<BYTE> truncated = good;
    truncated.resize(good.size() - 3);
    RecordBytes newer;
    newer.Int(6).Int(1);
    RecordBytes unversioned;
    unversioned.Int(0).Int(1);

    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int cause;
    };
    const Case cases[] = {
        {"negative ring size", withRing(-1, 0, 0).bytes, CArchiveException::genericException},
        {"write index at the ring size", withRing(2, 2, 2).bytes, CArchiveException::genericException},
        {"negative write index", withRing(2, 2, -1).bytes, CArchiveException::genericException},
        {"write index past a stand-in ring", withRing(0, 0, 32).bytes, CArchiveException::genericException},
        {"ring size far beyond the bytes", withRing(0x7FFFFFFF, 2, 0).bytes, CArchiveException::endOfFile},
        {"ring cut hundreds of slots in", withRing(600, 590, 0).bytes, CArchiveException::endOfFile},
        {"record cut short", truncated, CArchiveException::endOfFile},
        {"newer version", newer.bytes, CArchiveException::badSchema},
        {"version 0", unversioned.bytes, CArchiveException::badSchema},
        {"recent count above four", withRecent(5, 0, 4).bytes, CArchiveException::genericException},
        {"negative recent count", withRecent(-1, 0, 4).bytes, CArchiveException::genericException},
        {"recent slot past the last", withRecent(1, 4, 4).bytes, CArchiveException::genericException},
        {"negative number of recent values", withRecent(0, 0, -2).bytes, CArchiveException::genericException},
    };
    for (const Case& c : cases) {
        CParmData data(2);
        data.SetNID(0xAB);
        AppendTimes(data, {5, 6, 7});
        data.AddSample(Sample(8, 8.0));
        TestAlarmList(data.GetAlarmList()).Add(std::make_unique<CTestParmAlarm>(TRUE, 1.0));

        EXPECT_EQ(LoadFailure(data, c.bytes), c.cause) << c.what;
        EXPECT_EQ(data.GetNID(), 0xABu) << c.what;
        EXPECT_EQ(data.GetRingSize(), 2) << c.what;
        EXPECT_EQ(FilledSlots(data), (std::vector<long>{7, 6})) << c.what;
        EXPECT_EQ(data.GetRecentCount(), 1) << c.what;
        EXPECT_EQ(data.GetStatistic().GetCount(), 3) << c.what;
        EXPECT_EQ(data.GetAlarmList()->GetSize(), 1) << c.what;
    }
}

TEST(ParmDataRecordWithoutAlarms, RecordNeedsTheAlarmSupport)
{
    CParmData data(2);
    EXPECT_EQ(data.GetAlarmList(), nullptr);
    data.AppendValue(CTime(10), 1.0, FALSE);
    EXPECT_EQ(data.GetSample(-1).GetTime().GetTime(), 10);

    for (bool storing : {true, false}) {
        int cause = -1;
        try {
            if (storing) {
                Store([&](CArchive& ar) { data.Serialize(ar); });
            } else {
                std::vector<BYTE> bytes;
                PutInt(bytes, 5);
                Load(bytes, [&](CArchive& ar) { data.Serialize(ar); });
            }
        } catch (CArchiveException* e) {
            cause = e->m_cause;
            e->Delete();
        }
        EXPECT_EQ(cause, CArchiveException::genericException) << (storing ? "store" : "load");
    }
}

} // namespace
